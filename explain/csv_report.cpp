#include "explain/csv_report.h"

#include <cstring>
#include <ostream>
#include <vector>

#include "core/characters.h"
#include "core/hundredths.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "explain/document_lines.h"
#include "explain/gbk_text.h"
#include "explain/json_report.h"
#include "explain/statistics.h"
#include "sched/disciplines.h"

namespace {

constexpr std::string_view CRLF = "\r\n";
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

void write(std::ostream& out, const std::string& utf8, bool inUtf8) {
  const std::string bytes = inUtf8 ? utf8 : utf8AsGbk(utf8);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushed before the check, so that a failure to deliver buffered bytes is noticed here too.
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
}

// What the 参数 column says of section `s`: its quantum, mlfq's levels, or
// nothing; always, even where the title leaves them out.
std::string parametersOf(const SectionList& sections, int32_t s) {
  switch (DISCIPLINES[sections.rows[s]].parameter) {
    case TitleParameter::quantum:
      // A quantum of 0 or less in the list means that the section ran with the common one.
      return std::to_string(sections.quanta[s] > 0 ? sections.quanta[s]
                                                   : schedParameters.quantum);
    case TitleParameter::levels: {
      std::string levels;
      for (int32_t i = 0; i < schedParameters.levelCount; ++i) {
        if (i > 0) levels += ',';
        levels += std::to_string(schedParameters.levels[i]);
      }
      return levels;
    }
    case TitleParameter::none:
      break;
  }
  return "";
}

// A field as csvField writes it, put at the end of `line`.
void appendField(std::string& line, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line.append(text);
    return;
  }
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void appendField(std::string& line, int64_t number) {
  char digits[MOST_NUMBER_BYTES];
  line.append(digits, writeNumber(digits, number));
}

// A field as csvField writes it at `at`, which has room for twice its bytes
// and two; returns the end.
char* putField(char* at, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }
  *at++ = '"';
  for (char c : text) {
    if (c == '"') *at++ = '"';
    *at++ = c;
  }
  *at++ = '"';
  return at;
}

char* putNumber(char* at, int64_t number) {
  *at++ = ',';
  return writeNumber(at, number);
}

// The name as csvName gives it: the bytes themselves where they already are
// that, else made in `scratch`.
std::string_view csvNameOf(std::string_view bytes, std::string& scratch) {
  if (validUtf8(bytes) &&
      (bytes.empty() || std::string_view("=+-@").find(bytes[0]) ==
                            std::string_view::npos)) {
    return bytes;
  }
  scratch = csvName(bytes);
  return scratch;
}

}  // namespace

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (char c : text) {
    // a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csvName(std::string_view bytes) {
  // Converted first, so that the test below looks at characters of the final text: -5 becomes '-5.
  std::string name = nameAsUtf8(bytes);
  if (!name.empty() &&
      (name[0] == '=' || name[0] == '+' || name[0] == '-' || name[0] == '@')) {
    name.insert(0, "'");
  }
  return name;
}

void printCsvHeader(std::ostream& out, bool utf8) {
  std::string doc(utf8 ? BYTE_ORDER_MARK : "");
  doc += FIXED_TEXTS[CSV_HEADER].utf8;
  doc += CRLF;
  write(out, doc, utf8);
}

void printCsvCycle(std::ostream& out, const ExplainOptions& options,
                   int32_t cycle, bool utf8) {
  const SectionList& sections = options.sections;
  const bool withPriority = usesPriority(sections);
  std::vector<ProcessStatistics> stats;
  DocumentLines doc = documentLines(out, utf8);
  // Each row is put together in place in one string, kept from row to row,
  // and goes out as a line of its own.
  std::string row;
  std::string name;
  runLogOn = true;
  for (int32_t s = 0; s < sections.count; ++s) {
    startRunLog();
    runSection(sections, s);
    computeStatistics(stats);
    if (options.inputOrder) putInTypedOrder(stats);
    // The fields every row of the section begins with.
    std::string lead;
    appendField(lead, cycle);
    lead += ',';
    appendField(lead, sectionTitleUtf8(sections, s));
    lead += ',';
    appendField(lead, parametersOf(sections, s));
    lead += ',';
    for (const ProcessStatistics& st : stats) {
      const ProcessRecord& r = inputTable[st.slot];
      const std::string_view shownName = csvNameOf(r.name.view(), name);
      // The lead, the name with every byte a quote, nine numbers, the
      // figure, the commas and the line's end.
      row.resize(lead.size() + 2 * shownName.size() + 2 +
                 9 * (MOST_NUMBER_BYTES + 1) + MOST_HUNDREDTHS_BYTES + 4);
      char* const start = &row[0];
      std::memcpy(start, lead.data(), lead.size());
      char* at = putField(start + lead.size(), shownName);
      at = putNumber(at, r.arrival);
      at = putNumber(at, r.remaining);
      *at++ = ',';
      if (withPriority) at = writeNumber(at, r.priority);
      at = putNumber(at, r.arrival + st.response);
      at = putNumber(at, r.arrival + st.turnaround);
      at = putNumber(at, st.turnaround);
      *at++ = ',';
      if (st.weighted) {
        char figure[MOST_HUNDREDTHS_BYTES];
        char* const end = figure + MOST_HUNDREDTHS_BYTES;
        const char* const from = writeHundredthsBackward(end, st.weightedHundredths);
        std::memcpy(at, from, static_cast<size_t>(end - from));
        at += end - from;
      }
      at = putNumber(at, st.waiting);
      at = putNumber(at, st.response);
      *at++ = '\r';
      *at++ = '\n';
      putLine(doc, std::string_view(start, static_cast<size_t>(at - start)));
    }
  }
  runLogOn = false;
}

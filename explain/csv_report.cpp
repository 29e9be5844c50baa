#include "explain/csv_report.h"

#include <ostream>
#include <vector>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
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
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
}

// What the 参数 column says of section `s`: its quantum, mlfq's levels, or
// nothing; always, even where the title leaves them out.
std::string parametersOf(const SectionList& sections, int32_t s) {
  switch (DISCIPLINES[sections.rows[s]].parameter) {
    case TitleParameter::quantum:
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

void appendRow(std::string& doc, const std::vector<std::string>& fields) {
  for (size_t f = 0; f < fields.size(); ++f) {
    if (f > 0) doc += ',';
    doc += csvField(fields[f]);
  }
  doc += CRLF;
}

}  // namespace

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csvName(std::string_view bytes) {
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
  std::string doc;
  runLogOn = true;
  for (int32_t s = 0; s < sections.count; ++s) {
    startRunLog();
    runSection(sections, s);
    computeStatistics(stats);
    if (options.inputOrder) putInTypedOrder(stats);
    const std::string title = sectionTitleUtf8(sections, s);
    const std::string parameters = parametersOf(sections, s);
    for (const ProcessStatistics& st : stats) {
      const ProcessRecord& r = inputTable[st.slot];
      appendRow(doc, {std::to_string(cycle), title, parameters, csvName(r.name),
                      std::to_string(r.arrival), std::to_string(r.remaining),
                      withPriority ? std::to_string(r.priority) : "",
                      std::to_string(r.arrival + st.response),
                      std::to_string(r.arrival + st.turnaround),
                      std::to_string(st.turnaround),
                      weightedFigure(st, ""),
                      std::to_string(st.waiting), std::to_string(st.response)});
    }
  }
  runLogOn = false;
  write(out, doc, utf8);
}

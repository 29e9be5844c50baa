#include "explain/markdown_report.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "core/characters.h"
#include "core/hundredths.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "explain/comparison.h"
#include "explain/document_lines.h"
#include "explain/gbk_text.h"
#include "explain/json_report.h"
#include "explain/statistics.h"
#include "explain/timeline.h"
#include "explain/trace.h"
#include "sched/disciplines.h"

namespace {

std::string utf8Of(TextId text) { return FIXED_TEXTS[text].utf8; }

// What each byte becomes in a cell: itself, a backslash before it, an
// entity, or \xHH; a lead of a C1 control (U+0080 to U+009F) is one with
// the byte after it, which the text, UTF-8, tells.
enum class Escape : uint8_t { none, backslash, entity, hex, c1Lead };

constexpr std::array<Escape, 256> escapes() {
  std::array<Escape, 256> table{};
  for (int b = 0; b < 0x20; ++b) table[b] = Escape::hex;
  table[0x7F] = Escape::hex;
  for (char c : std::string_view("\\|*_`[]<>")) {
    table[static_cast<unsigned char>(c)] = Escape::backslash;
  }
  table['&'] = Escape::entity;
  table[0xC2] = Escape::c1Lead;
  return table;
}

constexpr std::array<Escape, 256> ESCAPES = escapes();

// Escapes what would end a cell or start inline markup, and every control
// (C0, DEL, C1) as \xHH as a message shows it, at the end of `out`.
void appendCellText(std::string& out, std::string_view text) {
  constexpr char HEX[] = "0123456789ABCDEF";
  size_t plain = 0;  // where the bytes not yet copied begin
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const Escape e = ESCAPES[b];
    if (e == Escape::none) continue;
    if (e == Escape::c1Lead &&
        (i + 1 == text.size() ||
         !c1Trail(static_cast<unsigned char>(text[i + 1])))) {
      continue;
    }
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    switch (e) {
      case Escape::backslash:
        out += '\\';
        out += text[i];
        break;
      case Escape::entity:
        out += "&amp;";
        break;
      case Escape::c1Lead:
        appendEscaped(out, text.substr(i, 2), true);
        plain = ++i + 1;
        break;
      default:
        out += "\\x";
        out += HEX[b >> 4];
        out += HEX[b & 0xF];
        break;
    }
  }
  out.append(text.data() + plain, text.size() - plain);
}

std::string escaped(std::string_view text) {
  std::string out;
  appendCellText(out, text);
  return out;
}

// A table row of these cells.
void putRow(DocumentLines& doc, const std::vector<std::string>& cells) {
  std::string& row = doc.row;
  row.assign(1, '|');
  for (const std::string& cell : cells) {
    row += ' ';
    row += cell;
    row += " |";
  }
  row += '\n';
  putLine(doc, row);
}

// The headings of a table, then its delimiter row: the first column to the
// left, every other (figures) to the right.
void putHeadings(DocumentLines& doc, const std::vector<TextId>& headings) {
  std::vector<std::string> cells;
  std::string delimiter = "|";
  for (size_t c = 0; c < headings.size(); ++c) {
    cells.push_back(utf8Of(headings[c]));
    delimiter += c == 0 ? " --- |" : " ---: |";
  }
  putRow(doc, cells);
  putText(doc, delimiter + "\n");
}

// The rows of the problem and statistics tables fill their first cells in this order, with the
// priority fourth when there is one, so headings and rows have to change together.
std::vector<TextId> problemHeadings(bool withPriority) {
  std::vector<TextId> h = {HEADING_NAME, HEADING_ARRIVAL, HEADING_SERVICE};
  if (withPriority) h.push_back(HEADING_PRIORITY);
  return h;
}

// Each slot's name as a message shows it (a line of the trace), in UTF-8,
// read as nameAsUtf8 reads it and cut on a character of the encoding it is
// read in, as a report in that encoding cuts it: so that every block of the
// document shows a name alike however the cycle mixes encodings. These are
// short; a lane of the timeline, which shows the whole name, converts its
// own when it is written.
std::vector<std::string> shownNames() {
  std::vector<std::string> names;
  for (int32_t i = 0; i < processCount; ++i) {
    const std::string_view name = inputTable[i].name.view();
    const bool utf8 = validUtf8(name);
    const std::string shown = shownInputText(name, utf8);
    names.push_back(utf8 ? shown : gbkAsUtf8(shown));
  }
  return names;
}

// The timeline block as the report writes it, in UTF-8, a line at a time.
void putTimeline(DocumentLines& doc) {
  const ConsoleSetting was = currentConsole();
  DocumentLineBuffer lines(doc);
  std::ostream text(&lines);
  std::string name;
  // The lanes are shown as they are, in a fenced block: a name's controls
  // as \xHH there too.
  const LaneName laneName = [&name](int32_t slot) {
    name.clear();
    appendEscaped(name, nameAsUtf8(inputTable[slot].name.view()), true);
    return std::string_view(name);
  };
  const ConsoleScope scope(text, *was.err, true, was.utf8Err);
  printTimeline(&laneName);
}

void putProblem(DocumentLines& doc, int32_t cycle, bool withPriority) {
  putText(doc, "# " + filledText(PROBLEM_TITLE, true, {cycle}) + "\n\n");
  putHeadings(doc, problemHeadings(withPriority));
  for (int32_t k = 0; k < processCount; ++k) {
    const ProcessRecord& r = inputTable[typedSlots[k]];
    std::vector<std::string> cells = {markdownName(r.name.view()),
                                      std::to_string(r.arrival),
                                      std::to_string(r.remaining)};
    if (withPriority) cells.push_back(std::to_string(r.priority));
    putRow(doc, cells);
  }
}

// The section's statistics table; returns its means.
SectionMeans putStatistics(DocumentLines& doc, const ExplainOptions& options,
                           bool withPriority,
                           std::vector<ProcessStatistics>& stats) {
  computeStatistics(stats);
  const SectionMeans means = meansOf(stats);
  if (options.inputOrder) putInTypedOrder(stats);
  std::vector<TextId> headings = problemHeadings(withPriority);
  for (TextId h : {HEADING_START, HEADING_FINISH, HEADING_TURNAROUND,
                   HEADING_WEIGHTED, HEADING_WAITING, HEADING_RESPONSE}) {
    headings.push_back(h);
  }
  putHeadings(doc, headings);
  // Each row is put together in the document's own line as putRow would put
  // its cells: the name escaped, then the figures written in place.
  std::string converted;
  const auto number = [](char* at, int64_t value) {
    *at++ = ' ';
    at = writeNumber(at, value);
    *at++ = ' ';
    *at++ = '|';
    return at;
  };
  for (const ProcessStatistics& s : stats) {
    const ProcessRecord& r = inputTable[s.slot];
    std::string& row = doc.row;
    row.assign("| ");
    const std::string_view name = r.name.view();
    if (validUtf8(name)) {
      appendCellText(row, name);
    } else {
      converted = nameAsUtf8(name);
      appendCellText(row, converted);
    }
    const size_t named = row.size();
    // " |", nine numbers and the figure, each with its blank and bar.
    row.resize(named + 2 + 9 * (MOST_NUMBER_BYTES + 3) + MOST_HUNDREDTHS_BYTES +
               4);
    char* const start = &row[0];
    char* at = start + named;
    *at++ = ' ';
    *at++ = '|';
    at = number(at, r.arrival);
    at = number(at, r.remaining);
    if (withPriority) at = number(at, r.priority);
    at = number(at, r.arrival + s.response);
    at = number(at, r.arrival + s.turnaround);
    at = number(at, s.turnaround);
    *at++ = ' ';
    if (s.weighted) {
      char* const end = at + MOST_HUNDREDTHS_BYTES;
      char* const from = writeHundredthsBackward(end, s.weightedHundredths);
      std::memmove(at, from, static_cast<size_t>(end - from));
      at += end - from;
    } else {
      *at++ = '-';
    }
    *at++ = ' ';
    *at++ = '|';
    at = number(at, s.waiting);
    at = number(at, s.response);
    *at++ = '\n';
    row.resize(static_cast<size_t>(at - start));
    putLine(doc, row);
  }
  std::string figures[MEAN_COUNT];
  meanFigures(means, figures);
  std::vector<std::string> row(headings.size());
  row[0] = utf8Of(STATISTICS_MEANS);
  for (int c = 0; c < MEAN_COUNT; ++c) {
    row[headings.size() - MEAN_COUNT + static_cast<size_t>(c)] = figures[c];
  }
  putRow(doc, row);
  return means;
}

void putComparison(DocumentLines& doc, const std::vector<std::string>& titles,
                   const std::vector<SectionMeans>& means) {
  putText(doc, "## " + utf8Of(COMPARISON_TITLE) + "\n\n");
  putHeadings(
      doc, {HEADING_DISCIPLINE, HEADING_MEAN_TURNAROUND, HEADING_MEAN_WEIGHTED,
            HEADING_MEAN_WAITING, HEADING_MEAN_RESPONSE});
  const auto count = static_cast<int32_t>(means.size());
  std::vector<std::vector<std::string>> columns(
      MEAN_COUNT, std::vector<std::string>(means.size()));
  for (size_t s = 0; s < means.size(); ++s) {
    std::string figures[MEAN_COUNT];
    meanFigures(means[s], figures);
    for (int c = 0; c < MEAN_COUNT; ++c) columns[c][s] = figures[c];
  }
  for (std::vector<std::string>& column : columns) {
    markSmallest(column.data(), count);
  }
  for (size_t s = 0; s < means.size(); ++s) {
    std::vector<std::string> cells = {titles[s]};
    for (const std::vector<std::string>& column : columns) {
      const std::string& f = column[s];
      cells.push_back(f.back() == '*' ? "**" + f.substr(0, f.size() - 1) + "**"
                                      : f);
    }
    putRow(doc, cells);
  }
}

}  // namespace

std::string markdownName(std::string_view bytes) {
  // Converted first, because a GBK trail byte can equal "|" or a backslash, and an escape put
  // before it would tear the character apart.
  return escaped(nameAsUtf8(bytes));
}

void printMarkdownCycle(std::ostream& out, const ExplainOptions& options,
                        int32_t cycle, bool utf8) {
  const SectionList& sections = options.sections;
  const bool withPriority = usesPriority(sections);
  DocumentLines doc = documentLines(out, utf8);
  if (cycle > 1) putText(doc, '\n');
  putProblem(doc, cycle, withPriority);
  std::vector<ProcessStatistics> stats;
  std::vector<std::string> titles;
  std::vector<SectionMeans> means;
  std::vector<std::string> shown;
  if (options.trace) shown = shownNames();
  runLogOn = true;
  for (int32_t s = 0; s < sections.count; ++s) {
    startRunLog(options.timeline || options.trace);
    runSection(sections, s);
    titles.push_back(sectionTitleUtf8(sections, s));
    putText(doc, "\n## " + titles.back() + "\n\n");
    means.push_back(putStatistics(doc, options, withPriority, stats));
    if (options.timeline) {
      putText(doc, "\n```\n");
      putTimeline(doc);
      putText(doc, "```\n");
    }
    if (options.trace) {
      putText(doc, '\n');
      int64_t k = 0;
      walkTraceText(
          sections.rows[s], true,
          [&](const TraceLine&, std::string_view text) {
            std::string& line = doc.row;
            line = std::to_string(++k);
            line += ". ";
            appendCellText(line, text);
            line += '\n';
            putLine(doc, line);
          },
          &shown);
    }
  }
  runLogOn = false;
  putText(doc, '\n');
  putComparison(doc, titles, means);
  endDocument(doc);
}

#include "explain/markdown_report.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "core/characters.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "explain/comparison.h"
#include "explain/gbk_text.h"
#include "explain/json_report.h"
#include "explain/statistics.h"
#include "explain/timeline.h"
#include "explain/trace.h"
#include "sched/disciplines.h"

namespace {

std::string utf8Of(TextId text) { return FIXED_TEXTS[text].utf8; }

// Escapes what would end a cell or start inline markup, and every control
// (C0, DEL, C1) as \xHH, as a message shows it.
std::string escaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto b = static_cast<unsigned char>(c);
    const bool c1 = b == 0xC2 && i + 1 < text.size() &&
                    c1Trail(static_cast<unsigned char>(text[i + 1]));
    if (c == '&') {
      out += "&amp;";
    } else if (b < 0x20 || b == 0x7F || c1) {
      appendEscaped(out, text.substr(i, c1 ? 2 : 1), true);
      if (c1) ++i;
    } else {
      if (std::string_view("\\|*_`[]<>").find(c) != std::string_view::npos) {
        out += '\\';
      }
      out += c;
    }
  }
  return out;
}

// A table row of these cells.
void appendRow(std::string& doc, const std::vector<std::string>& cells) {
  doc += '|';
  for (const std::string& cell : cells) {
    doc += ' ';
    doc += cell;
    doc += " |";
  }
  doc += '\n';
}

// The headings of a table, then its delimiter row: the first column to the
// left, every other (figures) to the right.
void appendHeadings(std::string& doc, const std::vector<TextId>& headings) {
  std::vector<std::string> cells;
  std::string delimiter = "|";
  for (size_t c = 0; c < headings.size(); ++c) {
    cells.push_back(utf8Of(headings[c]));
    delimiter += c == 0 ? " --- |" : " ---: |";
  }
  appendRow(doc, cells);
  doc += delimiter + "\n";
}

std::vector<TextId> problemHeadings(bool withPriority) {
  std::vector<TextId> h = {HEADING_NAME, HEADING_ARRIVAL, HEADING_SERVICE};
  if (withPriority) h.push_back(HEADING_PRIORITY);
  return h;
}

// Each slot's name in UTF-8, read as nameAsUtf8 reads it, so that every
// block of the document shows a name alike however the cycle mixes
// encodings: whole, its controls as \xHH (a lane of the timeline, which is
// shown as it is), and as a message shows it (a line of the trace), cut on a
// character of the encoding it is read in, as a report in that encoding cuts
// it.
struct DocumentNames {
  std::vector<std::string> whole;
  std::vector<std::string> shown;
};

DocumentNames documentNames() {
  DocumentNames names;
  for (int32_t i = 0; i < processCount; ++i) {
    const std::string_view name = inputTable[i].name.view();
    const bool utf8 = validUtf8(name);
    std::string whole;
    appendEscaped(whole, nameAsUtf8(name), true);
    names.whole.push_back(whole);
    const std::string shown = shownInputText(name, utf8);
    names.shown.push_back(utf8 ? shown : gbkAsUtf8(shown));
  }
  return names;
}

// The timeline block as the report writes it, in UTF-8.
std::string timelineText(const DocumentNames& names) {
  const ConsoleSetting was = currentConsole();
  std::ostringstream text;
  {
    const ConsoleScope scope(text, *was.err, true, was.utf8Err);
    printTimeline(&names.whole);
  }
  return text.str();
}

void appendProblem(std::string& doc, int32_t cycle, bool withPriority) {
  doc += "# " + filledText(PROBLEM_TITLE, true, {cycle}) + "\n\n";
  appendHeadings(doc, problemHeadings(withPriority));
  for (int32_t k = 0; k < processCount; ++k) {
    const ProcessRecord& r = inputTable[typedSlots[k]];
    std::vector<std::string> cells = {markdownName(r.name.view()),
                                      std::to_string(r.arrival),
                                      std::to_string(r.remaining)};
    if (withPriority) cells.push_back(std::to_string(r.priority));
    appendRow(doc, cells);
  }
}

// The section's statistics table; returns its means.
SectionMeans appendStatistics(std::string& doc, const ExplainOptions& options,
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
  appendHeadings(doc, headings);
  for (const ProcessStatistics& s : stats) {
    const ProcessRecord& r = inputTable[s.slot];
    std::vector<std::string> cells = {markdownName(r.name.view()),
                                      std::to_string(r.arrival),
                                      std::to_string(r.remaining)};
    if (withPriority) cells.push_back(std::to_string(r.priority));
    for (const std::string& figure :
         {std::to_string(r.arrival + s.response),
          std::to_string(r.arrival + s.turnaround),
          std::to_string(s.turnaround),
          weightedFigure(s),
          std::to_string(s.waiting), std::to_string(s.response)}) {
      cells.push_back(figure);
    }
    appendRow(doc, cells);
  }
  std::string figures[MEAN_COUNT];
  meanFigures(means, figures);
  std::vector<std::string> row(headings.size());
  row[0] = utf8Of(STATISTICS_MEANS);
  for (int c = 0; c < MEAN_COUNT; ++c) {
    row[headings.size() - MEAN_COUNT + static_cast<size_t>(c)] = figures[c];
  }
  appendRow(doc, row);
  return means;
}

void appendComparison(std::string& doc, const std::vector<std::string>& titles,
                      const std::vector<SectionMeans>& means) {
  doc += "## " + utf8Of(COMPARISON_TITLE) + "\n\n";
  appendHeadings(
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
    appendRow(doc, cells);
  }
}

}  // namespace

std::string markdownName(std::string_view bytes) {
  return escaped(nameAsUtf8(bytes));
}

void printMarkdownCycle(std::ostream& out, const ExplainOptions& options,
                        int32_t cycle, bool utf8) {
  const SectionList& sections = options.sections;
  const bool withPriority = usesPriority(sections);
  const DocumentNames names = documentNames();
  std::string doc;
  if (cycle > 1) doc += '\n';
  appendProblem(doc, cycle, withPriority);
  std::vector<ProcessStatistics> stats;
  std::vector<std::string> titles;
  std::vector<SectionMeans> means;
  runLogOn = true;
  for (int32_t s = 0; s < sections.count; ++s) {
    startRunLog(options.timeline || options.trace);
    runSection(sections, s);
    titles.push_back(sectionTitleUtf8(sections, s));
    doc += "\n## " + titles.back() + "\n\n";
    means.push_back(appendStatistics(doc, options, withPriority, stats));
    if (options.timeline) {
      doc += "\n```\n" + timelineText(names) + "```\n";
    }
    if (options.trace) {
      doc += '\n';
      int64_t k = 0;
      walkTraceText(
          sections.rows[s], true,
          [&](const TraceLine&, std::string_view text) {
            doc += std::to_string(++k) + ". " + escaped(text) + "\n";
          },
          &names.shown);
    }
  }
  runLogOn = false;
  doc += '\n';
  appendComparison(doc, titles, means);
  const std::string bytes = utf8 ? doc : utf8AsGbk(doc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
}

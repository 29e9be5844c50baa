#include "explain/json_report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ostream>
#include <vector>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "explain/comparison.h"
#include "explain/gbk_table.h"
#include "explain/statistics.h"

std::vector<std::vector<SectionFigures>>* cycleFigures = nullptr;

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The length of the well-formed UTF-8 sequence at `at`, or 0: no overlong
// forms, no surrogates, nothing above U+10FFFF.
size_t utf8SequenceAt(std::string_view s, size_t at) {
  const auto byte = [&](size_t i) {
    return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0u;
  };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  const auto cont = [&](size_t i, unsigned lo, unsigned hi) {
    return byte(i) >= lo && byte(i) <= hi;
  };
  if (lead >= 0xC2 && lead <= 0xDF) return cont(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned hi = lead == 0xED ? 0x9F : 0xBF;
    return cont(1, lo, hi) && cont(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;
    return cont(1, lo, hi) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4
                                                                         : 0;
  }
  return 0;
}

bool validUtf8(std::string_view s) {
  for (size_t at = 0; at < s.size();) {
    const size_t n = utf8SequenceAt(s, at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

// The character of a GBK pair, or U+FFFD.
char32_t gbkPair(unsigned lead, unsigned trail) {
  if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail == 0x7F ||
      trail > 0xFE) {
    return REPLACEMENT;
  }
  const unsigned column = trail < 0x7F ? trail - 0x40 : trail - 0x41;
  return GBK_TO_UNICODE[lead - 0x81][column];
}

void appendField(std::string& out, const char* name, int64_t value) {
  out += '"';
  out += name;
  out += "\":";
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendField(std::string& out, const char* name, bool present,
                 double value) {
  out += '"';
  out += name;
  out += "\":";
  if (present) {
    appendJsonNumber(out, value);
  } else {
    out += "null";
  }
}

// The header's text without its closing full-width colon (three bytes).
std::string_view title(TextId header) {
  const std::string_view t = FIXED_TEXTS[header].utf8;
  return t.substr(0, t.size() - 3);
}

void appendProcesses(std::string& out, bool withPriority) {
  out += "\"processes\":[";
  for (int32_t i = 0; i < processCount; ++i) {
    const ProcessRecord& r = inputTable[i];
    if (i > 0) out += ',';
    out += "{\"name\":";
    appendJsonString(out, nameAsUtf8(r.name));
    out += ',';
    appendField(out, "arrival", r.arrival);
    out += ',';
    appendField(out, "service", r.remaining);
    if (withPriority) {
      out += ',';
      appendField(out, "priority", r.priority);
    }
    out += '}';
  }
  out += ']';
}

struct SlotRun {
  int32_t slot;
  RunTrain train;
};

// Every train of the section, in the order of their starts.
void appendRuns(std::string& out) {
  std::vector<SlotRun> all;
  for (int32_t slot = 0; slot < processCount; ++slot) {
    for (const RunTrain& t : runsOf(slot)) all.push_back({slot, t});
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const SlotRun& a, const SlotRun& b) {
                     return a.train.start < b.train.start;
                   });
  out += "\"runs\":[";
  for (size_t i = 0; i < all.size(); ++i) {
    const SlotRun& r = all[i];
    if (i > 0) out += ',';
    out += '{';
    appendField(out, "process", r.slot);
    out += ',';
    appendField(out, "start", r.train.start);
    out += ',';
    appendField(out, "period", r.train.period);
    out += ',';
    appendField(out, "length", r.train.length);
    out += ',';
    appendField(out, "count", r.train.count);
    out += '}';
  }
  out += ']';
}

// The figures of a section as its statistics block prints them.
SectionFigures figuresOf(const std::vector<ProcessStatistics>& stats,
                         const SectionMeans& means) {
  SectionFigures f;
  for (const ProcessStatistics& s : stats) {
    f.weighted.push_back(s.weighted ? twoDecimals(s.weightedTurnaround)
                                    : std::string("-"));
  }
  meanFigures(means, f.means);
  return f;
}

// The comparison's marks, column by column over the sections.
void markBest(std::vector<SectionFigures>& sections) {
  for (int c = 0; c < MEAN_COUNT; ++c) {
    std::vector<std::string> column;
    for (const SectionFigures& f : sections) column.push_back(f.means[c]);
    markSmallest(column.data(), static_cast<int32_t>(column.size()));
    for (size_t s = 0; s < sections.size(); ++s) {
      sections[s].means[c] = column[s];
    }
  }
}

void appendSection(std::string& out, const DisciplineEntry& d,
                   std::vector<ProcessStatistics>& stats) {
  computeStatistics(stats);
  out += "{\"discipline\":";
  appendJsonString(out, d.name);
  out += ",\"title\":";
  appendJsonString(out, title(d.header));
  out += ",\"results\":[";
  for (size_t i = 0; i < stats.size(); ++i) {
    const ProcessStatistics& s = stats[i];
    const ProcessRecord& r = inputTable[s.slot];
    if (i > 0) out += ',';
    out += "{\"name\":";
    appendJsonString(out, nameAsUtf8(r.name));
    out += ',';
    appendField(out, "arrival", r.arrival);
    out += ',';
    appendField(out, "service", r.remaining);
    out += ',';
    appendField(out, "start", runsOf(s.slot).front().start);
    out += ',';
    appendField(out, "finish", finishOf(s.slot));
    out += ',';
    appendField(out, "turnaround", s.turnaround);
    out += ',';
    appendField(out, "weighted", s.weighted, s.weightedTurnaround);
    out += ',';
    appendField(out, "waiting", s.waiting);
    out += ',';
    appendField(out, "response", s.response);
    out += '}';
  }
  const SectionMeans m = meansOf(stats);
  out += "],\"means\":{";
  appendField(out, "turnaround", true, m.turnaround);
  out += ',';
  appendField(out, "weighted", m.weighted, m.weightedTurnaround);
  out += ',';
  appendField(out, "waiting", true, m.waiting);
  out += ',';
  appendField(out, "response", true, m.response);
  out += "},";
  appendRuns(out);
  out += '}';
  if (cycleFigures != nullptr)
    cycleFigures->back().push_back(figuresOf(stats, m));
}

}  // namespace

std::string nameAsUtf8(std::string_view bytes) {
  if (validUtf8(bytes)) return std::string(bytes);
  std::string out;
  for (size_t at = 0; at < bytes.size();) {
    const unsigned lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++at;
      continue;
    }
    const unsigned trail =
        at + 1 < bytes.size() ? static_cast<unsigned char>(bytes[at + 1]) : 0;
    const char32_t c = gbkPair(lead, trail);
    appendUtf8(out, c);
    at += c == REPLACEMENT ? 1 : 2;
  }
  return out;
}

void appendJsonString(std::string& out, std::string_view utf8) {
  constexpr char HEX[] = "0123456789abcdef";
  out += '"';
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      out += "\\u00";
      out += HEX[b >> 4];
      out += HEX[b & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

void appendJsonNumber(std::string& out, double value) {
  char digits[32];  // the longest shortest form is 24 characters
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string cycleDocument(const ExplainOptions& options) {
  const SectionList& sections = options.sections;
  std::string out = "{";
  appendProcesses(out, usesPriority(sections));
  out += ",\"sections\":[";
  std::vector<ProcessStatistics> stats;
  if (cycleFigures != nullptr) cycleFigures->emplace_back();
  runLogOn = true;
  for (int32_t s = 0; s < sections.count; ++s) {
    const DisciplineEntry& d = DISCIPLINES[sections.rows[s]];
    startRunLog();
    d.run();
    if (s > 0) out += ',';
    appendSection(out, d, stats);
  }
  runLogOn = false;
  if (cycleFigures != nullptr) markBest(cycleFigures->back());
  out += "]}\n";
  return out;
}

void printCycleDocument(std::ostream& out, const ExplainOptions& options) {
  const std::string document = cycleDocument(options);
  out.write(document.data(), static_cast<std::streamsize>(document.size()));
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
}

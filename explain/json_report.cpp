#include "explain/json_report.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "core/characters.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "explain/comparison.h"
#include "explain/gbk_table.h"
#include "explain/statistics.h"
#include "explain/trace.h"

std::vector<std::vector<SectionFigures>>* cycleFigures = nullptr;
bool pageDocuments = false;
int32_t tracedSection = -1;
// Nested as cycle, section, line. A cycle without a trace adds no element, so the outer index
// counts traced cycles.
std::vector<std::vector<std::vector<std::string>>>* cycleTraceLines = nullptr;
// Nested as cycle, section, line, label. It is looked at only when cycleTraceLines is set as well.
std::vector<std::vector<std::vector<std::vector<std::string>>>>*
    cycleTraceLabels = nullptr;

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The most of a document held before it is handed to the stream.
constexpr size_t DOCUMENT_PIECE = 64 * 1024;

// The least buffer a sink is given: room for any field put in place.
constexpr size_t LEAST_PIECE = 128;

// Where a document's bytes go while it is produced: a buffer of fixed size,
// the caller's, handed each time it fills to a stream or to a string that
// takes the document whole, so that a document of any length written to a
// stream holds no more than the buffer.
class JsonSink {
 public:
  JsonSink(std::string& whole, char* buffer, size_t size)
      : buffer_(buffer), size_(size), whole_(&whole) {
    assert(size >= LEAST_PIECE);
  }
  JsonSink(std::ostream& out, char* buffer, size_t size)
      : buffer_(buffer), size_(size), out_(&out) {
    assert(size >= LEAST_PIECE);
  }
  JsonSink(const JsonSink&) = delete;
  JsonSink& operator=(const JsonSink&) = delete;

  void put(char c) {
    if (used_ == size_) handOver();
    buffer_[used_++] = c;
  }

  void put(std::string_view s) {
    // An empty view may point nowhere, which memcpy may not be given.
    if (s.empty()) return;
    if (s.size() <= size_ - used_) {
      std::memcpy(buffer_ + used_, s.data(), s.size());
      used_ += s.size();
      return;
    }
    while (!s.empty()) {
      if (used_ == size_) handOver();
      const size_t n = std::min(size_ - used_, s.size());
      std::memcpy(buffer_ + used_, s.data(), n);
      used_ += n;
      s.remove_prefix(n);
    }
  }

  // Room for at most `n` bytes (no more than LEAST_PIECE) at the end,
  // to be taken by `took`.
  char* room(size_t n) {
    if (n > size_ - used_) handOver();
    return buffer_ + used_;
  }
  void took(size_t n) { used_ += n; }

  // Hands over what the buffer holds. A stream that has failed takes
  // nothing more; the failure is told once the document is whole.
  void handOver() {
    if (whole_ != nullptr) {
      whole_->append(buffer_, used_);
    } else if (used_ > 0 && *out_) {
      out_->write(buffer_, static_cast<std::streamsize>(used_));
    }
    // Reset even when a failed stream took nothing, so that the producer can run on to its end
    // without overrunning the buffer.
    used_ = 0;
  }

 private:
  char* buffer_;
  size_t size_;
  size_t used_ = 0;
  std::string* whole_ = nullptr;
  std::ostream* out_ = nullptr;
};

// The bytes a string's writer looks at: those escaped, and the lead of a
// C1 control, one look each for the rest.
constexpr std::array<bool, 256> lookedAt() {
  std::array<bool, 256> table{};
  for (int b = 0; b < 0x20; ++b) table[b] = true;
  for (unsigned char b : {'"', '\\', '\x7f', '\xc2'}) table[b] = true;
  return table;
}
constexpr std::array<bool, 256> LOOKED_AT = lookedAt();

void putJsonString(JsonSink& out, std::string_view utf8) {
  constexpr char HEX[] = "0123456789abcdef";
  out.put('"');
  size_t plain = 0;  // where the bytes that go as they are begin
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const auto b = static_cast<unsigned char>(c);
    if (!LOOKED_AT[b]) continue;
    // A C1 control (U+0080 to U+009F) is escaped as C0 and DEL are, so that
    // no character of the document reaches a terminal as an escape.
    const bool c1 = b == 0xC2 && i + 1 < utf8.size() &&
                    c1Trail(static_cast<unsigned char>(utf8[i + 1]));
    if (b == 0xC2 && !c1) continue;
    out.put(utf8.substr(plain, i - plain));
    if (c1) ++i;
    plain = i + 1;
    if (b < 0x20 || b == 0x7F || c1) {
      const unsigned code = c1 ? static_cast<unsigned char>(utf8[i]) : b;
      const char escape[] = {'\\',           'u', '0', '0', HEX[code >> 4],
                             HEX[code & 0xF]};
      out.put(std::string_view(escape, sizeof escape));
    } else {
      out.put('\\');
      out.put(c);
    }
  }
  out.put(utf8.substr(plain));
  out.put('"');
}

void putJsonNumber(JsonSink& out, double value) {
  char digits[32];  // the longest shortest form is 24 characters
  // Without a precision, to_chars gives the shortest digits that read back as the same double. It
  // writes no terminator, hence the length from the end pointer. The value must be finite, since
  // JSON has no form for infinity or NaN.
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.put(std::string_view(digits, static_cast<size_t>(end - digits)));
}

// The lead byte tells the length and each later byte carries six bits: U+8FDB becomes E8 BF 9B.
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

// The character of a GBK pair, or U+FFFD.
char32_t gbkPair(unsigned lead, unsigned trail) {
  if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail == 0x7F ||
      trail > 0xFE) {
    return REPLACEMENT;
  }
  // 0x7F is no trail byte and has no column, so the trails after it move down by one: 0x7E is
  // column 62 and 0x80 is column 63.
  const unsigned column = trail < 0x7F ? trail - 0x40 : trail - 0x41;
  return GBK_TO_UNICODE[lead - 0x81][column];
}

// `"name":value`, put together where the sink keeps its bytes: a field's
// name is a literal, so its size is known where it is named.
template <size_t N>
void putField(JsonSink& out, const char (&name)[N], int64_t value) {
  constexpr size_t size = N - 1;
  static_assert(size + 24 <= LEAST_PIECE, "room");
  char* const start = out.room(size + 24);
  char* at = start;
  *at++ = '"';
  std::memcpy(at, name, size);
  at += size;
  *at++ = '"';
  *at++ = ':';
  at = std::to_chars(at, at + 21, value).ptr;
  out.took(static_cast<size_t>(at - start));
}

// A figure that does not exist is written as null, so the key is there either way.
void putField(JsonSink& out, const char* name, bool present, double value) {
  out.put('"');
  out.put(name);
  out.put("\":");
  if (present) {
    putJsonNumber(out, value);
  } else {
    out.put("null");
  }
}

// After a process's first field, the fields typed for it: its arrival and
// service, and its priority when the cycle asks for them.
void putTypedFields(JsonSink& out, const ProcessRecord& r, bool withPriority) {
  out.put(',');
  putField(out, "arrival", r.arrival);
  out.put(',');
  putField(out, "service", r.remaining);
  if (withPriority) {
    out.put(',');
    putField(out, "priority", r.priority);
  }
}

// Opens a process's object with the fields it has wherever it appears: its
// name, then the fields typed for it.
void putProcessFields(JsonSink& out, const ProcessRecord& r,
                      bool withPriority) {
  out.put("{\"name\":");
  putJsonString(out, nameAsUtf8(r.name));
  putTypedFields(out, r, withPriority);
}

// A process's place in this array is its slot, the number by which runs and trace lines refer to
// it. Skipping or reordering an entry here would make those numbers point at the wrong process.
void putProcesses(JsonSink& out, bool withPriority) {
  out.put("\"processes\":[");
  for (int32_t i = 0; i < processCount; ++i) {
    const ProcessRecord& r = inputTable[i];
    if (i > 0) out.put(',');
    putProcessFields(out, r, withPriority);
    if (pageDocuments) {
      out.put(",\"shown\":");
      putJsonString(out, nameAsUtf8(shownInputText(r.name.view(), true)));
    }
    out.put('}');
  }
  out.put(']');
}

// The parameters a section ran with: its quantum, or mlfq's levels, each
// null where the discipline has none.
void putParameters(JsonSink& out, const SectionList& sections, int32_t s) {
  const TitleParameter which = DISCIPLINES[sections.rows[s]].parameter;
  out.put(',');
  // Both keys are written for each discipline, so a reader need not test for them. A quantum of 0
  // or less in the list stands for the common one.
  if (which == TitleParameter::quantum) {
    putField(
        out, "quantum",
        sections.quanta[s] > 0 ? sections.quanta[s] : schedParameters.quantum);
  } else {
    out.put("\"quantum\":null");
  }
  out.put(",\"levels\":");
  if (which == TitleParameter::levels) {
    out.put('[');
    for (int32_t i = 0; i < schedParameters.levelCount; ++i) {
      if (i > 0) out.put(',');
      char digits[16];
      const char* end = std::to_chars(digits, digits + sizeof digits,
                                      schedParameters.levels[i])
                            .ptr;
      out.put(std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    out.put(']');
  } else {
    out.put("null");
  }
}

// Keeps a train together with its slot, which would be lost once the trains of different processes
// are sorted into one list.
struct SlotRun {
  int32_t slot;
  RunTrain train;
};

// Every train of the section, in the order of their starts.
void putRuns(JsonSink& out) {
  std::vector<SlotRun> all;
  for (int32_t slot = 0; slot < processCount; ++slot) {
    for (const RunTrain& t : runsOf(slot)) all.push_back({slot, t});
  }
  // The trains were gathered slot by slot, and a stable sort keeps that order for equal starts, so
  // the output does not vary between libraries.
  std::stable_sort(all.begin(), all.end(),
                   [](const SlotRun& a, const SlotRun& b) {
                     return a.train.start < b.train.start;
                   });
  out.put("\"runs\":[");
  for (size_t i = 0; i < all.size(); ++i) {
    const SlotRun& r = all[i];
    if (i > 0) out.put(',');
    out.put('{');
    putField(out, "process", r.slot);
    out.put(',');
    putField(out, "start", r.train.start);
    out.put(',');
    putField(out, "period", r.train.period);
    out.put(',');
    putField(out, "length", r.train.length);
    out.put(',');
    putField(out, "count", r.train.count);
    out.put('}');
  }
  out.put(']');
}

void putNumber(JsonSink& out, int64_t value) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.put(std::string_view(digits, static_cast<size_t>(end - digits)));
}

// A line's ready set: the queue, every level (empty ones too), or the
// candidates with their key.
void putReady(JsonSink& out, const TraceLine& line) {
  out.put("\"ready\":{");
  switch (line.form) {
    case ReadyForm::queue:
      out.put("\"queue\":[");
      for (size_t i = 0; i < line.ready.size(); ++i) {
        if (i > 0) out.put(',');
        putNumber(out, line.ready[i].process);
      }
      out.put("]}");
      return;
    case ReadyForm::levels: {
      out.put("\"levels\":[");
      // Runs on through the entries across the levels, so these must come sorted by level: entries
      // of levels 0, 0 and 2 with three levels give two numbers, an empty array and one number. An
      // entry out of order would stop the walk and drop itself and those after it.
      size_t at = 0;
      for (int32_t k = 0; k < line.levelCount; ++k) {
        if (k > 0) out.put(',');
        out.put('[');
        for (bool first = true;
             at < line.ready.size() && line.ready[at].level == k; ++at) {
          if (!first) out.put(',');
          first = false;
          putNumber(out, line.ready[at].process);
        }
        out.put(']');
      }
      out.put("]}");
      return;
    }
    default:
      break;
  }
  // A form not named here is written as "priority", so a new ReadyForm needs its own branch.
  const char* const key = line.form == ReadyForm::service     ? "service"
                          : line.form == ReadyForm::remaining ? "remaining"
                          : line.form == ReadyForm::ratio     ? "ratio"
                                                              : "priority";
  out.put("\"key\":\"");
  out.put(key);
  out.put("\",\"candidates\":[");
  for (size_t i = 0; i < line.ready.size(); ++i) {
    const ReadyEntry& e = line.ready[i];
    if (i > 0) out.put(',');
    out.put('[');
    putNumber(out, e.process);
    out.put(',');
    // The ratio goes out as two integers, not as a rounded quotient: value 9 for process 3 with a
    // service of 4 gives [3,[9,4]].
    if (line.form == ReadyForm::ratio) {
      out.put('[');
      putNumber(out, e.value);
      out.put(',');
      putNumber(out, inputTable[e.process].remaining);
      out.put(']');
    } else {
      putNumber(out, e.value);
    }
    out.put(']');
  }
  out.put("]}");
}

// Indexed by the value of TraceOutcome, so the names must follow the order of that enum.
constexpr const char* OUTCOME_NAMES[] = {"finish", "requeue", "sweep",
                                         "demote", "bottom",  "preempt"};

// The kinds share their first fields; idle and rounds then close the object early. How a run line
// ends depends on its outcome: a level after demote or bottom, the other process after preempt,
// and nothing more after the rest.
void putTraceLine(JsonSink& out, const TraceLine& line) {
  out.put("{\"kind\":\"");
  out.put(line.kind == TraceKind::run    ? "run"
          : line.kind == TraceKind::idle ? "idle"
                                         : "rounds");
  out.put("\",");
  putField(out, "time", line.time);
  if (line.kind != TraceKind::run) {
    out.put(',');
    putField(out, "until", line.until);
  }
  if (line.kind == TraceKind::idle) {
    out.put('}');
    return;
  }
  out.put(',');
  putReady(out, line);
  if (line.kind == TraceKind::rounds) {
    out.put(',');
    putField(out, "length", line.length);
    out.put(',');
    putField(out, "rounds", line.rounds);
    out.put('}');
    return;
  }
  out.put(',');
  putField(out, "process", line.process);
  out.put(',');
  putField(out, "length", line.length);
  out.put(",\"outcome\":\"");
  out.put(OUTCOME_NAMES[static_cast<int>(line.outcome)]);
  out.put("\",");
  putField(out, "remaining", line.remaining);
  if (line.outcome == TraceOutcome::demote ||
      line.outcome == TraceOutcome::bottom) {
    out.put(',');
    putField(out, "level", line.level);
  } else if (line.outcome == TraceOutcome::preempt) {
    out.put(',');
    putField(out, "by", line.by);
  }
  out.put('}');
}

void putTrace(JsonSink& out, int32_t row) {
  out.put(",\"trace\":[");
  bool first = true;
  const auto put = [&](const TraceLine& line) {
    if (!first) out.put(',');
    first = false;
    putTraceLine(out, line);
  };
  // Both walks hand their lines to the same lambda, so the JSON is built alike; the second also
  // yields the text of each line, stored at the same index as its JSON entry.
  if (cycleTraceLines == nullptr) {
    walkTrace(row, put);
  } else {
    // putCycleDocument has already added the element for this cycle, without which back() would
    // have nothing to return. The reference stays good during the walk because no further section
    // is added until it ends.
    std::vector<std::string>& texts = cycleTraceLines->back().emplace_back();
    std::vector<std::vector<std::string>>* labels =
        cycleTraceLabels != nullptr ? &cycleTraceLabels->back().emplace_back()
                                    : nullptr;
    std::vector<std::string_view> lineLabels;
    // The names as the page's documents show them, so that every line is
    // UTF-8 whatever bytes were typed.
    std::vector<std::string> shown;
    for (int32_t i = 0; i < processCount; ++i) {
      shown.push_back(
          nameAsUtf8(shownInputText(inputTable[i].name.view(), true)));
    }
    walkTraceText(
        row, true,
        [&](const TraceLine& line, std::string_view text) {
          put(line);
          texts.emplace_back(text);
          if (labels != nullptr) {
            // The labels are views into text held elsewhere, so they are copied into strings while
            // the line is at hand.
            labels->emplace_back(lineLabels.begin(), lineLabels.end());
          }
        },
        &shown, labels != nullptr ? &lineLabels : nullptr);
  }
  out.put(']');
}

// The figures of a section as its statistics block prints them.
SectionFigures figuresOf(const std::vector<ProcessStatistics>& stats,
                         const SectionMeans& means) {
  SectionFigures f;
  for (const ProcessStatistics& s : stats) {
    f.weighted.push_back(weightedFigure(s));
  }
  meanFigures(means, f.means);
  return f;
}

// The comparison's marks, column by column over the sections.
void markBest(std::vector<SectionFigures>& sections) {
  // Needs the figures of every section, so it runs after the last one: 7.50, 6.25 and 6.25 become
  // 7.50, 6.25* and 6.25*. It may run once per cycle, since a second pass would add another star.
  // The column is copied out because markSmallest wants its strings side by side.
  for (int c = 0; c < MEAN_COUNT; ++c) {
    std::vector<std::string> column;
    for (const SectionFigures& f : sections) column.push_back(f.means[c]);
    markSmallest(column.data(), static_cast<int32_t>(column.size()));
    for (size_t s = 0; s < sections.size(); ++s) {
      sections[s].means[c] = column[s];
    }
  }
}

// Works on the section just run: the statistics, the trains and the trace come from that run, so
// it must be called before the next section starts.
void putSection(JsonSink& out, const SectionList& sections, int32_t section,
                bool trace, std::vector<ProcessStatistics>& stats) {
  const bool withPriority = usesPriority(sections);
  computeStatistics(stats);
  out.put("{\"discipline\":");
  putJsonString(out, DISCIPLINES[sections.rows[section]].name);
  out.put(",\"title\":");
  putJsonString(out, sectionTitleUtf8(sections, section));
  putParameters(out, sections, section);
  out.put(",\"results\":[");
  for (size_t i = 0; i < stats.size(); ++i) {
    const ProcessStatistics& s = stats[i];
    const ProcessRecord& r = inputTable[s.slot];
    if (i > 0) out.put(',');
    if (pageDocuments) {
      out.put('{');
      putField(out, "process", s.slot);
      putTypedFields(out, r, withPriority);
    } else {
      putProcessFields(out, r, withPriority);
    }
    out.put(',');
    // The first train gives the start, so each process in stats must have at least one.
    putField(out, "start", runsOf(s.slot).front().start);
    out.put(',');
    putField(out, "finish", finishOf(s.slot));
    out.put(',');
    putField(out, "turnaround", s.turnaround);
    out.put(',');
    putField(out, "weighted", s.weighted, s.weightedTurnaround);
    out.put(',');
    putField(out, "waiting", s.waiting);
    out.put(',');
    putField(out, "response", s.response);
    out.put('}');
  }
  const SectionMeans m = meansOf(stats);
  out.put("],\"means\":{");
  putField(out, "turnaround", true, m.turnaround);
  out.put(',');
  putField(out, "weighted", m.weighted, m.weightedTurnaround);
  out.put(',');
  putField(out, "waiting", true, m.waiting);
  out.put(',');
  putField(out, "response", true, m.response);
  out.put("},");
  putRuns(out);
  if (trace) putTrace(out, sections.rows[section]);
  out.put('}');
  // Stores the figures as printed text, while the document above carries the unrounded numbers.
  if (cycleFigures != nullptr)
    cycleFigures->back().push_back(figuresOf(stats, m));
}

// The document of the cycle, line feed included.
void putCycleDocument(JsonSink& out, const ExplainOptions& options,
                      std::string_view firstKeys) {
  const SectionList& sections = options.sections;
  out.put('{');
  out.put(firstKeys);
  putProcesses(out, usesPriority(sections));
  out.put(",\"sections\":[");
  std::vector<ProcessStatistics> stats;
  if (cycleFigures != nullptr) cycleFigures->emplace_back();
  if (cycleTraceLines != nullptr && options.trace) {
    cycleTraceLines->emplace_back();
    if (cycleTraceLabels != nullptr) cycleTraceLabels->emplace_back();
  }
  runEachSection(sections, RunKept::trains, [&](int32_t s) {
    if (s > 0) out.put(',');
    putSection(out, sections, s,
               options.trace && (tracedSection < 0 || tracedSection == s),
               stats);
  });
  if (cycleFigures != nullptr) markBest(cycleFigures->back());
  out.put("]}\n");
}

}  // namespace

std::string nameAsUtf8(std::string_view bytes) {
  // Bytes that are valid as UTF-8 are taken as such even if they would also form GBK pairs; GBK is
  // tried for the rest.
  return validUtf8(bytes) ? std::string(bytes) : gbkAsUtf8(bytes);
}

std::string gbkAsUtf8(std::string_view bytes) {
  std::string out;
  for (size_t at = 0; at < bytes.size();) {
    const unsigned lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++at;
      continue;
    }
    // A lead byte at the very end gets trail 0, which gbkPair refuses.
    const unsigned trail =
        at + 1 < bytes.size() ? static_cast<unsigned char>(bytes[at + 1]) : 0;
    const char32_t c = gbkPair(lead, trail);
    appendUtf8(out, c);
    // After a bad pair only the lead is skipped, so that the next byte is read afresh: 0x81
    // followed by "0" gives U+FFFD and then "0".
    at += c == REPLACEMENT ? 1 : 2;
  }
  return out;
}

void appendJsonString(std::string& out, std::string_view utf8) {
  // Not a limit on the text: longer strings pass through in pieces.
  char piece[256];
  JsonSink sink(out, piece, sizeof piece);
  putJsonString(sink, utf8);
  sink.handOver();
}

// A line with ratios also reads inputTable, so the table must still hold the cycle the line came
// from.
std::string traceLineJson(const TraceLine& line) {
  std::string out;
  char piece[512];
  JsonSink sink(out, piece, sizeof piece);
  putTraceLine(sink, line);
  sink.handOver();
  return out;
}

void appendJsonNumber(std::string& out, double value) {
  char piece[LEAST_PIECE];
  JsonSink sink(out, piece, sizeof piece);
  putJsonNumber(sink, value);
  sink.handOver();
}

// Runs the simulations as it writes, and so fills the global vectors too, if they are set.
std::string cycleDocument(const ExplainOptions& options) {
  std::string document;
  const std::unique_ptr<char[]> piece(new char[DOCUMENT_PIECE]);
  JsonSink sink(document, piece.get(), DOCUMENT_PIECE);
  putCycleDocument(sink, options, {});
  sink.handOver();
  return document;
}

void printCycleDocument(std::ostream& out, const ExplainOptions& options,
                        std::string_view firstKeys) {
  // On the heap: more than some platforms' stacks hold.
  const std::unique_ptr<char[]> piece(new char[DOCUMENT_PIECE]);
  JsonSink sink(out, piece.get(), DOCUMENT_PIECE);
  putCycleDocument(sink, options, firstKeys);
  sink.handOver();
  out.flush();
  // A stream that fails early does not stop the simulations; the failure is reported here, after
  // the last section has run and the stream is flushed.
  if (!out) throw StreamFailure{WRITE_FAILED};
}

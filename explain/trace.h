// The trace of a section: why each decision was made. Every dispatch, idle
// stretch and run of rounds of the section just run, in time order, each with
// the ready set at its start in the discipline's own order and the keys it
// chose by, worked out from the run log (with its trains) and the cycle's
// table. The plain round-robin stretches that the closed forms run at once
// stay one line, so a trace is as short at any magnitude. The lines are plain
// records, handed out one at a time; their text and the block that prints
// them are apart from them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class TraceKind { run, idle, rounds };

// What became of the process at the end of a dispatch.
enum class TraceOutcome { finish, requeue, sweep, demote, bottom, preempt };

// How a discipline shows its ready set: as a queue, as levels, or as
// candidates with the key it chooses by.
enum class ReadyForm { queue, levels, service, remaining, ratio, priority };

struct ReadyEntry {
  int32_t process;  // a slot: the position in the cycle's sorted table
  int32_t level;    // for levels, from 0 at the top
  int64_t value;    // the key; for the ratio, the waiting time
};

struct TraceLine {
  TraceKind kind = TraceKind::run;
  int64_t time = 0;
  int64_t until = 0;    // idle and rounds: where they end
  int32_t process = 0;  // run
  int64_t length = 0;   // run, and each dispatch of rounds
  TraceOutcome outcome = TraceOutcome::finish;
  int64_t remaining = 0;  // run: what the process has left after it
  int32_t level = 0;      // demote and bottom: the level it goes to, from 1
  int32_t by = 0;         // preempt: the process that runs next
  int64_t rounds = 0;
  ReadyForm form = ReadyForm::queue;
  int32_t levelCount = 1;         // levels: how many the discipline has
  std::vector<ReadyEntry> ready;  // run and rounds, in the discipline's order
};

// Calls `visit` with each line of the trace of the section of discipline
// `row` (a row of DISCIPLINES) that has just run with its trains kept, in
// order; the line handed over is reused for the next.
void walkTrace(int32_t row, const std::function<void(const TraceLine&)>& visit);

// The text of a line as the block prints it, without the line feed, in UTF-8
// or in GBK: names cut as the messages cut them.
std::string traceLineText(const TraceLine& line, bool utf8);

// The same text made through the catalog's message of the line, as a
// console with a writer of its own is given it; traceLineText is the same
// bytes, put together in place.
std::string traceMessageText(const TraceLine& line, bool utf8);

// The same walk with each line's text as traceLineText gives it, the names
// cut once for the whole walk; or, with `shownNames`, each slot's name as it
// gives it (a page that shows names its own way). With `labels`, before each
// visit they are the pieces of that line's text that label its ready set
// drawn as boxes: each level's name ("第1级"), or each candidate's key after
// its name ("3", "(3+6)/6=1.50"); none for a queue.
void walkTraceText(
    int32_t row, bool utf8,
    const std::function<void(const TraceLine&, std::string_view)>& visit,
    const std::vector<std::string>* shownNames = nullptr,
    std::vector<std::string_view>* labels = nullptr);

// The block after a section's other blocks: "调度过程：" and then its lines.
void printTrace(int32_t row);

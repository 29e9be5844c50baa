#include "explain/trace.h"

#include <algorithm>
#include <deque>
#include <string_view>

#include "core/characters.h"
#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "core/token_reader.h"
#include "explain/statistics.h"
#include "sched/disciplines.h"

namespace {

// The rules a discipline's ready set and outcomes follow, by its -d name.
enum class Rules { mlfq, sjf, fcfs, rr, frr, rrq, srtf, hrrn, prio, pprio };

struct RulesEntry {
  std::string_view name;
  Rules rules;
  ReadyForm form;
};

constexpr RulesEntry RULES[] = {
    {"mlfq", Rules::mlfq, ReadyForm::levels},
    {"sjf", Rules::sjf, ReadyForm::service},
    {"fcfs", Rules::fcfs, ReadyForm::queue},
    {"rr", Rules::rr, ReadyForm::queue},
    {"frr", Rules::frr, ReadyForm::queue},
    {"rrq", Rules::rrq, ReadyForm::queue},
    {"srtf", Rules::srtf, ReadyForm::remaining},
    {"hrrn", Rules::hrrn, ReadyForm::ratio},
    {"prio", Rules::prio, ReadyForm::priority},
    {"pprio", Rules::pprio, ReadyForm::priority},
};

// A run of plain dispatches, each going back with time left, over the same
// m processes in turn with nothing joining: the ready set of its first
// dispatch and what each of them had left then. Dispatch t runs the process
// at t mod m of that set from start + t q, and the set is turned by one each.
struct PlainStretch {
  bool open = false;
  int64_t start = 0;
  int64_t quantum = 0;
  int64_t steps = 0;
  TraceOutcome outcome = TraceOutcome::requeue;
  int32_t level = 0;
  std::vector<ReadyEntry> ready;
  std::vector<int64_t> left;
};

// The walk over one section's log: what the rules keep between dispatches,
// and the lines on their way out.
struct TraceWalk {
  Rules rules = Rules::fcfs;
  const std::function<void(const TraceLine&)>* visit = nullptr;
  TraceLine line;
  TraceLine stretchLine;  // the stretch's lines, while `line` waits
  int32_t levelCount = 1;
  int64_t quanta[MAX_LEVELS] = {};
  int64_t units[MAX_PROCESSES] = {};
  bool started[MAX_PROCESSES] = {};
  bool done[MAX_PROCESSES] = {};
  bool joined[MAX_PROCESSES] = {};
  int32_t nextJoin = 0;
  // The queue of rrq and frr (level 0), or the levels of mlfq, front first.
  std::deque<int32_t> levels[MAX_LEVELS];
  bool begun = false;
  int64_t clock = 0;  // where the last dispatch ended
  // A preempted dispatch waits for the one that preempts it.
  bool preemptHeld = false;
  TraceLine held;
  PlainStretch stretch;
};

int64_t serviceOf(int32_t slot) { return inputTable[slot].remaining; }
int64_t arrivalOf(int32_t slot) { return inputTable[slot].arrival; }

bool queued(Rules r) {
  return r == Rules::rrq || r == Rules::frr || r == Rules::mlfq;
}

void send(TraceWalk& w, const TraceLine& line) { (*w.visit)(line); }

// What the stretch holds as lines: one line for as many whole rounds as
// there are when they are at least three, and a line each for the rest.
void closeStretch(TraceWalk& w) {
  PlainStretch& p = w.stretch;
  if (!p.open) return;
  p.open = false;
  const int64_t m = static_cast<int64_t>(p.ready.size());
  const int64_t rounds = p.steps / m;
  int64_t first = 0;
  TraceLine& line = w.stretchLine;
  line.form = w.line.form;
  line.levelCount = w.line.levelCount;
  line.ready.clear();
  if (rounds >= 3) {
    line.kind = TraceKind::rounds;
    line.time = p.start;
    line.until = p.start + rounds * m * p.quantum;
    line.length = p.quantum;
    line.rounds = rounds;
    line.ready = p.ready;
    send(w, line);
    first = rounds * m;
  }
  for (int64_t t = first; t < p.steps; ++t) {
    const int64_t at = t % m;
    line.kind = TraceKind::run;
    line.time = p.start + t * p.quantum;
    line.ready.clear();
    for (int64_t j = 0; j < m; ++j) line.ready.push_back(p.ready[(at + j) % m]);
    line.process = p.ready[at].process;
    line.length = p.quantum;
    line.outcome = p.outcome;
    line.remaining = p.left[at] - (t / m + 1) * p.quantum;
    line.level = p.level;
    send(w, line);
  }
}

void releaseHeld(TraceWalk& w, int32_t next) {
  if (!w.preemptHeld) return;
  w.preemptHeld = false;
  w.held.by = next;
  send(w, w.held);
}

// `steps` plain dispatches from `start`, the first with the ready set
// `ready`, whose processes had `left`.
void addPlain(TraceWalk& w, int64_t start, int64_t quantum, int64_t steps,
              const std::vector<ReadyEntry>& ready,
              const std::vector<int64_t>& left, TraceOutcome outcome,
              int32_t level) {
  PlainStretch& p = w.stretch;
  const size_t m = ready.size();
  if (p.open && p.ready.size() == m && p.quantum == quantum &&
      p.level == level && p.start + p.steps * quantum == start &&
      p.ready[static_cast<size_t>(p.steps % static_cast<int64_t>(m))].process ==
          ready[0].process) {
    p.steps += steps;
    return;
  }
  closeStretch(w);
  p.open = true;
  p.start = start;
  p.quantum = quantum;
  p.steps = steps;
  p.outcome = outcome;
  p.level = level;
  p.ready = ready;
  p.left = left;
}

void idle(TraceWalk& w, int64_t from, int64_t to) {
  closeStretch(w);
  releaseHeld(w, 0);
  TraceLine& line = w.line;
  line.kind = TraceKind::idle;
  line.time = from;
  line.until = to;
  line.ready.clear();
  send(w, line);
}

void join(TraceWalk& w, int32_t slot) {
  w.levels[0].push_back(slot);
  w.joined[slot] = true;
  while (w.nextJoin < processCount && w.joined[w.nextJoin]) ++w.nextJoin;
}

// Everything that has arrived by `time` and not yet joined, in table order.
void admit(TraceWalk& w, int64_t time) {
  for (int32_t s = w.nextJoin; s < processCount && arrivalOf(s) <= time; ++s) {
    if (!w.joined[s]) join(w, s);
  }
}

bool levelsEmpty(const TraceWalk& w) {
  for (int32_t k = 0; k < w.levelCount; ++k) {
    if (!w.levels[k].empty()) return false;
  }
  return true;
}

// The level whose front `x` is once the queues are as the rules have them
// at `time`: a process that takes an empty processor joins first (the
// feedback round robin's jump queues it ahead of one arriving as the queue
// ran empty), and the arrivals of that moment join behind.
int32_t startQueued(TraceWalk& w, int64_t time, int32_t x) {
  if (levelsEmpty(w) && !w.joined[x]) join(w, x);
  admit(w, time);
  for (int32_t k = 0; k < w.levelCount; ++k) {
    std::deque<int32_t>& level = w.levels[k];
    if (level.empty()) continue;
    if (level.front() != x) {
      // Not what the rules say; the log is what ran.
      for (int32_t j = 0; j < w.levelCount; ++j) {
        auto at = std::find(w.levels[j].begin(), w.levels[j].end(), x);
        if (at != w.levels[j].end()) w.levels[j].erase(at);
      }
      level.push_front(x);
    }
    return k;
  }
  return 0;
}

// The ready set at `time` as the discipline orders it, `x` being the
// process about to run.
void readySet(TraceWalk& w, int64_t time, int32_t x,
              std::vector<ReadyEntry>& ready) {
  ready.clear();
  switch (w.rules) {
    case Rules::mlfq:
    case Rules::rrq:
    case Rules::frr:
      for (int32_t k = 0; k < w.levelCount; ++k) {
        for (int32_t s : w.levels[k]) ready.push_back({s, k, 0});
      }
      return;
    case Rules::rr: {
      size_t from = 0;
      for (int32_t s = 0; s < processCount && arrivalOf(s) <= time; ++s) {
        if (w.done[s]) continue;
        if (s == x) from = ready.size();
        ready.push_back({s, 0, 0});
      }
      std::rotate(ready.begin(), ready.begin() + static_cast<long>(from),
                  ready.end());
      return;
    }
    default:
      break;
  }
  const bool unstartedOnly = w.rules == Rules::fcfs || w.rules == Rules::sjf ||
                             w.rules == Rules::hrrn || w.rules == Rules::prio;
  for (int32_t s = 0; s < processCount && arrivalOf(s) <= time; ++s) {
    if (unstartedOnly ? w.started[s] : w.done[s]) continue;
    int64_t value = 0;
    switch (w.rules) {
      case Rules::sjf:
        value = serviceOf(s);
        break;
      case Rules::srtf:
        value = serviceOf(s) - w.units[s];
        break;
      case Rules::hrrn:
        value = time - arrivalOf(s);
        break;
      case Rules::prio:
      case Rules::pprio:
        value = inputTable[s].priority;
        break;
      default:
        break;
    }
    ready.push_back({s, 0, value});
  }
}

bool plainOutcome(TraceOutcome o) {
  return o == TraceOutcome::requeue || o == TraceOutcome::sweep ||
         o == TraceOutcome::bottom;
}

// One dispatch of `x` for `length` units from `time`.
void dispatch(TraceWalk& w, int64_t time, int32_t x, int64_t length) {
  if (!w.begun) {
    w.begun = true;
    w.clock = time;
  }
  if (time > w.clock) idle(w, w.clock, time);
  int32_t level = 0;
  if (queued(w.rules)) level = startQueued(w, time, x);
  TraceLine& line = w.line;
  readySet(w, time, x, line.ready);
  w.started[x] = true;
  w.units[x] += length;
  const int64_t left = std::max<int64_t>(0, serviceOf(x) - w.units[x]);
  TraceOutcome outcome = TraceOutcome::finish;
  int32_t toLevel = 0;
  if (left == 0) {
    w.done[x] = true;
    if (queued(w.rules)) w.levels[level].pop_front();
  } else {
    switch (w.rules) {
      case Rules::rrq:
        w.levels[0].pop_front();
        admit(w, time + length);
        w.levels[0].push_back(x);
        outcome = TraceOutcome::requeue;
        break;
      case Rules::frr:
        w.levels[0].pop_front();
        w.levels[0].push_back(x);
        outcome = TraceOutcome::requeue;
        break;
      case Rules::mlfq: {
        w.levels[level].pop_front();
        const int32_t to = std::min(level + 1, w.levelCount - 1);
        w.levels[to].push_back(x);
        outcome = to == level ? TraceOutcome::bottom : TraceOutcome::demote;
        toLevel = to + 1;
        break;
      }
      case Rules::rr:
        outcome = TraceOutcome::sweep;
        break;
      default:
        outcome = TraceOutcome::preempt;
        break;
    }
  }
  w.clock = time + length;
  if (plainOutcome(outcome)) {
    releaseHeld(w, x);
    std::vector<int64_t> lefts;
    for (const ReadyEntry& e : line.ready) {
      lefts.push_back(serviceOf(e.process) - w.units[e.process] +
                      (e.process == x ? length : 0));
    }
    addPlain(w, time, length, 1, line.ready, lefts, outcome, toLevel);
    return;
  }
  closeStretch(w);
  releaseHeld(w, x);
  line.kind = TraceKind::run;
  line.time = time;
  line.process = x;
  line.length = length;
  line.outcome = outcome;
  line.remaining = left;
  line.level = toLevel;
  if (outcome == TraceOutcome::preempt) {
    w.preemptHeld = true;
    w.held = line;
    return;
  }
  send(w, line);
}

// A stretch of the multilevel feedback queue's log: a lone process's run
// down the levels is logged as one, a dispatch a level.
void mlfqStretch(TraceWalk& w, int64_t time, int32_t x, int64_t length) {
  do {
    const int32_t level = startQueued(w, time, x);
    const int64_t q = w.quanta[level];
    const int64_t part = length > q ? q : length;
    dispatch(w, time, x, part);
    time += part;
    length -= part;
  } while (length > 0);
}

// The plain steps a closed form ran at once: one train a process of the
// queue (or of the sweep), front first, each of `quantum` units once every
// round of m of them, starting `quantum` apart. Returns the entry after them.
const LoggedRun* rotation(TraceWalk& w, const LoggedRun* at,
                          const LoggedRun* end) {
  const int64_t start = at->train.start;
  const int64_t q = at->train.length;
  const int64_t period = at->train.period;
  if (!w.begun) {
    w.begun = true;
    w.clock = start;
  }
  if (start > w.clock) idle(w, w.clock, start);
  const int32_t x = at->slot;
  int32_t level = 0;
  if (queued(w.rules)) level = startQueued(w, start, x);
  TraceLine& line = w.line;
  readySet(w, start, x, line.ready);
  const int64_t m = period / q;
  std::vector<int64_t> lefts;
  for (const ReadyEntry& e : line.ready) {
    lefts.push_back(serviceOf(e.process) - w.units[e.process]);
  }
  int64_t steps = 0;
  int64_t j = 0;
  for (; at != end && j < m && at->train.period == period &&
         at->train.length == q && at->train.start == start + j * q;
       ++at, ++j) {
    w.units[at->slot] += q * at->train.count;
    w.started[at->slot] = true;
    steps += at->train.count;
  }
  if (queued(w.rules)) {
    std::deque<int32_t>& queue = w.levels[level];
    const int64_t turn = steps % static_cast<int64_t>(queue.size());
    std::rotate(queue.begin(), queue.begin() + static_cast<long>(turn),
                queue.end());
  }
  w.clock = start + steps * q;
  TraceOutcome outcome = TraceOutcome::requeue;
  int32_t toLevel = 0;
  if (w.rules == Rules::rr) outcome = TraceOutcome::sweep;
  if (w.rules == Rules::mlfq) {
    outcome = TraceOutcome::bottom;
    toLevel = level + 1;
  }
  addPlain(w, start, q, steps, line.ready, lefts, outcome, toLevel);
  return at;
}

}  // namespace

void walkTrace(int32_t row,
               const std::function<void(const TraceLine&)>& visit) {
  TraceWalk w;
  for (const RulesEntry& r : RULES) {
    if (r.name == DISCIPLINES[row].name) {
      w.rules = r.rules;
      w.line.form = r.form;
    }
  }
  w.visit = &visit;
  if (w.rules == Rules::mlfq) {
    w.levelCount = schedParameters.levelCount;
    for (int32_t k = 0; k < w.levelCount; ++k) {
      w.quanta[k] = schedParameters.levels[k];
    }
  }
  w.line.levelCount = w.levelCount;
  const bool merges = w.rules == Rules::srtf || w.rules == Rules::pprio;
  const LoggedRun* at = runLogEntries.begin;
  const LoggedRun* const end = runLogEntries.end;
  while (at != end) {
    if (at->train.period > 0) {
      at = rotation(w, at, end);
      continue;
    }
    const int64_t start = at->train.start;
    int64_t length = at->train.length;
    const int32_t slot = at->slot;
    ++at;
    // A preemptive discipline logs a dispatch in pieces, one up to each
    // arrival that left it running.
    while (merges && length > 0 && at != end && at->train.period == 0 &&
           at->slot == slot && at->train.start == start + length &&
           at->train.length > 0) {
      length += at->train.length;
      ++at;
    }
    if (w.rules == Rules::mlfq) {
      mlfqStretch(w, start, slot, length);
    } else {
      dispatch(w, start, slot, length);
    }
  }
  closeStretch(w);
  releaseHeld(w, 0);
}

namespace {

// The pieces of a line; `figures` holds the ratios' figures they point into.
void lineParts(const TraceLine& line, std::vector<LinePart>& parts,
               std::vector<std::string>& figures) {
  parts.clear();
  figures.clear();
  figures.reserve(line.ready.size());
  auto name = [](int32_t slot) { return shown(inputTable[slot].name.view()); };
  parts.push_back(LinePart(TRACE_AT));
  parts.push_back(LinePart(line.time));
  if (line.kind != TraceKind::run) {
    parts.push_back(LinePart(TRACE_UNTIL));
    parts.push_back(LinePart(line.until));
  }
  parts.push_back(LinePart(TRACE_COLON));
  if (line.kind == TraceKind::idle) {
    parts.push_back(LinePart(TRACE_IDLE));
    return;
  }
  switch (line.form) {
    case ReadyForm::queue:
      parts.push_back(LinePart(TRACE_QUEUE));
      for (const ReadyEntry& e : line.ready) {
        parts.push_back(LinePart(" "));
        parts.push_back(name(e.process));
      }
      break;
    case ReadyForm::levels:
      for (size_t i = 0; i < line.ready.size(); ++i) {
        const ReadyEntry& e = line.ready[i];
        if (i == 0 || line.ready[i - 1].level != e.level) {
          if (i != 0) parts.push_back(LinePart(TRACE_COMMA));
          parts.push_back(LinePart(TRACE_LEVEL_AT));
          parts.push_back(LinePart(e.level + 1));
          parts.push_back(LinePart(TRACE_LEVEL));
        }
        parts.push_back(LinePart(" "));
        parts.push_back(name(e.process));
      }
      break;
    default: {
      const TextId label = line.form == ReadyForm::service ? TRACE_BY_SERVICE
                           : line.form == ReadyForm::remaining
                               ? TRACE_BY_REMAINING
                           : line.form == ReadyForm::ratio ? TRACE_BY_RATIO
                                                           : TRACE_BY_PRIORITY;
      parts.push_back(LinePart(label));
      for (size_t i = 0; i < line.ready.size(); ++i) {
        const ReadyEntry& e = line.ready[i];
        if (i != 0) parts.push_back(LinePart(TRACE_COMMA));
        parts.push_back(name(e.process));
        if (line.form != ReadyForm::ratio) {
          parts.push_back(LinePart(" "));
          parts.push_back(LinePart(e.value));
          continue;
        }
        const int64_t service = inputTable[e.process].remaining;
        parts.push_back(LinePart(" ("));
        parts.push_back(LinePart(e.value));
        parts.push_back(LinePart("+"));
        parts.push_back(LinePart(service));
        parts.push_back(LinePart(")/"));
        parts.push_back(LinePart(service));
        if (service != 0) {
          figures.push_back("=" +
                            twoDecimals(static_cast<double>(e.value + service) /
                                        static_cast<double>(service)));
          parts.push_back(LinePart(figures.back()));
        }
      }
      break;
    }
  }
  parts.push_back(LinePart(TRACE_SEMICOLON));
  if (line.kind == TraceKind::rounds) {
    parts.push_back(LinePart(TRACE_ROUNDS));
    parts.push_back(LinePart(line.length));
    parts.push_back(LinePart(TRACE_ROUNDS_COUNT));
    parts.push_back(LinePart(line.rounds));
    parts.push_back(LinePart(TRACE_ROUNDS_TAIL));
    return;
  }
  parts.push_back(name(line.process));
  parts.push_back(LinePart(TRACE_RUNS));
  parts.push_back(LinePart(line.length));
  parts.push_back(LinePart(TRACE_COMMA));
  if (line.outcome == TraceOutcome::finish) {
    parts.push_back(LinePart(HEADING_FINISH));
    return;
  }
  parts.push_back(LinePart(TRACE_REMAINING));
  parts.push_back(LinePart(line.remaining));
  switch (line.outcome) {
    case TraceOutcome::requeue:
      parts.push_back(LinePart(TRACE_REQUEUED));
      break;
    case TraceOutcome::demote:
      parts.push_back(LinePart(TRACE_DEMOTED));
      parts.push_back(LinePart(line.level));
      parts.push_back(LinePart(TRACE_LEVEL));
      break;
    case TraceOutcome::bottom:
      parts.push_back(LinePart(TRACE_BOTTOM));
      parts.push_back(LinePart(line.level));
      parts.push_back(LinePart(TRACE_BOTTOM_TAIL));
      break;
    case TraceOutcome::preempt:
      parts.push_back(LinePart(TRACE_PREEMPTED));
      parts.push_back(name(line.by));
      parts.push_back(LinePart(TRACE_PREEMPTED_TAIL));
      break;
    default:
      break;
  }
}

}  // namespace

std::string traceLineText(const TraceLine& line, bool utf8) {
  std::vector<LinePart> parts;
  std::vector<std::string> figures;
  lineParts(line, parts, figures);
  std::string text;
  for (const LinePart& part : parts) {
    switch (part.kind) {
      case LinePart::Kind::text:
        text += utf8 ? FIXED_TEXTS[part.text].utf8 : FIXED_TEXTS[part.text].gbk;
        break;
      case LinePart::Kind::shown:
        text += part.bytes.substr(
            0, cutLength(part.bytes, SHOWN_TOKEN_BYTES, utf8));
        if (part.bytes.size() > SHOWN_TOKEN_BYTES) {
          text += utf8 ? FIXED_TEXTS[ELLIPSIS].utf8 : FIXED_TEXTS[ELLIPSIS].gbk;
        }
        break;
      case LinePart::Kind::number:
        text += std::to_string(part.number);
        break;
      default:
        text += part.bytes;
        break;
    }
  }
  return text;
}

void printTrace(int32_t row) {
  printHeader(TRACE_HEADER);
  std::vector<LinePart> parts;
  std::vector<std::string> figures;
  walkTrace(row, [&](const TraceLine& line) {
    lineParts(line, parts, figures);
    printLineParts(parts);
  });
}

#include "explain/trace.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <string_view>
#include <utility>

#include "core/characters.h"
#include "core/fixed_texts.h"
#include "core/hundredths.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/run_log.h"
#include "core/token_reader.h"
#include "sched/disciplines.h"

namespace {

// A response ratio, (waited + service) / service, as the trace prints it;
// service above 0.
std::string ratioText(int64_t waited, int64_t service) {
  return hundredthsText(hundredthsOf(static_cast<uint64_t>(waited + service),
                                     static_cast<uint64_t>(service)));
}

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

// A first-in first-out queue of slots, front first in one array, so that
// reading it whole for every line is a plain loop.
struct SlotQueue {
  std::vector<int32_t> items;
  size_t head = 0;  // items before it have left

  bool empty() const { return head == items.size(); }
  size_t size() const { return items.size() - head; }
  int32_t front() const { return items[head]; }
  const int32_t* begin() const { return items.data() + head; }
  const int32_t* end() const { return items.data() + items.size(); }
  void push_back(int32_t slot) {
    // What has left is let go of once it is most of the array, so that a
    // queue that never runs empty stays as small as it is long.
    if (head > 0 && (head == items.size() || (head > 256 && head > size()))) {
      items.erase(items.begin(), items.begin() + static_cast<long>(head));
      head = 0;
    }
    items.push_back(slot);
  }
  void pop_front() { ++head; }
  // Only where the log and the rules disagree.
  void push_front(int32_t slot) {
    items.insert(items.begin() + static_cast<long>(head), slot);
  }
  void remove(int32_t slot) {
    auto at =
        std::find(items.begin() + static_cast<long>(head), items.end(), slot);
    if (at != items.end()) items.erase(at);
  }
  // The front `turn` to the back, in their order.
  void rotate(size_t turn) {
    std::rotate(items.begin() + static_cast<long>(head),
                items.begin() + static_cast<long>(head + turn), items.end());
  }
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
  // The unfinished processes in table order, linked, so that the sweep's
  // ready set costs what it holds and not a walk over the finished.
  int32_t liveHead = 0;
  int32_t liveNext[MAX_PROCESSES] = {};
  int32_t livePrev[MAX_PROCESSES] = {};
  int32_t arrived = 0;   // the processes arrived by the clock
  int32_t finished = 0;  // and those of them finished
  bool joined[MAX_PROCESSES] = {};
  int32_t nextJoin = 0;
  // The queue of rrq and frr (level 0), or the levels of mlfq, front first.
  SlotQueue levels[MAX_LEVELS];
  bool begun = false;
  int64_t clock = 0;  // where the last dispatch ended
  // A preempted dispatch waits for the one that preempts it.
  bool preemptHeld = false;
  TraceLine held;
  PlainStretch stretch;
  std::vector<int64_t> lefts;  // what each ready process has left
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
    // The set turned by one for each dispatch before.
    line.ready.assign(p.ready.begin() + at, p.ready.end());
    line.ready.insert(line.ready.end(), p.ready.begin(), p.ready.begin() + at);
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
    SlotQueue& level = w.levels[k];
    if (level.empty()) continue;
    if (level.front() != x) {
      // Not what the rules say; the log is what ran.
      for (int32_t j = 0; j < w.levelCount; ++j) w.levels[j].remove(x);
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
      // From x on, then from the table's start up to it.
      for (int32_t s = x; s < processCount && arrivalOf(s) <= time;
           s = w.liveNext[s]) {
        ready.push_back({s, 0, 0});
      }
      for (int32_t s = w.liveHead; s < x; s = w.liveNext[s]) {
        ready.push_back({s, 0, 0});
      }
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

void finish(TraceWalk& w, int32_t x) {
  w.done[x] = true;
  ++w.finished;
  const int32_t next = w.liveNext[x];
  const int32_t prev = w.livePrev[x];
  if (prev < 0) {
    w.liveHead = next;
  } else {
    w.liveNext[prev] = next;
  }
  if (next < processCount) w.livePrev[next] = prev;
}

bool plainOutcome(TraceOutcome o) {
  return o == TraceOutcome::requeue || o == TraceOutcome::sweep ||
         o == TraceOutcome::bottom;
}

// Whether a slice of the sweep at `time` only carries the stretch of
// plain dispatches on: x is the one the stretch turns to next, it does not
// finish, and no process came or went, which (a finish having closed the
// stretch) is when as many are ready as the stretch holds. The stretch
// would then take it without looking at its ready set, so it is not made.
bool sweepGoesOn(TraceWalk& w, int64_t time, int32_t x, int64_t length) {
  const PlainStretch& p = w.stretch;
  if (!p.open || time != w.clock || p.quantum != length ||
      p.start + p.steps * p.quantum != time ||
      serviceOf(x) - w.units[x] <= length) {
    return false;
  }
  while (w.arrived < processCount && arrivalOf(w.arrived) <= time) ++w.arrived;
  const size_t m = p.ready.size();
  return static_cast<size_t>(w.arrived - w.finished) == m &&
         p.ready[static_cast<size_t>(p.steps % static_cast<int64_t>(m))]
                 .process == x;
}

// One dispatch of `x` for `length` units from `time`.
void dispatch(TraceWalk& w, int64_t time, int32_t x, int64_t length) {
  if (!w.begun) {
    w.begun = true;
    w.clock = time;
  }
  if (w.rules == Rules::rr && sweepGoesOn(w, time, x, length)) {
    w.started[x] = true;
    w.units[x] += length;
    w.clock = time + length;
    ++w.stretch.steps;
    return;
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
    finish(w, x);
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
    std::vector<int64_t>& lefts = w.lefts;
    lefts.clear();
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
  std::vector<int64_t>& lefts = w.lefts;
  lefts.clear();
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
    SlotQueue& queue = w.levels[level];
    queue.rotate(
        static_cast<size_t>(steps % static_cast<int64_t>(queue.size())));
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
  for (int32_t s = 0; s < processCount; ++s) {
    w.liveNext[s] = s + 1;
    w.livePrev[s] = s - 1;
  }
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

// A line of the trace as one message: its text, the parts of its slots, and
// what those point into, each kept from line to line.
struct TraceText {
  TextId text = TRACE_IDLE;
  std::vector<LinePart> slots;
  LinePart ready = LinePart("");  // the slot of the ready set
  std::vector<LinePart> readySlot;
  std::vector<LinePart> entries;  // the ready processes, as the set shows them
  std::vector<LinePart> levelSlots;  // two for each level: its number, its run
  std::vector<LinePart> levels;      // the levels, with commas between
  std::vector<std::string> figures;  // the ratios' figures
};

LinePart nameOf(int32_t slot) { return shown(inputTable[slot].name.view()); }

// The ready set of `line` as the slot of its message. Every part it points
// into is made with room for all, so none moves once pointed at.
void readyParts(const TraceLine& line, TraceText& t) {
  t.entries.clear();
  t.levelSlots.clear();
  t.levels.clear();
  t.readySlot.clear();
  t.figures.clear();
  t.entries.reserve(10 * line.ready.size() + 1);
  t.levelSlots.reserve(2 * line.ready.size() + 2);
  t.levels.reserve(2 * line.ready.size() + 2);
  t.figures.reserve(line.ready.size());
  t.readySlot.reserve(1);
  const auto run = [](const std::vector<LinePart>& parts, size_t from) {
    return partsRun(parts.data() + from, parts.data() + parts.size());
  };
  switch (line.form) {
    case ReadyForm::queue:
      for (const ReadyEntry& e : line.ready) {
        t.entries.push_back(LinePart(" "));
        t.entries.push_back(nameOf(e.process));
      }
      t.readySlot.push_back(run(t.entries, 0));
      t.ready =
          withSlots(TRACE_QUEUE, t.readySlot.data(), t.readySlot.data() + 1);
      return;
    case ReadyForm::levels: {
      // Each level's names are a run of the entries; a level is closed when
      // the next begins.
      size_t from = 0;
      for (size_t i = 0; i <= line.ready.size(); ++i) {
        const bool ends =
            i == line.ready.size() ||
            (i > 0 && line.ready[i - 1].level != line.ready[i].level);
        if (i > 0 && ends) {
          if (!t.levels.empty()) t.levels.push_back(LinePart(TRACE_COMMA));
          const size_t at = t.levelSlots.size();
          t.levelSlots.push_back(LinePart(line.ready[i - 1].level + 1));
          t.levelSlots.push_back(partsRun(t.entries.data() + from,
                                          t.entries.data() + t.entries.size()));
          t.levels.push_back(withSlots(TRACE_LEVEL, t.levelSlots.data() + at,
                                       t.levelSlots.data() + at + 2));
          from = t.entries.size();
        }
        if (i == line.ready.size()) break;
        t.entries.push_back(LinePart(" "));
        t.entries.push_back(nameOf(line.ready[i].process));
      }
      t.ready = run(t.levels, 0);
      return;
    }
    default:
      break;
  }
  const TextId label = line.form == ReadyForm::service     ? TRACE_BY_SERVICE
                       : line.form == ReadyForm::remaining ? TRACE_BY_REMAINING
                       : line.form == ReadyForm::ratio     ? TRACE_BY_RATIO
                                                           : TRACE_BY_PRIORITY;
  for (size_t i = 0; i < line.ready.size(); ++i) {
    const ReadyEntry& e = line.ready[i];
    if (i != 0) t.entries.push_back(LinePart(TRACE_COMMA));
    t.entries.push_back(nameOf(e.process));
    if (line.form != ReadyForm::ratio) {
      t.entries.push_back(LinePart(" "));
      t.entries.push_back(LinePart(e.value));
      continue;
    }
    const int64_t service = inputTable[e.process].remaining;
    t.entries.push_back(LinePart(" ("));
    t.entries.push_back(LinePart(e.value));
    t.entries.push_back(LinePart("+"));
    t.entries.push_back(LinePart(service));
    t.entries.push_back(LinePart(")/"));
    t.entries.push_back(LinePart(service));
    if (service != 0) {
      t.figures.push_back("=" + ratioText(e.value, service));
      t.entries.push_back(LinePart(t.figures.back()));
    }
  }
  t.readySlot.push_back(run(t.entries, 0));
  t.ready = withSlots(label, t.readySlot.data(), t.readySlot.data() + 1);
}

// What fills a slot of a line's message.
enum class Filler {
  time,
  until,
  ready,
  process,
  length,
  remaining,
  rounds,
  level,
  by
};

// A line's message and what fills each of its slots, from %0 on: the one
// place that says so, for the message's parts and for its bytes put together
// in place alike.
struct LineMessage {
  TextId text;
  int count;
  Filler slots[6];
};

constexpr LineMessage IDLE_LINE = {
    TRACE_IDLE, 2, {Filler::time, Filler::until}};
constexpr LineMessage ROUNDS_LINE = {
    TRACE_ROUNDS,
    5,
    {Filler::time, Filler::until, Filler::ready, Filler::length,
     Filler::rounds}};
// A dispatch's line, by what became of the process (in the order of
// TraceOutcome).
constexpr LineMessage RUN_LINES[] = {
    {TRACE_FINISHED,
     4,
     {Filler::time, Filler::ready, Filler::process, Filler::length}},
    {TRACE_REQUEUED,
     5,
     {Filler::time, Filler::ready, Filler::process, Filler::length,
      Filler::remaining}},
    {TRACE_LEFT,  // a sweep
     5,
     {Filler::time, Filler::ready, Filler::process, Filler::length,
      Filler::remaining}},
    {TRACE_DEMOTED,
     6,
     {Filler::time, Filler::ready, Filler::process, Filler::length,
      Filler::remaining, Filler::level}},
    {TRACE_BOTTOM,
     6,
     {Filler::time, Filler::ready, Filler::process, Filler::length,
      Filler::remaining, Filler::level}},
    {TRACE_PREEMPTED,
     6,
     {Filler::time, Filler::ready, Filler::process, Filler::length,
      Filler::remaining, Filler::by}},
};
static_assert(std::size(RUN_LINES) ==
                  static_cast<size_t>(TraceOutcome::preempt) + 1,
              "a line for each outcome");

const LineMessage& messageOf(const TraceLine& line) {
  if (line.kind == TraceKind::run) {
    return RUN_LINES[static_cast<size_t>(line.outcome)];
  }
  return line.kind == TraceKind::idle ? IDLE_LINE : ROUNDS_LINE;
}

// The part of a slot; the ready set's is made first (readyParts).
LinePart slotPart(const TraceLine& line, Filler filler, const TraceText& t) {
  switch (filler) {
    case Filler::time:
      return LinePart(line.time);
    case Filler::until:
      return LinePart(line.until);
    case Filler::ready:
      return t.ready;
    case Filler::process:
      return nameOf(line.process);
    case Filler::length:
      return LinePart(line.length);
    case Filler::remaining:
      return LinePart(line.remaining);
    case Filler::rounds:
      return LinePart(line.rounds);
    case Filler::level:
      return LinePart(line.level);
    case Filler::by:
      return nameOf(line.by);
  }
  return LinePart("");
}

// The message of a line, and the parts of its slots.
void lineParts(const TraceLine& line, TraceText& t) {
  const LineMessage& m = messageOf(line);
  t.text = m.text;
  t.slots.clear();
  if (line.kind != TraceKind::idle) readyParts(line, t);
  for (int k = 0; k < m.count; ++k) {
    t.slots.push_back(slotPart(line, m.slots[k], t));
  }
}

LinePart message(const TraceText& t) {
  return withSlots(t.text, t.slots.data(), t.slots.data() + t.slots.size());
}

// A short piece of a line, copied in one move of a fixed size: a shown name
// or a literal of a message. A piece too long for its room keeps only its
// size and is put from its whole text.
struct Piece {
  static constexpr size_t ROOM = 48;
  char bytes[ROOM];
  size_t size;
};

void setPiece(Piece& piece, std::string_view bytes) {
  std::memset(piece.bytes, 0, Piece::ROOM);
  piece.size = bytes.size();
  if (piece.size <= Piece::ROOM) {
    std::memcpy(piece.bytes, bytes.data(), piece.size);
  }
}

// A message of the catalog in the stream's encoding, cut at its slots: the
// literal before each slot and the slot's number, then the last literal.
struct MessageCut {
  std::vector<std::string> literals;
  std::vector<Piece> pieces;
  std::vector<int> slots;
};

void cutMessage(MessageCut& cut, std::string_view text) {
  cut = MessageCut();
  std::string literal;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '0' &&
        text[i + 1] <= '9') {
      cut.literals.push_back(literal);
      cut.slots.push_back(text[i + 1] - '0');
      literal.clear();
      ++i;
      continue;
    }
    literal.push_back(text[i]);
  }
  cut.literals.push_back(literal);
  for (const std::string& l : cut.literals) {
    cut.pieces.emplace_back();
    setPiece(cut.pieces.back(), l);
  }
}

// The messages the lines are made of.
constexpr TextId LINE_TEXTS[] = {
    TRACE_IDLE,     TRACE_ROUNDS,      TRACE_FINISHED,   TRACE_LEFT,
    TRACE_REQUEUED, TRACE_DEMOTED,     TRACE_BOTTOM,     TRACE_PREEMPTED,
    TRACE_QUEUE,    TRACE_LEVEL,       TRACE_BY_SERVICE, TRACE_BY_REMAINING,
    TRACE_BY_RATIO, TRACE_BY_PRIORITY, TRACE_COMMA};

// Where a line's bytes are put together, in the stream's encoding, with the
// messages filled as withSlots fills them: the names shown once a walk, the
// messages cut once, and every piece copied in a move of a fixed size into
// room made once a line.
struct LineOut {
  bool utf8 = false;
  std::vector<std::string> names;  // by slot
  std::vector<Piece> namePieces;
  std::vector<Piece> spacedPieces;  // the same after a blank
  size_t longestName = 0;           // with its blank
  MessageCut cuts[FIXED_TEXT_COUNT];
  std::string bytes;      // room for the line, unless it is the report's
  bool inReport = false;  // put together where the report keeps its lines
  char* base = nullptr;   // the room, of which `size` bytes are written
  size_t size = 0;
  // Where putLine<true> notes the line's box labels: each level's name, or
  // each candidate's key, as [from, to) of the line's bytes.
  std::vector<std::pair<size_t, size_t>>* labels = nullptr;

  void put(std::string_view piece) {
    std::memcpy(&base[size], piece.data(), piece.size());
    size += piece.size();
  }
  // The room always has a piece's room to spare past what is put.
  void put(const Piece& piece, std::string_view whole) {
    if (piece.size > Piece::ROOM) {
      put(whole);
      return;
    }
    std::memcpy(&base[size], piece.bytes, Piece::ROOM);
    size += piece.size;
  }
  void name(int32_t slot) {
    put(namePieces[static_cast<size_t>(slot)],
        names[static_cast<size_t>(slot)]);
  }
  void number(int64_t value) {
    size = static_cast<size_t>(writeNumber(&base[size], value) - base);
  }
  // The names of ready[from, to), each after a blank: the bulk of most lines.
  void spacedNames(const std::vector<ReadyEntry>& ready, size_t from,
                   size_t to) {
    if (longestName > Piece::ROOM) {
      for (size_t i = from; i < to; ++i) {
        put(" ");
        name(ready[i].process);
      }
      return;
    }
    char* at = &base[size];
    const Piece* const pieces = spacedPieces.data();
    const ReadyEntry* const entries = ready.data();
    for (size_t i = from; i < to; ++i) {
      const Piece& piece = pieces[entries[i].process];
      std::memcpy(at, piece.bytes, Piece::ROOM);
      at += piece.size;
    }
    size = static_cast<size_t>(at - base);
  }
  // Message `id` with each of its slots filled by `fill`.
  template <typename Fill>
  void message(TextId id, Fill fill) {
    const MessageCut& cut = cuts[id];
    // The count in a local: as far as the compiler knows, a slot's filling
    // could change it.
    for (size_t i = 0, count = cut.slots.size(); i < count; ++i) {
      put(cut.pieces[i], cut.literals[i]);
      fill(cut.slots[i]);
    }
    put(cut.pieces.back(), cut.literals.back());
  }
  // Room for any line of `entries` ready processes: a name at most the
  // longest, an entry's figures at most four numbers and a ratio.
  void start(size_t entries) {
    const size_t most =
        1024 + (entries + 2) * (longestName + Piece::ROOM + 160);
    if (inReport) {
      // With room for the line feed after it.
      base = reportLineRoom(most + 1);
    } else {
      if (bytes.size() < most) bytes.resize(most);
      base = &bytes[0];
    }
    size = 0;
  }
  std::string_view view() const { return std::string_view(base, size); }
};

// Each slot's name as `shownNames` gives it, or else as the messages show a
// token: cut on a character of the stream's encoding, with the ellipsis.
void prepareNames(LineOut& out, bool utf8,
                  const std::vector<std::string>* shownNames = nullptr) {
  out.utf8 = utf8;
  for (TextId id : LINE_TEXTS) {
    cutMessage(out.cuts[id], utf8 ? FIXED_TEXTS[id].utf8 : FIXED_TEXTS[id].gbk);
  }
  out.longestName = 0;
  out.names.resize(static_cast<size_t>(processCount));
  out.namePieces.resize(static_cast<size_t>(processCount));
  out.spacedPieces.resize(static_cast<size_t>(processCount));
  for (int32_t s = 0; s < processCount; ++s) {
    std::string& shownName = out.names[static_cast<size_t>(s)];
    if (shownNames != nullptr) {
      shownName = (*shownNames)[static_cast<size_t>(s)];
    } else {
      shownName = partText(nameOf(s), utf8);
    }
    out.longestName = std::max(out.longestName, shownName.size() + 1);
    setPiece(out.namePieces[static_cast<size_t>(s)], shownName);
    setPiece(out.spacedPieces[static_cast<size_t>(s)], " " + shownName);
  }
}

// With LABELED, also where the line's box labels are (out.labels); the
// console's lines are written without a look at them. Not inlined: inlined
// into the one loop that fills a line's slots, it would cost each line more
// than its call does.
template <bool LABELED>
[[gnu::noinline]] void putReady(const TraceLine& line, LineOut& out) {
  switch (line.form) {
    case ReadyForm::queue:
      out.message(TRACE_QUEUE, [&](int) {
        out.spacedNames(line.ready, 0, line.ready.size());
      });
      return;
    case ReadyForm::levels:
      // Each level's run of entries, a message each, commas between.
      for (size_t i = 0, end; i < line.ready.size(); i = end) {
        const int32_t level = line.ready[i].level;
        for (end = i; end < line.ready.size() && line.ready[end].level == level;
             ++end) {
        }
        if (i != 0) out.message(TRACE_COMMA, [](int) {});
        // The level's name is what its message writes before its queue.
        const size_t from = out.size;
        out.message(TRACE_LEVEL, [&](int slot) {
          if (slot == 0) {
            out.number(level + 1);
          } else {
            if constexpr (LABELED) out.labels->emplace_back(from, out.size);
            out.spacedNames(line.ready, i, end);
          }
        });
      }
      return;
    default:
      break;
  }
  const TextId label = line.form == ReadyForm::service     ? TRACE_BY_SERVICE
                       : line.form == ReadyForm::remaining ? TRACE_BY_REMAINING
                       : line.form == ReadyForm::ratio     ? TRACE_BY_RATIO
                                                           : TRACE_BY_PRIORITY;
  out.message(label, [&](int) {
    for (size_t i = 0; i < line.ready.size(); ++i) {
      const ReadyEntry& e = line.ready[i];
      if (i != 0) out.message(TRACE_COMMA, [](int) {});
      out.name(e.process);
      if (line.form != ReadyForm::ratio) {
        out.put(" ");
        if constexpr (LABELED) out.labels->emplace_back(out.size, 0);
        out.number(e.value);
        if constexpr (LABELED) out.labels->back().second = out.size;
        continue;
      }
      const int64_t service = inputTable[e.process].remaining;
      out.put(" (");
      // The key opens with its parenthesis.
      if constexpr (LABELED) out.labels->emplace_back(out.size - 1, 0);
      out.number(e.value);
      out.put("+");
      out.number(service);
      out.put(")/");
      out.number(service);
      if (service != 0) {
        out.put("=" + ratioText(e.value, service));
      }
      if constexpr (LABELED) out.labels->back().second = out.size;
    }
  });
}

// A slot of a line as the block writes it.
template <bool LABELED>
void putSlot(const TraceLine& line, Filler filler, LineOut& out) {
  switch (filler) {
    case Filler::time:
      out.number(line.time);
      return;
    case Filler::until:
      out.number(line.until);
      return;
    case Filler::ready:
      putReady<LABELED>(line, out);
      return;
    case Filler::process:
      out.name(line.process);
      return;
    case Filler::length:
      out.number(line.length);
      return;
    case Filler::remaining:
      out.number(line.remaining);
      return;
    case Filler::rounds:
      out.number(line.rounds);
      return;
    case Filler::level:
      out.number(line.level);
      return;
    case Filler::by:
      out.name(line.by);
      return;
  }
}

// A line as the block writes it, without its line feed: the same bytes as
// its message (lineParts) gives.
template <bool LABELED = false>
void putLine(const TraceLine& line, LineOut& out) {
  out.start(line.ready.size());
  const LineMessage& m = messageOf(line);
  out.message(m.text,
              [&](int slot) { putSlot<LABELED>(line, m.slots[slot], out); });
}

}  // namespace

std::string traceLineText(const TraceLine& line, bool utf8) {
  LineOut out;
  prepareNames(out, utf8);
  putLine(line, out);
  return std::string(out.view());
}

std::string traceMessageText(const TraceLine& line, bool utf8) {
  TraceText t;
  lineParts(line, t);
  return partText(message(t), utf8);
}

void walkTraceText(
    int32_t row, bool utf8,
    const std::function<void(const TraceLine&, std::string_view)>& visit,
    const std::vector<std::string>* shownNames,
    std::vector<std::string_view>* labels) {
  LineOut out;
  prepareNames(out, utf8, shownNames);
  std::vector<std::pair<size_t, size_t>> spans;
  if (labels != nullptr) out.labels = &spans;
  walkTrace(row, [&](const TraceLine& line) {
    if (labels == nullptr) {
      putLine(line, out);
    } else {
      spans.clear();
      putLine<true>(line, out);
      labels->clear();
      for (const auto& [from, to] : spans) {
        labels->push_back(out.view().substr(from, to - from));
      }
    }
    visit(line, out.view());
  });
}

void printTrace(int32_t row) {
  printHeader(TRACE_HEADER);
  // A console that takes its fixed texts through a writer of its own is
  // given each line as its message; anywhere else the line goes as its
  // bytes, put together where the report keeps its lines.
  if (!reportTextIsBytes()) {
    static TraceText t;
    walkTrace(row, [&](const TraceLine& line) {
      lineParts(line, t);
      printLine({message(t)});
    });
    return;
  }
  LineOut out;
  prepareNames(out, currentConsole().utf8Out);
  out.inReport = true;
  walkTrace(row, [&](const TraceLine& line) {
    putLine(line, out);
    out.base[out.size] = '\n';
    printLineInRoom(out.size + 1);
  });
}

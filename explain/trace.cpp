#include "explain/trace.h"

#include <algorithm>
#include <cstring>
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
      for (int32_t s = x; s < processCount && arrivalOf(s) <= time; ++s) {
        if (!w.done[s]) ready.push_back({s, 0, 0});
      }
      for (int32_t s = 0; s < x; ++s) {
        if (!w.done[s]) ready.push_back({s, 0, 0});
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

// Where a line is written: its bytes in the stream's encoding and, for a
// console that takes its fixed texts through a writer of its own, its
// pieces as well. Names come cut as the messages cut a token, once a walk.
// A short piece of a line, copied in one move of a fixed size: a shown name
// (the cut and the ellipsis) or one of the line's fixed texts.
struct Piece {
  static constexpr size_t ROOM = 48;
  char bytes[ROOM];
  size_t size;
};

// A piece too long for its room keeps only its size, and is put another way.
void setPiece(Piece& piece, std::string_view bytes) {
  std::memset(piece.bytes, 0, Piece::ROOM);
  piece.size = bytes.size();
  if (piece.size <= Piece::ROOM) {
    std::memcpy(piece.bytes, bytes.data(), piece.size);
  }
}

struct LineOut {
  bool utf8 = false;
  std::vector<std::string> names;  // by slot
  std::vector<Piece> namePieces;
  std::vector<Piece> spacedPieces;  // the same after a blank
  size_t longestName = 0;           // with its blank
  Piece texts[FIXED_TEXT_COUNT];
  std::string bytes;  // room for the line, of which `size` are written
  size_t size = 0;
  std::vector<LinePart>* parts = nullptr;
  std::deque<std::string> figures;  // what the pieces of ratios point into

  void put(std::string_view piece) {
    std::memcpy(&bytes[size], piece.data(), piece.size());
    size += piece.size();
  }
  // The line's room always has a piece's room to spare past what is put. A
  // name too long for a piece (one shown with escapes) is put from `full`.
  void put(const Piece& piece, std::string_view full = {}) {
    if (piece.size > Piece::ROOM) {
      put(full);
      return;
    }
    std::memcpy(&bytes[size], piece.bytes, Piece::ROOM);
    size += piece.size;
  }
  void text(TextId id) {
    put(texts[id]);
    if (parts != nullptr) parts->push_back(LinePart(id));
  }
  // A literal, whose size is known where it is put.
  template <size_t N>
  void ascii(const char (&piece)[N]) {
    std::memcpy(&bytes[size], piece, N - 1);
    size += N - 1;
    if (parts != nullptr) parts->push_back(LinePart(piece));
  }
  void name(int32_t slot) {
    const std::string& shownName = names[static_cast<size_t>(slot)];
    put(namePieces[static_cast<size_t>(slot)], shownName);
    if (parts != nullptr) {
      parts->push_back(LinePart(std::string_view(shownName)));
    }
  }
  // A blank and the name, as a queue lists it.
  void spacedName(int32_t slot) {
    const Piece& piece = spacedPieces[static_cast<size_t>(slot)];
    if (piece.size > Piece::ROOM) {
      put(" ");
      put(names[static_cast<size_t>(slot)]);
    } else {
      put(piece);
    }
    if (parts != nullptr) {
      parts->push_back(LinePart(" "));
      parts->push_back(
          LinePart(std::string_view(names[static_cast<size_t>(slot)])));
    }
  }
  // The names of ready[from, to), each after a blank: the bulk of most
  // lines, put with the room's end and the pieces in registers.
  void spacedNames(const std::vector<ReadyEntry>& ready, size_t from,
                   size_t to) {
    if (parts != nullptr || longestName > Piece::ROOM) {
      for (size_t i = from; i < to; ++i) spacedName(ready[i].process);
      return;
    }
    char* at = &bytes[size];
    const Piece* const pieces = spacedPieces.data();
    const ReadyEntry* const entries = ready.data();
    for (size_t i = from; i < to; ++i) {
      const Piece& piece = pieces[entries[i].process];
      std::memcpy(at, piece.bytes, Piece::ROOM);
      at += piece.size;
    }
    size = static_cast<size_t>(at - &bytes[0]);
  }
  void number(int64_t value) {
    size = static_cast<size_t>(writeNumber(&bytes[size], value) - &bytes[0]);
    if (parts != nullptr) parts->push_back(LinePart(value));
  }
  void figure(std::string value) {
    put(value);
    if (parts == nullptr) return;
    figures.push_back(std::move(value));
    parts->push_back(LinePart(std::string_view(figures.back())));
  }
  // Room for any line of `entries` ready processes: a name is at most the
  // cut and the ellipsis, an entry's figures at most four numbers and a ratio.
  void start(size_t entries) {
    const size_t most = 512 + (entries + 2) * (longestName + Piece::ROOM + 160);
    if (bytes.size() < most) bytes.resize(most);
    size = 0;
    figures.clear();
    if (parts != nullptr) parts->clear();
  }
  std::string_view view() const { return std::string_view(bytes.data(), size); }
};

// Each slot's name as `shownNames` gives it, or else cut as the messages cut
// a token in the stream's encoding.
void prepareNames(LineOut& out, bool utf8,
                  const std::vector<std::string>* shownNames = nullptr) {
  out.utf8 = utf8;
  for (int id = 0; id < FIXED_TEXT_COUNT; ++id) {
    // Only the line's own texts are put, all of them short.
    setPiece(out.texts[id], utf8 ? FIXED_TEXTS[id].utf8 : FIXED_TEXTS[id].gbk);
  }
  out.longestName = 0;
  out.names.resize(static_cast<size_t>(processCount));
  out.namePieces.resize(static_cast<size_t>(processCount));
  out.spacedPieces.resize(static_cast<size_t>(processCount));
  for (int32_t s = 0; s < processCount; ++s) {
    const std::string_view name = inputTable[s].name.view();
    std::string& shownName = out.names[static_cast<size_t>(s)];
    if (shownNames != nullptr) {
      shownName = (*shownNames)[static_cast<size_t>(s)];
    } else {
      shownName.assign(
          name.substr(0, cutLength(name, SHOWN_TOKEN_BYTES, utf8)));
      if (name.size() > SHOWN_TOKEN_BYTES) {
        shownName +=
            utf8 ? FIXED_TEXTS[ELLIPSIS].utf8 : FIXED_TEXTS[ELLIPSIS].gbk;
      }
    }
    out.longestName = std::max(out.longestName, shownName.size() + 1);
    setPiece(out.namePieces[static_cast<size_t>(s)], shownName);
    setPiece(out.spacedPieces[static_cast<size_t>(s)], " " + shownName);
  }
}

void putReady(const TraceLine& line, LineOut& out) {
  switch (line.form) {
    case ReadyForm::queue:
      out.text(TRACE_QUEUE);
      out.spacedNames(line.ready, 0, line.ready.size());
      return;
    case ReadyForm::levels:
      // Each level's run of entries after its label.
      for (size_t i = 0, end; i < line.ready.size(); i = end) {
        const int32_t level = line.ready[i].level;
        for (end = i; end < line.ready.size() && line.ready[end].level == level;
             ++end) {
        }
        if (i != 0) out.text(TRACE_COMMA);
        out.text(TRACE_LEVEL_AT);
        out.number(level + 1);
        out.text(TRACE_LEVEL);
        out.spacedNames(line.ready, i, end);
      }
      return;
    default:
      break;
  }
  const TextId label = line.form == ReadyForm::service     ? TRACE_BY_SERVICE
                       : line.form == ReadyForm::remaining ? TRACE_BY_REMAINING
                       : line.form == ReadyForm::ratio     ? TRACE_BY_RATIO
                                                           : TRACE_BY_PRIORITY;
  out.text(label);
  for (size_t i = 0; i < line.ready.size(); ++i) {
    const ReadyEntry& e = line.ready[i];
    if (i != 0) out.text(TRACE_COMMA);
    out.name(e.process);
    if (line.form != ReadyForm::ratio) {
      out.ascii(" ");
      out.number(e.value);
      continue;
    }
    const int64_t service = inputTable[e.process].remaining;
    out.ascii(" (");
    out.number(e.value);
    out.ascii("+");
    out.number(service);
    out.ascii(")/");
    out.number(service);
    if (service != 0) {
      out.figure("=" + twoDecimals(static_cast<double>(e.value + service) /
                                   static_cast<double>(service)));
    }
  }
}

// A line as the block writes it, without its line feed.
void putLine(const TraceLine& line, LineOut& out) {
  out.start(line.ready.size());
  out.text(TRACE_AT);
  out.number(line.time);
  if (line.kind != TraceKind::run) {
    out.text(TRACE_UNTIL);
    out.number(line.until);
  }
  out.text(TRACE_COLON);
  if (line.kind == TraceKind::idle) {
    out.text(TRACE_IDLE);
    return;
  }
  putReady(line, out);
  out.text(TRACE_SEMICOLON);
  if (line.kind == TraceKind::rounds) {
    out.text(TRACE_ROUNDS);
    out.number(line.length);
    out.text(TRACE_ROUNDS_COUNT);
    out.number(line.rounds);
    out.text(TRACE_ROUNDS_TAIL);
    return;
  }
  out.name(line.process);
  out.text(TRACE_RUNS);
  out.number(line.length);
  out.text(TRACE_COMMA);
  if (line.outcome == TraceOutcome::finish) {
    out.text(HEADING_FINISH);
    return;
  }
  out.text(TRACE_REMAINING);
  out.number(line.remaining);
  switch (line.outcome) {
    case TraceOutcome::requeue:
      out.text(TRACE_REQUEUED);
      break;
    case TraceOutcome::demote:
      out.text(TRACE_DEMOTED);
      out.number(line.level);
      out.text(TRACE_LEVEL);
      break;
    case TraceOutcome::bottom:
      out.text(TRACE_BOTTOM);
      out.number(line.level);
      out.text(TRACE_BOTTOM_TAIL);
      break;
    case TraceOutcome::preempt:
      out.text(TRACE_PREEMPTED);
      out.name(line.by);
      out.text(TRACE_PREEMPTED_TAIL);
      break;
    default:
      break;
  }
}

}  // namespace

std::string traceLineText(const TraceLine& line, bool utf8) {
  LineOut out;
  prepareNames(out, utf8);
  putLine(line, out);
  return std::string(out.view());
}

void walkTraceText(
    int32_t row, bool utf8,
    const std::function<void(const TraceLine&, std::string_view)>& visit,
    const std::vector<std::string>* shownNames) {
  LineOut out;
  prepareNames(out, utf8, shownNames);
  walkTrace(row, [&](const TraceLine& line) {
    putLine(line, out);
    visit(line, out.view());
  });
}

void printTrace(int32_t row) {
  printHeader(TRACE_HEADER);
  LineOut out;
  prepareNames(out, currentConsole().utf8Out);
  // A console that takes its fixed texts through a writer of its own is
  // given the pieces; anywhere else the line goes as its bytes, put
  // together where the report keeps its lines.
  std::vector<LinePart> parts;
  const bool bytesOnly = reportTextIsBytes();
  if (!bytesOnly) out.parts = &parts;
  walkTrace(row, [&](const TraceLine& line) {
    putLine(line, out);
    if (!bytesOnly) {
      printLineParts(parts);
      return;
    }
    char* const room = reportLineRoom(out.size + 1);
    std::memcpy(room, out.bytes.data(), out.size);
    room[out.size] = '\n';
    printLineInRoom(out.size + 1);
  });
}

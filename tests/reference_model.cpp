#include "tests/reference_model.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string_view>

#include "core/fixed_texts.h"
#include "sched/disciplines.h"
#include "tests/dialogue_model.h"

namespace {

// 64-bit times, so that the model cannot overflow where production must not.
struct Rec {
  std::string name;
  // Falls as the record runs. It can reach -1 in the two course round robins, where even a record
  // with no service is charged one unit.
  int64_t remaining;
  int64_t arrival;
  int64_t finish;
  // Its meaning depends on the model: admitted to a queue in mlfq, feedbackRoundRobin and
  // standardRoundRobin, started in fcfs, finished in roundRobin and the preemptive and
  // non-preemptive templates.
  bool taken;
  // Position in the sorted table. Queues hold copies of records, so this is what leads from a copy
  // back to its row, its entries in the run record and its name.
  int32_t slot;
  // Kept beside `remaining` because the ratio and the trace need the full service after part of it
  // has run.
  int64_t service;
  int64_t priority;
};

// Where the model being run records what it runs; null when nobody asked.
ReferenceRun* record = nullptr;

// A call with length 0 adds no units but still sets the dispatch time, which is how a process with
// zero service gets one. INT64_MIN marks a slot not dispatched yet, so later calls leave the first
// time alone.
void ran(const Rec& r, int64_t start, int64_t length) {
  if (record == nullptr) return;
  if (record->dispatched[r.slot] == INT64_MIN) {
    record->dispatched[r.slot] = start;
  }
  for (int64_t t = start; t < start + length; ++t) {
    record->units[r.slot].push_back(t);
  }
}

// What a model dispatched, when a trace is asked for: each dispatch with the
// ready set at its start, in the discipline's order, and what became of it.
struct ModelReady {
  int32_t slot;
  // Counts from 0 here, unlike the level in ModelDispatch; disciplines without levels leave it 0.
  int32_t level;
  // The key the discipline orders by, such as service or waiting time; 0 where the order is just a
  // queue.
  int64_t value;
};
// Where an unfinished record goes: the tail of the single queue, its place in the table until the
// sweep comes round again, the next level down, or the tail of the last level. `none` covers both
// finished and preempted, which `left` tells apart.
enum class Back { none, requeue, sweep, demote, bottom };
struct ModelDispatch {
  int64_t start;
  int64_t length;
  int32_t slot;
  std::vector<ModelReady> ready;
  int64_t left;
  Back back;
  int32_t level;  // the level it goes to, from 1
};
// Null except while referenceTrace runs a model, so models can skip building ready sets at other
// times.
std::vector<ModelDispatch>* tracing = nullptr;

// Must be called before the record runs or is marked taken, since the ready set describes the
// start of the dispatch. A course slice of 1 on a record with nothing left gives left = -1, stored
// as 0, and `back` is then dropped to none.
void dispatched(int64_t start, const Rec& r, int64_t length,
                std::vector<ModelReady> ready, int64_t left,
                Back back = Back::none, int32_t level = 0) {
  if (tracing == nullptr) return;
  tracing->push_back({start, length, r.slot, std::move(ready),
                      std::max<int64_t>(0, left), left > 0 ? back : Back::none,
                      level});
}

void finished(const Rec& r) {
  if (record == nullptr) return;
  record->finish[r.slot] = r.finish;
  record->order.push_back(r.slot);
}

using Table = std::vector<Rec>;

Table sortedTable(const std::vector<TypedProcess>& ps) {
  Table t;
  for (const TypedProcess& p : ps) {
    t.push_back(
        {p.name, p.service, p.arrival, 0, false, 0, p.service, p.priority});
  }
  // Stability keeps processes with equal arrivals in input order, which is the tie-break the
  // models rely on when they scan the table from the front.
  std::stable_sort(t.begin(), t.end(), [](const Rec& a, const Rec& b) {
    return a.arrival < b.arrival;
  });
  // Slots are numbered after sorting, so slot and table index are equal; roundRobin and the trace
  // text index the table by slot.
  for (size_t i = 0; i < t.size(); ++i) t[i].slot = static_cast<int32_t>(i);
  return t;
}

std::string line(const Rec& r) {
  return r.name + " (" + std::to_string(r.arrival) + "," +
         std::to_string(r.finish) + ")\n";
}

std::string header(TextId id) {
  return std::string(FIXED_TEXTS[id].gbk) + "\n";
}

// The dispatch of `r` at `clock`: `units` units, one at a time.
void serve(Rec& r, int64_t& clock, int64_t units) {
  ran(r, clock, 0);
  for (int64_t u = 0; u < units; ++u) {
    ran(r, clock, 1);
    r.remaining -= 1;
    clock += 1;
  }
}

void finish(Rec& r, int64_t clock, std::string& out) {
  r.finish = clock;
  r.taken = true;
  finished(r);
  out += line(r);
}

// Each pass admits arrivals to the top level, then gives one slice to the front of the highest
// non-empty level. Arrivals during a slice therefore wait for it to end, but still go ahead of
// everything in lower levels. The levels hold copies; the table only tracks who has been admitted.
std::string mlfq(Table t) {
  const size_t n = t.size();
  const int32_t levels = schedParameters.levelCount;
  std::vector<std::deque<Rec>> level(static_cast<size_t>(levels));
  std::vector<Rec> done;
  int64_t clock = 0;
  clock += t[0].arrival;
  level[0].push_back(t[0]);
  t[0].taken = true;
  while (done.size() < n) {
    bool admitted = false;
    for (size_t i = 0; i < n; ++i) {
      if (!t[i].taken && t[i].arrival <= clock) {
        level[0].push_back(t[i]);
        t[i].taken = true;
        admitted = true;
      }
    }
    for (int32_t k = 0; k < levels; ++k) {
      std::deque<Rec>& lv = level[static_cast<size_t>(k)];
      if (lv.empty()) continue;
      const int64_t q = schedParameters.levels[k];
      Rec& f = lv.front();
      if (tracing != nullptr) {
        std::vector<ModelReady> ready;
        for (int32_t j = 0; j < levels; ++j) {
          for (const Rec& r : level[static_cast<size_t>(j)]) {
            ready.push_back({r.slot, j, 0});
          }
        }
        // Both branches below run exactly this many units. With quantum 4, a record with 7 left
        // runs 4 and keeps 3, and one with 3 left runs 3 and finishes.
        const int64_t d = std::min(q, f.remaining);
        dispatched(clock, f, d, ready, f.remaining - d,
                   k + 1 < levels ? Back::demote : Back::bottom,
                   std::min(k + 2, levels));
      }
      if (f.remaining - q > 0) {
        serve(f, clock, q);
        // `f` refers to the front element, which pop_front destroys, so the record is copied out
        // first. On the last level the target is the same queue, and the record goes to its own
        // tail.
        const Rec copy = f;
        level[static_cast<size_t>(std::min(k + 1, levels - 1))].push_back(copy);
        lv.pop_front();
      } else {
        serve(f, clock, f.remaining - q == 0 ? q : f.remaining);
        f.remaining = 0;
        f.finish = clock;
        finished(f);
        done.push_back(f);
        lv.pop_front();
      }
      // One dispatch per pass: the next pass must admit arrivals and start again from the top
      // level.
      break;
    }
    bool empty = true;
    for (const std::deque<Rec>& lv : level) empty = empty && lv.empty();
    // One unit passes when a pass admitted nothing and left all levels empty, whether it began
    // idle or its slice finished the last queued record. With a top quantum of 4, a lone process
    // arriving at 0 with service 2 finishes at 2 and the clock then reads 3.
    if (!admitted && empty) clock += 1;
  }
  std::string out = header(MLFQ_HEADER);
  for (const Rec& r : done) out += line(r);
  return out;
}

// The records that have arrived by `clock` and are not taken, in table order,
// each with `key`.
template <typename Key>
std::vector<ModelReady> arrivedUntaken(const Table& t, int64_t clock, Key key) {
  std::vector<ModelReady> ready;
  for (const Rec& r : t) {
    if (!r.taken && r.arrival <= clock) ready.push_back({r.slot, 0, key(r)});
  }
  return ready;
}

int64_t serviceKey(const Rec& r) { return r.service; }

// The first row runs first without a comparison, even if another process arrived at the same time
// with less service: with services 5 and 2 both arriving at 0, the 5 runs from 0 to 5. From then
// on the shortest arrived record is picked each time the processor is free.
std::string sjf(Table t) {
  const size_t n = t.size();
  std::string out = header(SJF_HEADER);
  int64_t clock = 0;
  size_t done = 0;
  clock += t[0].arrival;
  // The row is still untaken here, so it appears in its own ready set; marking it taken first
  // would drop it from the trace.
  dispatched(clock, t[0], t[0].remaining, arrivedUntaken(t, clock, serviceKey),
             0);
  t[0].taken = true;
  ran(t[0], clock, t[0].remaining);
  clock += t[0].remaining;
  t[0].finish = clock;
  finished(t[0]);
  ++done;
  out += line(t[0]);
  for (;;) {
    if (done >= n) break;
    bool ready = false;
    for (const Rec& r : t) ready = ready || (!r.taken && r.arrival <= clock);
    if (ready) {
      size_t best = n;
      for (size_t i = 0; i < n; ++i) {
        // The strict comparison lets an equal record further down the table never replace the one
        // found, so ties go to the earlier arrival. Each record runs whole, so `remaining` still
        // equals its service here.
        if (!t[i].taken && t[i].arrival <= clock &&
            (best == n || t[i].remaining < t[best].remaining)) {
          best = i;
        }
      }
      dispatched(clock, t[best], t[best].remaining,
                 arrivedUntaken(t, clock, serviceKey), 0);
      ran(t[best], clock, t[best].remaining);
      clock += t[best].remaining;
      t[best].taken = true;
      t[best].finish = clock;
      finished(t[best]);
      ++done;
      out += line(t[best]);
    } else {
      size_t i = 0;
      while (t[i].taken) ++i;
      // The table is sorted, so the first untaken row is the earliest arrival still to come.
      clock = t[i].arrival;
    }
  }
  return out;
}

// Table order is already the running order, so one walk is enough; the clock moves forward to an
// arrival only when the processor would otherwise be idle.
std::string fcfs(Table t) {
  std::string out = header(FCFS_HEADER);
  int64_t clock = t[0].arrival;
  for (Rec& r : t) {
    if (clock < r.arrival) clock = r.arrival;
    dispatched(clock, r, r.remaining,
               arrivedUntaken(t, clock, [](const Rec&) { return 0; }), 0);
    r.taken = true;  // here: started
    ran(r, clock, r.remaining);
    clock += r.remaining;
    r.finish = clock;
    finished(r);
    out += line(r);
  }
  return out;
}

// The slice of either round robin of the course: the quantum, or what is
// left, but never less than one unit.
int64_t courseSlice(const Rec& r) {
  return std::max<int64_t>(
      1, std::min<int64_t>(schedParameters.quantum, r.remaining));
}

// Sweeps the table in order rather than keeping a queue. The clock moves during a sweep, so a
// process that arrives while an earlier row runs is served in the same sweep. Idle time is skipped
// only between sweeps, when no unfinished row has arrived.
std::string roundRobin(Table t) {
  const size_t n = t.size();
  std::string out = header(RR_HEADER);
  int64_t clock = t[0].arrival;
  size_t done = 0;
  while (done < n) {
    size_t i = 0;
    while (i < n && !(!t[i].taken && t[i].arrival <= clock)) ++i;
    if (i == n) {
      size_t j = 0;
      while (!(!t[j].taken && t[j].arrival > clock)) ++j;
      clock = t[j].arrival;
    }
    for (Rec& r : t) {
      if (r.arrival <= clock && !r.taken && tracing != nullptr) {
        // From r on in the sweep's order, wrapping to the table's start.
        std::vector<ModelReady> ready;
        for (size_t k = 0; k < n; ++k) {
          const Rec& o = t[(static_cast<size_t>(r.slot) + k) % n];
          if (!o.taken && o.arrival <= clock) ready.push_back({o.slot, 0, 0});
        }
        dispatched(clock, r, courseSlice(r), ready,
                   r.remaining - courseSlice(r), Back::sweep);
      }
      if (r.arrival <= clock && !r.taken) serve(r, clock, courseSlice(r));
      // The test is <= 0 because a zero-service record stands at -1 after its one unit.
      if (r.remaining <= 0 && !r.taken && r.arrival <= clock) {
        finish(r, clock, out);
        ++done;
      }
    }
  }
  return out;
}

// An unfinished record returns to the tail before the next pass admits arrivals, so a process
// arriving during the slice queues behind it. With quantum 2, A arriving at 0 with service 4 and B
// arriving at 1: A runs 0 to 2, the queue becomes A, B, and A runs again from 2 to 4.
std::string feedbackRoundRobin(Table t) {
  const size_t n = t.size();
  std::string out = header(FRR_HEADER);
  std::deque<Rec> queue;
  int64_t clock = t[0].arrival;
  queue.push_back(t[0]);
  t[0].taken = true;
  size_t done = 0;
  while (done < n) {
    if (queue.empty()) {
      for (Rec& r : t) {
        if (!r.taken && r.arrival > clock) {
          clock = r.arrival;
          queue.push_back(r);
          r.taken = true;
          break;
        }
      }
    }
    for (Rec& r : t) {
      if (!r.taken && r.arrival <= clock) {
        queue.push_back(r);
        r.taken = true;
      }
    }
    if (tracing != nullptr) {
      std::vector<ModelReady> ready;
      for (const Rec& r : queue) ready.push_back({r.slot, 0, 0});
      const Rec& f = queue.front();
      dispatched(clock, f, courseSlice(f), ready, f.remaining - courseSlice(f),
                 Back::requeue);
    }
    serve(queue.front(), clock, courseSlice(queue.front()));
    if (queue.front().remaining > 0) {
      // Copied before pop_front, which destroys the front record; the copy carries the reduced
      // `remaining`.
      const Rec copy = queue.front();
      queue.push_back(copy);
      queue.pop_front();
    } else {
      finish(queue.front(), clock, out);
      queue.pop_front();
      ++done;
    }
  }
  return out;
}

// The five textbook disciplines share their clock rules: it starts at the
// earliest arrival and, with nothing ready, jumps to the next arrival. Every
// unit they run is a step of its own.

bool ready(const Rec& r, int64_t clock) {
  return !r.taken && r.arrival <= clock;
}

// The earliest arrival among the records not finished (the table is sorted).
int64_t nextArrival(const Table& t) {
  for (const Rec& r : t) {
    if (!r.taken) return r.arrival;
  }
  // The callers ask only while some record is unfinished, so they do not get this value.
  return 0;
}

// Among equals the earlier arrival, then the earlier place in the table: the
// first one found in table order, as long as only a strictly better record
// replaces the one found.
template <typename Better>
size_t choose(const Table& t, int64_t clock, Better better) {
  // The table size stands for "nothing ready". It is also returned to callers, who take it as the
  // sign to move the clock to the next arrival.
  size_t best = t.size();
  for (size_t i = 0; i < t.size(); ++i) {
    if (ready(t[i], clock) && (best == t.size() || better(t[i], t[best]))) {
      best = i;
    }
  }
  return best;
}

// The queue holds table indices, so there is one copy of each record. Arrivals are admitted after
// every unit, before the running record is requeued, so they go ahead of it: with quantum 2, A
// arriving at 0 with service 4 and B at 1, B runs at 2.
std::string standardRoundRobin(Table t) {
  const size_t n = t.size();
  std::string out = header(STANDARD_RR_HEADER);
  // `taken` means admitted here.
  std::deque<size_t> queue;
  int64_t clock = t[0].arrival;
  const auto admit = [&] {
    for (size_t i = 0; i < n; ++i) {
      if (!t[i].taken && t[i].arrival <= clock) {
        t[i].taken = true;
        queue.push_back(i);
      }
    }
  };
  admit();
  size_t done = 0;
  while (done < n) {
    if (queue.empty()) {
      for (const Rec& r : t) {
        if (!r.taken) {
          // Admission has been done for every clock value so far, so the first unadmitted row lies
          // in the future. The admit that follows takes in everyone arriving at that same time.
          clock = r.arrival;
          break;
        }
      }
      admit();
    }
    const size_t i = queue.front();
    std::vector<ModelReady> ready;
    // Taken before the pop, so the chosen record stands first in its own ready set.
    for (size_t j : queue) ready.push_back({t[j].slot, 0, 0});
    queue.pop_front();
    Rec& r = t[i];
    // No minimum of one unit here: a process with zero service gets a slice of 0 and finishes at
    // the time it is dispatched.
    const int64_t slice =
        std::min<int64_t>(schedParameters.quantum, r.remaining);
    dispatched(clock, r, slice, ready, r.remaining - slice, Back::requeue);
    ran(r, clock, 0);
    // Whoever arrives during the slice joins at once, which is the same as
    // joining in table order when it ends: the table is in arrival order.
    for (int64_t u = 0; u < slice; ++u) {
      ran(r, clock, 1);
      r.remaining -= 1;
      clock += 1;
      admit();
    }
    if (r.remaining > 0) {
      // Must stay after the loop above; requeued any earlier, the record would go ahead of
      // processes that arrived during its slice.
      queue.push_back(i);
    } else {
      r.finish = clock;
      finished(r);
      out += line(r);
      ++done;
    }
  }
  return out;
}

// A preemptive discipline: at every clock value, the best ready record by
// `better` runs one unit, or finishes there when it has no time left.
// A dispatch lasts as long as the same record is chosen step after step;
// `key` is what the trace shows of each ready record.
template <typename Better, typename Key>
std::string preemptive(Table t, TextId id, Better better, Key key) {
  const size_t n = t.size();
  std::string out = header(id);
  int64_t clock = t[0].arrival;
  size_t done = 0;
  // Follows the choice only while tracing, and n means no dispatch is open. The scheduling itself
  // does not depend on it.
  size_t current = n;  // the record of the dispatch under way
  while (done < n) {
    const size_t i = choose(t, clock, better);
    if (i == n) {
      clock = nextArrival(t);
      continue;
    }
    Rec& r = t[i];
    if (i != current && tracing != nullptr) {
      // A dispatch still open when the choice changes was preempted, and only now is it known how
      // much it has left.
      if (current != n) tracing->back().left = t[current].remaining;
      // Opened with length 0; each unit below adds one. The default `none` with time left is what
      // the trace later reads as a preemption.
      dispatched(clock, r, 0, arrivedUntaken(t, clock, key), r.remaining);
      current = i;
    }
    if (r.remaining == 0) {
      ran(r, clock, 0);
    } else {
      serve(r, clock, 1);
      if (tracing != nullptr) tracing->back().length += 1;
    }
    if (r.remaining == 0) {
      if (tracing != nullptr) tracing->back().left = 0;
      // Closes the dispatch, so the next one does not overwrite its `left` of 0.
      current = n;
      finish(r, clock, out);
      ++done;
    }
  }
  return out;
}

// A non-preemptive discipline: when the processor is free, the best ready
// record by `better` (which may look at the clock) runs to completion, one
// unit a step.
template <typename Better, typename Key>
std::string nonPreemptive(Table t, TextId id, Better better, Key key) {
  const size_t n = t.size();
  std::string out = header(id);
  int64_t clock = t[0].arrival;
  size_t done = 0;
  size_t running = n;
  while (done < n) {
    if (running == n) {
      running = choose(t, clock, [&](const Rec& a, const Rec& b) {
        return better(a, b, clock);
      });
      if (running == n) {
        clock = nextArrival(t);
        continue;
      }
      dispatched(
          clock, t[running], t[running].remaining,
          arrivedUntaken(t, clock, [&](const Rec& r) { return key(r, clock); }),
          0);
      ran(t[running], clock, 0);
    }
    Rec& r = t[running];
    // A record with zero service skips this and finishes at the clock value it was chosen at.
    if (r.remaining > 0) serve(r, clock, 1);
    if (r.remaining == 0) {
      finish(r, clock, out);
      ++done;
      running = n;
    }
  }
  return out;
}

std::string srtf(Table t) {
  return preemptive(
      t, SRTF_HEADER,
      [](const Rec& a, const Rec& b) { return a.remaining < b.remaining; },
      [](const Rec& r) { return r.remaining; });
}

// (t - a + s) / s, exactly: a zero service above every other ratio, two
// zero services equal.
bool higherRatio(const Rec& a, const Rec& b, int64_t clock) {
  // Handled apart because the products below cannot rank a zero service that has not waited: both
  // would be 0 and the record would not win.
  if (a.service == 0 || b.service == 0) {
    return a.service == 0 && b.service != 0;
  }
  // Multiplying crosswise avoids division and rounding. At clock 10, a arriving at 2 with service
  // 4 has ratio 12/4 and b arriving at 4 with service 2 has 8/2; the test is 12*2 > 8*4, which is
  // false, so b ranks higher.
  return (clock - a.arrival + a.service) * b.service >
         (clock - b.arrival + b.service) * a.service;
}

// The trace shows the waiting time, beside the service.
std::string hrrn(Table t) {
  return nonPreemptive(
      t, HRRN_HEADER, higherRatio,
      [](const Rec& r, int64_t clock) { return clock - r.arrival; });
}

std::string priority(Table t) {
  return nonPreemptive(
      t, PRIORITY_HEADER,
      [](const Rec& a, const Rec& b, int64_t) {
        return a.priority < b.priority;
      },
      [](const Rec& r, int64_t) { return r.priority; });
}

std::string preemptivePriority(Table t) {
  return preemptive(
      t, PREEMPTIVE_PRIORITY_HEADER,
      [](const Rec& a, const Rec& b) { return a.priority < b.priority; },
      [](const Rec& r) { return r.priority; });
}

}  // namespace

namespace {

// The model of each discipline, by the name of its row in the table.
struct Model {
  std::string_view name;
  std::string (*section)(Table t);
};

constexpr Model MODELS[] = {
    {"mlfq", mlfq},
    {"sjf", sjf},
    {"fcfs", fcfs},
    {"rr", roundRobin},
    {"frr", feedbackRoundRobin},
    {"rrq", standardRoundRobin},
    {"srtf", srtf},
    {"hrrn", hrrn},
    {"prio", priority},
    {"pprio", preemptivePriority},
};

// Matching by name leaves the two tables free to be in different orders. A name that matches no
// entry gives null, which makes hasReferenceModel false and the section empty.
const Model* modelOf(Discipline d) {
  const std::string_view name = DISCIPLINES[static_cast<int32_t>(d)].name;
  for (const Model& m : MODELS) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

// Nothing for a row without a model, which no production section matches.
std::string section(Discipline d, const Table& t) {
  const Model* model = modelOf(d);
  return model != nullptr ? model->section(t) : "";
}

}  // namespace

bool hasReferenceModel(Discipline d) { return modelOf(d) != nullptr; }

std::string referenceSection(Discipline d, const std::vector<TypedProcess>& ps,
                             ReferenceRun* run) {
  const Table t = sortedTable(ps);
  // Everything is sized before the model runs because it writes by slot, the position after
  // sorting and not the place in `ps`. `order` starts empty and grows as processes finish.
  if (run != nullptr) {
    *run = {std::vector<std::vector<int64_t>>(t.size()),
            std::vector<int64_t>(t.size(), INT64_MIN),
            std::vector<int64_t>(t.size(), 0),
            {}};
  }
  record = run;
  std::string out = section(d, t);
  // Cleared so that a later run without a record does not write into the caller's object.
  record = nullptr;
  return out;
}

namespace {

std::string gbk(TextId id) { return FIXED_TEXTS[id].gbk; }

// a / b (both at least 0, b above 0) to two decimals as a class rounds by
// hand: long division to the third decimal, which, 5 or more, adds one to
// the second, carried as far as it goes.
std::string roundedByHand(int64_t a, int64_t b) {
  std::string digits = std::to_string(a / b);
  int64_t rest = a % b;
  for (int place = 0; place < 3; ++place) {
    rest *= 10;
    digits += static_cast<char>('0' + rest / b);
    rest %= b;
  }
  const bool up = digits.back() >= '5';
  digits.pop_back();
  for (size_t at = digits.size(); up && at-- > 0;) {
    if (digits[at] != '9') {
      ++digits[at];
      break;
    }
    digits[at] = '0';
    if (at == 0) digits.insert(digits.begin(), '1');
  }
  return digits.substr(0, digits.size() - 2) + "." +
         digits.substr(digits.size() - 2);
}

// At most 32 bytes of a name, GBK pairs counted from the left and never
// split, then the ellipsis.
std::string cutName(const std::string& name) {
  if (name.size() <= 32) return name;
  size_t at = 0;
  while (at < name.size()) {
    const size_t width = static_cast<unsigned char>(name[at]) >= 0x81 ? 2 : 1;
    if (at + width > 32) break;
    at += width;
  }
  return name.substr(0, at) + gbk(ELLIPSIS);
}

enum class Shown { queue, levels, service, remaining, ratio, priority };

Shown shownAs(Discipline d) {
  switch (d) {
    case Discipline::mlfq:
      return Shown::levels;
    case Discipline::sjf:
      return Shown::service;
    case Discipline::srtf:
      return Shown::remaining;
    case Discipline::hrrn:
      return Shown::ratio;
    case Discipline::priority:
    case Discipline::preemptivePriority:
      return Shown::priority;
    default:
      return Shown::queue;
  }
}

std::string readyText(Shown shown, const std::vector<ModelReady>& ready,
                      const Table& t) {
  std::string text;
  auto name = [&](int32_t slot) { return cutName(t[slot].name); };
  TextId label = TRACE_BY_PRIORITY;
  switch (shown) {
    case Shown::queue:
      for (const ModelReady& r : ready) text += " " + name(r.slot);
      return gbkMessage(TRACE_QUEUE, {text});
    case Shown::levels: {
      std::string names;
      for (size_t i = 0; i < ready.size(); ++i) {
        names += " " + name(ready[i].slot);
        if (i + 1 == ready.size() || ready[i + 1].level != ready[i].level) {
          if (!text.empty()) text += gbk(TRACE_COMMA);
          text += gbkMessage(TRACE_LEVEL,
                             {std::to_string(ready[i].level + 1), names});
          names.clear();
        }
      }
      return text;
    }
    case Shown::service:
      label = TRACE_BY_SERVICE;
      break;
    case Shown::remaining:
      label = TRACE_BY_REMAINING;
      break;
    case Shown::ratio:
      label = TRACE_BY_RATIO;
      break;
    case Shown::priority:
      break;
  }
  for (size_t i = 0; i < ready.size(); ++i) {
    if (i > 0) text += gbk(TRACE_COMMA);
    const ModelReady& r = ready[i];
    text += name(r.slot);
    if (shown != Shown::ratio) {
      text += " " + std::to_string(r.value);
      continue;
    }
    const int64_t s = t[r.slot].service;
    text += " (" + std::to_string(r.value) + "+" + std::to_string(s) + ")/" +
            std::to_string(s);
    if (s != 0) text += "=" + roundedByHand(r.value + s, s);
  }
  return gbkMessage(label, {text});
}

// A dispatch that finished its record has `none` here, so it ends a run of rounds, as do a
// preemption and a demotion.
bool goesBack(const ModelDispatch& d) {
  return d.back == Back::requeue || d.back == Back::sweep ||
         d.back == Back::bottom;
}

// How many rounds of m dispatches from dispatch i qualify, in a row.
int64_t roundsFrom(const std::vector<ModelDispatch>& ds, size_t i,
                   const std::vector<std::string>& readies) {
  // A round is one dispatch for each record ready at its start. This is at least 1, since every
  // model lists the dispatched record in its own ready set, and the loop below needs that to
  // advance.
  const size_t m = ds[i].ready.size();
  int64_t rounds = 0;
  for (size_t r = i; r + m <= ds.size(); r += m) {
    // Each round must begin with the same ready text as the first one. An incomplete round at the
    // end is not counted: with m = 2 and five dispatches left, at most two rounds fit.
    if (readies[r] != readies[i]) break;
    bool qualifies = true;
    for (size_t k = 0; k < m && qualifies; ++k) {
      const ModelDispatch& d = ds[r + k];
      const ModelDispatch& first = ds[i + k];
      qualifies = goesBack(d) && d.ready.size() == m && d.slot == first.slot &&
                  d.length == first.length;
      for (size_t j = 0; j < k && qualifies; ++j) {
        // No record may appear twice in a round, so the m dispatches cover m different records.
        qualifies = ds[i + j].slot != first.slot;
      }
    }
    if (!qualifies) break;
    ++rounds;
  }
  return rounds;
}

}  // namespace

std::string referenceTrace(Discipline d, const std::vector<TypedProcess>& ps) {
  const Table t = sortedTable(ps);
  std::vector<ModelDispatch> ds;
  tracing = &ds;
  // The section text is dropped; the model is run only for the dispatches it adds to `ds`.
  section(d, t);
  tracing = nullptr;
  const Shown shown = shownAs(d);
  std::vector<std::string> readies;
  for (const ModelDispatch& x : ds)
    readies.push_back(readyText(shown, x.ready, t));
  std::string out = gbk(TRACE_HEADER) + "\n";
  // Starting at the first dispatch keeps the time before the first arrival from being shown as
  // idle.
  int64_t end = ds.empty() ? 0 : ds[0].start;
  for (size_t i = 0; i < ds.size();) {
    const ModelDispatch& x = ds[i];
    if (x.start > end) {
      out += gbkMessage(TRACE_IDLE,
                        {std::to_string(end), std::to_string(x.start)}) +
             "\n";
    }
    const int64_t rounds = roundsFrom(ds, i, readies);
    // One or two rounds are written out dispatch by dispatch. Three rounds of two records become a
    // single line, and `i` moves on by 6.
    if (rounds >= 3) {
      const ModelDispatch& last =
          ds[i + static_cast<size_t>(rounds) * x.ready.size() - 1];
      end = last.start + last.length;
      // One length serves for the whole line because a dispatch that goes back has used its full
      // slice, which is the same for all records in the round.
      out +=
          gbkMessage(TRACE_ROUNDS,
                     {std::to_string(x.start), std::to_string(end), readies[i],
                      std::to_string(x.length), std::to_string(rounds)}) +
          "\n";
      i += static_cast<size_t>(rounds) * x.ready.size();
      continue;
    }
    const std::string start = std::to_string(x.start);
    const std::string chosen = cutName(t[x.slot].name);
    const std::string length = std::to_string(x.length);
    const std::string left = std::to_string(x.left);
    const std::string level = std::to_string(x.level);
    // Tested before `back`, because finished and preempted dispatches both carry `none`.
    if (x.left == 0) {
      out += gbkMessage(TRACE_FINISHED, {start, readies[i], chosen, length});
    } else {
      switch (x.back) {
        case Back::requeue:
          out += gbkMessage(TRACE_REQUEUED,
                            {start, readies[i], chosen, length, left});
          break;
        case Back::demote:
          out += gbkMessage(TRACE_DEMOTED,
                            {start, readies[i], chosen, length, left, level});
          break;
        case Back::bottom:
          out += gbkMessage(TRACE_BOTTOM,
                            {start, readies[i], chosen, length, left, level});
          break;
        case Back::none:
          // The dispatch that follows belongs to the record that took over, as a preempted one is
          // closed only when another is chosen.
          out += gbkMessage(
              TRACE_PREEMPTED,
              {start, readies[i], chosen, length, left,
               i + 1 < ds.size() ? cutName(t[ds[i + 1].slot].name) : ""});
          break;
        // Left for `sweep`: the record keeps its place in the table until the next sweep.
        default:
          out +=
              gbkMessage(TRACE_LEFT, {start, readies[i], chosen, length, left});
          break;
      }
    }
    out += "\n";
    end = x.start + x.length;
    ++i;
  }
  return out;
}

// Joins the sections in the order of ALL_DISCIPLINES; a discipline without a model adds nothing.
std::string referenceCycle(const std::vector<TypedProcess>& ps) {
  std::string out;
  for (Discipline d : ALL_DISCIPLINES) out += referenceSection(d, ps);
  return out;
}

// A quantum of 4 with levels 1, 2 and 4 gives "-q 4 -Q 1,2,4".
std::string shownParameters() {
  std::string text = "-q " + std::to_string(schedParameters.quantum) + " -Q ";
  for (int32_t k = 0; k < schedParameters.levelCount; ++k) {
    if (k > 0) text += ",";
    text += std::to_string(schedParameters.levels[k]);
  }
  return text;
}

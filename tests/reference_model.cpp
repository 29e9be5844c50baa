#include "tests/reference_model.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>

#include "core/fixed_texts.h"

namespace {

// 64-bit times, so that the model cannot overflow where production must not.
struct Rec {
  std::string name;
  int64_t remaining;
  int64_t arrival;
  int64_t finish;
  bool taken;
  int32_t slot;
};

// Where the model being run records what it runs; null when nobody asked.
ReferenceRun* record = nullptr;

void ran(const Rec& r, int64_t start, int64_t length) {
  if (record == nullptr) return;
  if (record->dispatched[r.slot] == INT64_MIN) {
    record->dispatched[r.slot] = start;
  }
  for (int64_t t = start; t < start + length; ++t) {
    record->units[r.slot].push_back(t);
  }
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
    t.push_back({p.name, p.service, p.arrival, 0, false, 0});
  }
  std::stable_sort(t.begin(), t.end(), [](const Rec& a, const Rec& b) {
    return a.arrival < b.arrival;
  });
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

std::string mlfq(Table t) {
  const size_t n = t.size();
  std::deque<Rec> level[4];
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
    for (int k = 1; k <= 4; ++k) {
      std::deque<Rec>& lv = level[k - 1];
      if (lv.empty()) continue;
      const int64_t q = k;
      Rec& f = lv.front();
      if (f.remaining - q > 0) {
        ran(f, clock, q);
        f.remaining -= q;
        const Rec copy = f;
        level[std::min(k, 3)].push_back(copy);
        lv.pop_front();
        clock += q;
      } else {
        const int64_t used = f.remaining - q == 0 ? q : f.remaining;
        ran(f, clock, used);
        clock += used;
        f.remaining = 0;
        f.finish = clock;
        finished(f);
        done.push_back(f);
        lv.pop_front();
      }
      break;
    }
    bool empty = true;
    for (const std::deque<Rec>& lv : level) empty = empty && lv.empty();
    if (!admitted && empty) clock += 1;
  }
  std::string out = header(MLFQ_HEADER);
  for (const Rec& r : done) out += line(r);
  return out;
}

std::string sjf(Table t) {
  const size_t n = t.size();
  std::string out = header(SJF_HEADER);
  int64_t clock = 0;
  size_t done = 0;
  clock += t[0].arrival;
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
        if (!t[i].taken && t[i].arrival <= clock &&
            (best == n || t[i].remaining < t[best].remaining)) {
          best = i;
        }
      }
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
      clock = t[i].arrival;
    }
  }
  return out;
}

std::string fcfs(Table t) {
  std::string out = header(FCFS_HEADER);
  int64_t clock = t[0].arrival;
  for (Rec& r : t) {
    if (clock < r.arrival) clock = r.arrival;
    ran(r, clock, r.remaining);
    clock += r.remaining;
    r.finish = clock;
    finished(r);
    out += line(r);
  }
  return out;
}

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
      if (r.arrival <= clock && !r.taken) {
        ran(r, clock, 1);
        r.remaining -= 1;
        clock += 1;
      }
      if (r.remaining <= 0 && !r.taken && r.arrival <= clock) {
        r.finish = clock;
        finished(r);
        out += line(r);
        r.taken = true;
        ++done;
      }
    }
  }
  return out;
}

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
    ran(queue.front(), clock, 1);
    queue.front().remaining -= 1;
    clock += 1;
    if (queue.front().remaining > 0) {
      const Rec copy = queue.front();
      queue.push_back(copy);
      queue.pop_front();
    } else {
      queue.front().finish = clock;
      finished(queue.front());
      out += line(queue.front());
      queue.pop_front();
      ++done;
    }
  }
  return out;
}

}  // namespace

namespace {

std::string section(Discipline d, const Table& t) {
  switch (d) {
    case Discipline::mlfq:
      return mlfq(t);
    case Discipline::sjf:
      return sjf(t);
    case Discipline::fcfs:
      return fcfs(t);
    case Discipline::roundRobin:
      return roundRobin(t);
    case Discipline::feedbackRoundRobin:
      return feedbackRoundRobin(t);
    default:
      break;
  }
  return "";
}

}  // namespace

bool hasReferenceModel(Discipline d) {
  return static_cast<int32_t>(d) <
         static_cast<int32_t>(std::size(ALL_DISCIPLINES));
}

std::string referenceSection(Discipline d, const std::vector<TypedProcess>& ps,
                             ReferenceRun* run) {
  const Table t = sortedTable(ps);
  if (run != nullptr) {
    *run = {std::vector<std::vector<int64_t>>(t.size()),
            std::vector<int64_t>(t.size(), INT64_MIN),
            std::vector<int64_t>(t.size(), 0),
            {}};
  }
  record = run;
  std::string out = section(d, t);
  record = nullptr;
  return out;
}

std::string referenceCycle(const std::vector<TypedProcess>& ps) {
  std::string out;
  for (Discipline d : ALL_DISCIPLINES) out += referenceSection(d, ps);
  return out;
}

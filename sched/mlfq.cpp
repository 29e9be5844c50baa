#include "sched/mlfq.h"

#include <algorithm>

#include "core/line_writers.h"
#include "core/run_log.h"

RecordQueue mlfqLevels[MAX_LEVELS];
int32_t mlfqClock = 0;
int32_t mlfqDoneCount = 0;
ProcessRecord mlfqFinished[MAX_PROCESSES];

namespace {

// The levels of the run under way, taken from schedParameters as it starts.
int32_t levelCount = 4;
int32_t quanta[MAX_LEVELS] = {1, 2, 3, 4};
bool defaultLevels = true;

void takeLevels() {
  levelCount = schedParameters.levelCount;
  std::copy(schedParameters.levels, schedParameters.levels + levelCount,
            quanta);
  defaultLevels = levelCount == 4 && quanta[0] == 1 && quanta[1] == 2 &&
                  quanta[2] == 3 && quanta[3] == 4;
}

// The steps are compiled twice: for the default levels, the case run most
// often, with their count and quanta as constants, and for any others. The
// loop that calls them is compiled once, so that what it calls for both stays
// inline.
struct DefaultLevels {
  static constexpr int32_t bottom() { return 3; }
  static constexpr int32_t quantum(int32_t k) { return k + 1; }
};
struct GivenLevels {
  static int32_t bottom() { return levelCount - 1; }
  static int32_t quantum(int32_t k) { return quanta[k]; }
};

// Inline at each of its calls: out of line, the registers it saves and the
// call cost as much again as its own work, once for every record.
[[gnu::always_inline]] inline void complete(RecordQueue& level, int32_t ran) {
  ProcessRecord& f = level.front();
  logRun(f, mlfqClock, ran);
  mlfqClock += ran;
  f.remaining = 0;
  f.finish = mlfqClock;
  logFinish(f);
  mlfqFinished[mlfqDoneCount] = std::move(f);
  ++mlfqDoneCount;
  level.pop();
}

// Admits, in table order, every record that has arrived by now. Admitted
// records form a prefix of the sorted table because the clock never goes
// back, so `nextAdmit` replaces a scan of the whole table.
bool admitArrivals(int32_t& nextAdmit) {
  bool admitted = false;
  while (nextAdmit < processCount &&
         inputTable[nextAdmit].arrival <= mlfqClock) {
    inputTable[nextAdmit].taken = true;
    mlfqLevels[0].push(inputTable[nextAdmit]);
    admitted = true;
    ++nextAdmit;
  }
  return admitted;
}

// Every admitted record is on exactly one level until it completes, so the
// records above the bottom level are counted without looking at them.
template <typename Levels>
int32_t aboveBottom(int32_t nextAdmit) {
  return nextAdmit - mlfqDoneCount -
         static_cast<int32_t>(mlfqLevels[Levels::bottom()].size());
}

// With nothing in the system and nothing admitted, each iteration would do
// nothing but tick the clock one unit, until the next arrival is reached.
void skipIdleStretch(int32_t nextAdmit) {
  mlfqClock = inputTable[nextAdmit].arrival;
}

// A lone record above the bottom level, at level k, runs the quanta of k,
// k + 1, ... back to back, dropping a level after each, since nothing else
// up there competes and it outranks the bottom level. The dispatches that
// take a full quantum without finishing it, and before which no admission
// test (the first one's is already done) finds an arrival, change only the
// clock, its remaining time and its level; they are run at once. Returns
// false when the very next dispatch is not one of them.
template <typename Levels>
bool skipLoneDescent(int32_t nextAdmit) {
  if (aboveBottom<Levels>(nextAdmit) != 1) return false;
  int32_t k = 0;
  while (mlfqLevels[k].empty()) ++k;
  ProcessRecord& x = mlfqLevels[k].front();
  // Fifteen huge quanta overflow 32 bits.
  int64_t ran = Levels::quantum(k);
  if (x.remaining <= ran) return false;
  const int64_t due = nextAdmit < processCount
                          ? int64_t{inputTable[nextAdmit].arrival} - mlfqClock
                          : INT64_MAX;
  int32_t to = k + 1;
  while (to < Levels::bottom() && ran < due &&
         x.remaining > ran + Levels::quantum(to)) {
    ran += Levels::quantum(to);
    ++to;
  }
  x.remaining -= static_cast<int32_t>(ran);
  logRun(x, mlfqClock, ran);
  mlfqClock += static_cast<int32_t>(ran);
  requeueFront(mlfqLevels[k], mlfqLevels[to]);
  return true;
}

// Runs at once the plain dispatches that come next while only the bottom
// level is busy: dispatches that take a full quantum and finish no record,
// before which no admission test succeeds. They change nothing but the clock
// and the remaining times, and the bottom level is then a plain round robin.
// Returns false when the very next dispatch is not plain.
template <typename Levels>
bool skipPlainBottomDispatches(int32_t nextAdmit) {
  const int32_t q = Levels::quantum(Levels::bottom());
  int64_t bound = INT64_MAX;
  if (nextAdmit < processCount) {
    // Dispatch t (from 0) is preceded by an admission test at clock + q t.
    const int64_t gap = int64_t{inputTable[nextAdmit].arrival} - mlfqClock;
    bound = (gap - 1) / q + 1;
  }
  RecordQueue& level = mlfqLevels[Levels::bottom()];
  const int64_t plain = runKeptPlainStepsUpTo(level, q, bound, mlfqClock);
  if (plain <= 0) return false;
  mlfqClock += static_cast<int32_t>(plain * q);
  if (plain < bound) {
    // The dispatch after them finishes the front, and its admission test
    // finds nothing: it is run at once rather than by the next turn of the
    // loop, which would find just that, the end of most runs; with the idle
    // tick that turn gives when it empties the levels.
    complete(level, level.front().remaining);
    if (nextAdmit == mlfqDoneCount) ++mlfqClock;
  }
  return true;
}

// Inline where it is called, the loop's own case: each dispatch of a queue
// that is often long runs it.
template <typename Levels>
[[gnu::always_inline]] inline void step() {
  for (int32_t k = 0; k <= Levels::bottom(); ++k) {
    RecordQueue& level = mlfqLevels[k];
    if (level.empty()) continue;
    const int32_t q = Levels::quantum(k);
    ProcessRecord& f = level.front();
    if (f.remaining > q) {
      f.remaining -= q;
      logRun(f, mlfqClock, q);
      requeueFront(level, mlfqLevels[std::min(k + 1, Levels::bottom())]);
      mlfqClock += q;
    } else {
      complete(level, f.remaining);
    }
    return;
  }
}

// Runs the dispatches that come next at once, where they can be; false when
// the next one is to be run alone.
template <typename Levels>
bool skipAtOnce(int32_t nextAdmit) {
  const bool descended = skipLoneDescent<Levels>(nextAdmit);
  // A descent that reached the bottom with nothing due by now is followed by
  // the bottom level's run, which the next turn of the loop would start.
  if (aboveBottom<Levels>(nextAdmit) != 0 ||
      (descended && nextAdmit < processCount &&
       inputTable[nextAdmit].arrival <= mlfqClock)) {
    return descended;
  }
  return skipPlainBottomDispatches<Levels>(nextAdmit) || descended;
}

void printSection() {
  printSectionHeader(MLFQ_HEADER, MLFQ_TITLE, TitleParameter::levels);
  for (int32_t i = 0; i < processCount; ++i) printResultLine(mlfqFinished[i]);
}

}  // namespace

void prepareMlfq() {
  mlfqClock = 0;
  mlfqDoneCount = 0;
}

void abandonMlfq() {
  for (RecordQueue& level : mlfqLevels) level = RecordQueue();
}

void runMlfq() {
  takeLevels();
  mlfqClock += inputTable[0].arrival;
  mlfqLevels[0].push(inputTable[0]);
  inputTable[0].taken = true;
  const bool fixed = defaultLevels;
  int32_t nextAdmit = 1;
  while (mlfqDoneCount < processCount) {
    const bool admitted = admitArrivals(nextAdmit);
    if (!admitted && nextAdmit == mlfqDoneCount) {
      skipIdleStretch(nextAdmit);
      continue;
    }
    if (fixed ? skipAtOnce<DefaultLevels>(nextAdmit)
              : skipAtOnce<GivenLevels>(nextAdmit)) {
      continue;
    }
    if (fixed) {
      step<DefaultLevels>();
    } else {
      step<GivenLevels>();
    }
    if (!admitted && nextAdmit == mlfqDoneCount) ++mlfqClock;
  }
  printSection();
}

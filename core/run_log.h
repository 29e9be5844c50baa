// What the simulation of a section ran and when, told by the simulation as it
// runs: each record's stretches of processor time (some as trains of equal
// stretches, which the closed-form skips run at once) and the order in which
// the records finished. Kept only while runLogOn is set; the blocks that
// explain a section read it. While the statistics alone read it, the log
// keeps only what they ask: each slot's units run and first start.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/process_record.h"

// Runs over [start + i * period, start + i * period + length) for i from 0
// to count - 1. A length of 0 is a dispatch that took no time.
struct RunTrain {
  int64_t start;
  int64_t period;
  int64_t length;
  int64_t count;
};

// A train as logged, with the slot of the record that ran it.
struct LoggedRun {
  RunTrain train;
  int32_t slot;
};

extern bool runLogOn;

// Set while a reader walks the trains (the timeline, the JSON face), which
// then sums them by slot when asked; clear while the statistics alone read
// the log, which then adds each run to its slot's sums as it is told and
// keeps no entry. Set by startRunLog only.
extern bool runLogKeepsTrains;

// Forgets the last section: a new one begins for processCount records, its
// trains kept unless `keepTrains` is false. Each section says which it
// wants, so that nothing is left over from one that stopped part way (a
// failed write throws out of a cycle).
void startRunLog(bool keepTrains = true);

// The whole section's trains in the order they were logged, [begin, end),
// with room up to `limit`: one store each, the log being written far more
// often than a record's runs are read back. The storage stays from section
// to section. Without the trains there is never room, so that the test for
// room, which the keeping of trains makes anyway, is the only one on the way
// to the sums.
struct RunLogEntries {
  LoggedRun* begin;
  LoggedRun* end;
  LoggedRun* limit;
};
extern RunLogEntries runLogEntries;
void growRunLog();

// Each slot's units run and where its first run began, NOT_STARTED before
// it: added to as the runs are told without the trains, summed from the
// trains when asked with them.
constexpr int64_t NOT_STARTED = INT64_MIN;
extern int64_t slotUnits[MAX_PROCESSES];
extern int64_t slotFirstStart[MAX_PROCESSES];

inline void addToSums(int32_t slot, int64_t start, int64_t units) {
  slotUnits[slot] += units;
  if (slotFirstStart[slot] == NOT_STARTED) slotFirstStart[slot] = start;
}

// What the readers walk: the entries of the section so far.
struct LoggedRuns {
  const LoggedRun* first;
  const LoggedRun* stop;
  const LoggedRun* begin() const { return first; }
  const LoggedRun* end() const { return stop; }
};
inline LoggedRuns loggedRuns() {
  return {runLogEntries.begin, runLogEntries.end};
}

// Inline for the closed forms, which log a train for every active record at
// every skip.
inline void appendRun(int32_t slot, const RunTrain& train) {
  if (runLogEntries.end == runLogEntries.limit) {
    if (!runLogKeepsTrains) {
      addToSums(slot, train.start, train.length * train.count);
      return;
    }
    growRunLog();
  }
  LoggedRun& entry = *runLogEntries.end++;
  entry.train = train;
  entry.slot = slot;
}

// Out of line, for the loops that step one slice at a time, where the
// inlined code would cost them even with the log off. Each call is one
// entry, as many as the loop's own steps; runsOf joins what goes on.
void recordStretch(int32_t slot, int64_t start, int64_t length);
void recordTrain(int32_t slot, const RunTrain& train);

// Either, as the train is: a stretch written out at the call goes in
// registers rather than through memory.
inline void recordRun(int32_t slot, const RunTrain& train) {
  if (train.count == 1 && train.period == 0) {
    recordStretch(slot, train.start, train.length);
  } else {
    recordTrain(slot, train);
  }
}

// The slots in the order they finished, and how many: a section finishes
// each record once, and no more are kept.
extern int32_t finishedSlots[MAX_PROCESSES];
extern size_t finishedCount;

// Each slot's finish, as its record told it.
extern int64_t loggedFinishes[MAX_PROCESSES];

inline void recordFinish(const ProcessRecord& record) {
  loggedFinishes[record.slot] = record.finish;
  if (finishedCount < MAX_PROCESSES) {
    finishedSlots[finishedCount++] = record.slot;
  }
}

// What the simulations call; without a reader they cost one test.
inline void logRun(const ProcessRecord& r, int64_t start, int64_t length) {
  if (runLogOn) recordStretch(r.slot, start, length);
}
inline void logTrain(const ProcessRecord& r, const RunTrain& train) {
  if (runLogOn) appendRun(r.slot, train);
}
inline void logFinish(const ProcessRecord& r) {
  if (runLogOn) recordFinish(r);
}

// The runs of one slot in the order of time, a stretch that goes on where
// the one before it ended joined to it. Sorted out of the log on the first
// ask after it grew; empty without the trains.
const std::vector<RunTrain>& runsOf(int32_t slot);

// Sums the trains by slot, if they are kept and have grown since.
void sumTrainsBySlot();

// The units the slot ran in the section, and where its first dispatch began
// (every finished record was dispatched at least once; 0 for a slot never
// run): what runsOf would give, without sorting the log by slot.
inline int64_t unitsOf(int32_t slot) {
  if (runLogKeepsTrains) sumTrainsBySlot();
  return slotUnits[slot];
}
inline int64_t firstStartOf(int32_t slot) {
  if (runLogKeepsTrains) sumTrainsBySlot();
  const int64_t start = slotFirstStart[slot];
  return start == NOT_STARTED ? 0 : start;
}

inline int64_t finishOf(int32_t slot) { return loggedFinishes[slot]; }

// Slots in the order the section finished them (its result lines' order).
struct FinishOrder {
  const int32_t* first;
  size_t count;
  const int32_t* begin() const { return first; }
  const int32_t* end() const { return first + count; }
  size_t size() const { return count; }
  int32_t operator[](size_t i) const { return first[i]; }
};
inline FinishOrder finishOrder() { return {finishedSlots, finishedCount}; }

// How many units of the train start before `time`.
inline int64_t unitsBefore(const RunTrain& t, int64_t time) {
  const int64_t offset = time - t.start;
  if (offset <= 0 || t.count == 0) return 0;
  const int64_t started =
      t.period == 0 ? 1 : std::min(t.count, (offset - 1) / t.period + 1);
  const int64_t last = offset - (started - 1) * t.period;
  return (started - 1) * t.length + std::min(t.length, last);
}

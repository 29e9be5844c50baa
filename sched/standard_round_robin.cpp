#include "sched/standard_round_robin.h"

#include <algorithm>
#include <cstdint>

#include "core/line_writers.h"
#include "core/process_record.h"
#include "core/record_queue.h"
#include "core/run_log.h"
#include "sched/disciplines.h"

ProcessRecord rrqTable[MAX_PROCESSES];

namespace {

RecordQueue rrqQueue;
int64_t rrqClock = 0;
int32_t rrqDoneCount = 0;
// Records before it have joined the queue; it is the next arrival.
int32_t rrqNextArrival = 0;

// Every record that has arrived by the clock joins, in table order.
void admitArrivals() {
  while (rrqNextArrival < processCount &&
         rrqTable[rrqNextArrival].arrival <= rrqClock) {
    rrqQueue.push(rrqTable[rrqNextArrival]);
    ++rrqNextArrival;
  }
}

// Runs at once the plain slices that come next: whole slices that finish no
// record and after which nothing arrives: over them the queue is a plain
// round robin that nothing enters. Returns how many there were, and sets
// `front` when the slice after them finishes the front with nothing arriving
// by its end.
int64_t skipPlainSlices(int32_t quantum, bool& front) {
  int64_t bound = INT64_MAX;
  if (rrqNextArrival < processCount) {
    // Slice t (from 0) ends at clock + (t + 1) * quantum, where the arrival
    // must not yet be due; it is later than the clock, as every record due
    // has joined.
    bound = (rrqTable[rrqNextArrival].arrival - rrqClock - 1) / quantum;
  }
  const int64_t plain = runPlainStepsUpTo(rrqQueue, quantum, bound, rrqClock);
  rrqClock += plain * quantum;
  front = plain < bound;
  return plain;
}

// One slice of the front record; what arrives by its end joins before it.
void slice(int32_t quantum) {
  ProcessRecord& front = rrqQueue.front();
  const int32_t length = std::min(quantum, front.remaining);
  logRun(front, rrqClock, length);
  front.remaining -= length;
  rrqClock += length;
  admitArrivals();
  if (front.remaining > 0) {
    requeueFront(rrqQueue, rrqQueue);
    return;
  }
  front.finish = static_cast<int32_t>(rrqClock);
  logFinish(front);
  printResultLine(front);
  rrqQueue.pop();
  ++rrqDoneCount;
}

}  // namespace

void prepareStandardRoundRobin() { copyInputFor(rrqTable); }

void abandonStandardRoundRobin() { rrqQueue = RecordQueue(); }

void runStandardRoundRobin() {
  printSectionHeader(STANDARD_RR_HEADER, STANDARD_RR_TITLE,
                     TitleParameter::quantum);
  const int32_t quantum = schedParameters.quantum;
  rrqClock = rrqTable[0].arrival;
  rrqDoneCount = 0;
  rrqNextArrival = 0;
  admitArrivals();
  while (rrqDoneCount < processCount) {
    if (rrqQueue.empty()) {
      rrqClock = rrqTable[rrqNextArrival].arrival;
      admitArrivals();
    }
    bool frontFinishes = false;
    // After plain slices, the slice that finishes the front, with nothing
    // arriving by its end, is run at once rather than by the next turn of
    // the loop, which would find just that: the end of most runs.
    if (skipPlainSlices(quantum, frontFinishes) > 0 && !frontFinishes) {
      continue;
    }
    slice(quantum);
  }
}

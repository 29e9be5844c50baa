// The first-in first-out record queue of the multilevel feedback queue and the
// feedback round robin, and the closed-form run of round-robin steps over it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <queue>

#include "core/process_record.h"

// Holds copies, so a change to a queued record never reaches the table it
// came from.
using RecordQueue = std::queue<ProcessRecord>;

// Round-robin steps over a queue that nothing else enters: step t (from 0)
// gives `quantum` units to the record at position t mod m, which then goes to
// the back. A step is plain when that record still has units left after it.
// The helpers are inline so that the quantum, a constant at every call, turns
// their divisions into shifts.

namespace recordQueueDetail {

// std::queue keeps its container protected; a derived class may name it, and
// this is the one place that does, to read and adjust records in place.
inline std::deque<ProcessRecord>& queuedRecords(RecordQueue& queue) {
  struct Access : RecordQueue {
    static std::deque<ProcessRecord>& of(RecordQueue& q) {
      return q.*&Access::c;
    }
  };
  return Access::of(queue);
}

}  // namespace recordQueueDetail

// How many steps from now are plain in a row, at most `bound`. When the front
// finishes in the very next step this is 0, found on the first record.
inline int64_t plainSteps(RecordQueue& queue, int32_t quantum, int64_t bound) {
  const std::deque<ProcessRecord>& queued =
      recordQueueDetail::queuedRecords(queue);
  const int64_t m = static_cast<int64_t>(queued.size());
  int64_t plain = bound;
  int64_t j = 0;  // position in the queue
  for (const ProcessRecord& r : queued) {
    // Steps j, j + m, ... serve this record; none before j can end the run,
    // so once j reaches the bound found so far nothing further can lower it.
    if (j >= plain) break;
    // Its last step is in round (remaining - 1) / quantum, round 0 when it
    // has nothing left to run.
    const int64_t lastRound = r.remaining > 0 ? (r.remaining - 1) / quantum : 0;
    plain = std::min(plain, lastRound * m + j);
    ++j;
  }
  return plain;
}

// Carries out `steps` plain steps at once: whole rounds by subtraction in
// place, which leaves the order as it is, then the rest of one round.
inline void runPlainSteps(RecordQueue& queue, int32_t quantum, int64_t steps) {
  std::deque<ProcessRecord>& queued = recordQueueDetail::queuedRecords(queue);
  const int64_t m = static_cast<int64_t>(queued.size());
  const int64_t rounds = steps / m;
  const int64_t rest = steps % m;
  // One pass: the first `rest` records get one more quantum than the others.
  const int32_t lost = static_cast<int32_t>(rounds * quantum);
  int64_t j = 0;
  for (ProcessRecord& r : queued)
    r.remaining -= lost + (j++ < rest ? quantum : 0);
  // The first `rest` records go to the back; turning the other way round
  // moves fewer records when that is shorter.
  if (rest <= m - rest) {
    for (int64_t t = 0; t < rest; ++t) {
      queued.push_back(std::move(queued.front()));
      queued.pop_front();
    }
  } else {
    for (int64_t t = rest; t < m; ++t) {
      queued.push_front(std::move(queued.back()));
      queued.pop_back();
    }
  }
}

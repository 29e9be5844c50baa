// The first-in first-out record queue of the multilevel feedback queue and the
// round robins that queue, the storage of its nodes, and the closed-form run
// of round-robin steps over it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <new>
#include <queue>

#include "core/process_record.h"
#include "core/run_log.h"

namespace recordQueueDetail {

// Storage for the queues' nodes, which lives as long as the queues do: a
// node given back goes on a list of free ones and is the next handed out, so
// that queuing a record allocates nothing once the queues have held as many
// records at once as they ever will (in a cycle, the count). One per node
// size; storage comes in blocks of NODES_PER_BLOCK and is never given back.
template <size_t SIZE, size_t ALIGN>
class NodeStore {
 public:
  static void* take() {
    if (free_ == nullptr) grow();
    Slot* slot = free_;
    free_ = slot->next;
    return slot;
  }
  static void give(void* node) noexcept {
    Slot* slot = static_cast<Slot*>(node);
    slot->next = free_;
    free_ = slot;
  }

 private:
  union Slot {
    Slot* next;
    alignas(ALIGN) unsigned char bytes[SIZE];
  };
  static constexpr size_t NODES_PER_BLOCK = 64;
  static void grow() {
    Slot* block =
        static_cast<Slot*>(::operator new(sizeof(Slot) * NODES_PER_BLOCK));
    for (size_t i = 0; i < NODES_PER_BLOCK; ++i) give(block + i);
  }
  static inline Slot* free_ = nullptr;
};

template <typename T>
struct NodeAllocator {
  using value_type = T;
  NodeAllocator() = default;
  template <typename U>
  NodeAllocator(const NodeAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(NodeStore<sizeof(T), alignof(T)>::take());
  }
  void deallocate(T* node, size_t n) noexcept {
    if (n != 1) {
      ::operator delete(node);
      return;
    }
    NodeStore<sizeof(T), alignof(T)>::give(node);
  }
  friend bool operator==(const NodeAllocator&, const NodeAllocator&) {
    return true;
  }
  friend bool operator!=(const NodeAllocator&, const NodeAllocator&) {
    return false;
  }
};

}  // namespace recordQueueDetail

// Holds copies, so a change to a queued record never reaches the table it
// came from. A list, so that a record goes from the front of one queue to the
// back of another, or of the same, by relinking rather than copying; its
// nodes from the store above.
using RecordList =
    std::list<ProcessRecord, recordQueueDetail::NodeAllocator<ProcessRecord>>;
using RecordQueue = std::queue<ProcessRecord, RecordList>;

// Round-robin steps over a queue that nothing else enters: step t (from 0)
// gives `quantum` units to the record at position t mod m, which then goes to
// the back. A step is plain when that record still has units left after it.
// Counts of steps and sums of quanta are 64-bit: a hundred records of a huge
// quantum make a round longer than 32 bits hold.

namespace recordQueueDetail {

// std::queue keeps its container protected; a derived class may name it, and
// this is the one place that does, to read, adjust and relink records in
// place.
inline RecordList& queuedRecords(RecordQueue& queue) {
  struct Access : RecordQueue {
    static RecordList& of(RecordQueue& q) { return q.*&Access::c; }
  };
  return Access::of(queue);
}

}  // namespace recordQueueDetail

// How many steps from now are plain in a row, at most `bound`. When the front
// finishes in the very next step this is 0, found on the first record.
inline int64_t plainSteps(RecordQueue& queue, int32_t quantum, int64_t bound) {
  const RecordList& queued = recordQueueDetail::queuedRecords(queue);
  const int64_t m = static_cast<int64_t>(queued.size());
  // Record j is served in steps j, j + m, ... and its last step is in round
  // (remaining - 1) / quantum (round 0 when it has nothing left), so the
  // first step that finishes a record is that of the first record with the
  // least last round. Records at or past the bound cannot end the run sooner.
  // What is compared is the count of rounds the record needs, the last round
  // plus one but 0 for nothing left, which needs no test for that case: the
  // first record that needs at most one is the first in the last round.
  uint32_t least = UINT32_MAX;
  int64_t at = 0;
  const int64_t visited = std::min(m, bound);
  auto r = queued.begin();
  const uint32_t q = static_cast<uint32_t>(quantum);
  for (int64_t j = 0; j < visited; ++j, ++r) {
    const uint32_t rounds = (static_cast<uint32_t>(r->remaining) + q - 1) / q;
    if (rounds < least) {
      least = rounds;
      at = j;
      if (least <= 1) break;
    }
  }
  const uint32_t lastRound = least - (least != 0 ? 1 : 0);
  return std::min(bound, lastRound * m + at);
}

// Carries out `steps` plain steps at once: whole rounds by subtraction in
// place, which leaves the order as it is, then the rest of one round, whose
// records go to the back.
inline void runPlainSteps(RecordQueue& queue, int32_t quantum, int64_t steps) {
  RecordList& queued = recordQueueDetail::queuedRecords(queue);
  const int64_t m = static_cast<int64_t>(queued.size());
  const int32_t lost = static_cast<int32_t>(steps / m * quantum);
  const int64_t rest = steps % m;
  auto it = queued.begin();
  for (int64_t j = 0; j < rest; ++j, ++it) it->remaining -= lost + quantum;
  const auto restEnd = it;
  if (lost != 0) {
    for (; it != queued.end(); ++it) it->remaining -= lost;
  }
  queued.splice(queued.end(), queued, queued.begin(), restEnd);
}

// Tells the run log what `steps` plain steps from `clock` run: the record at
// position j, once every round from clock + j * quantum.
inline void logPlainSteps(RecordQueue& queue, int32_t quantum, int64_t steps,
                          int64_t clock) {
  if (!runLogOn) return;
  const RecordList& queued = recordQueueDetail::queuedRecords(queue);
  const int64_t m = static_cast<int64_t>(queued.size());
  int64_t j = 0;
  for (auto r = queued.begin(); r != queued.end() && j < steps; ++r, ++j) {
    const int64_t rounds = steps / m + (j < steps % m ? 1 : 0);
    logTrain(*r, {clock + j * quantum, m * quantum, quantum, rounds});
  }
}

// Finds and carries out the plain steps that come next, at most `bound`,
// the first at `clock`; returns how many there were.
inline int64_t runPlainStepsUpTo(RecordQueue& queue, int32_t quantum,
                                 int64_t bound, int64_t clock) {
  const int64_t plain = plainSteps(queue, quantum, bound);
  if (plain > 0) {
    logPlainSteps(queue, quantum, plain, clock);
    runPlainSteps(queue, quantum, plain);
  }
  return plain;
}

// The same as pushing a copy of the front of `from` onto `to` and popping
// `from`, without the copy.
inline void requeueFront(RecordQueue& from, RecordQueue& to) {
  RecordList& src = recordQueueDetail::queuedRecords(from);
  RecordList& dst = recordQueueDetail::queuedRecords(to);
  dst.splice(dst.end(), src, src.begin());
}

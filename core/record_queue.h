// The first-in first-out record queue of the multilevel feedback queue and the
// round robins that queue, the storage of its nodes, and the closed-form run
// of round-robin steps over it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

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

// A queue's node: its record and the next node of the ring.
struct Node {
  Node* next;
  ProcessRecord record;
};
using Store = NodeStore<sizeof(Node), alignof(Node)>;

// Walks a queue front to back, by the count of nodes left.
class Walk {
 public:
  Walk(Node* node, size_t left) : node_(node), left_(left) {}
  ProcessRecord& operator*() const { return node_->record; }
  ProcessRecord* operator->() const { return &node_->record; }
  Walk& operator++() {
    node_ = node_->next;
    --left_;
    return *this;
  }
  bool operator!=(const Walk& other) const { return left_ != other.left_; }

 private:
  Node* node_;
  size_t left_;
};

}  // namespace recordQueueDetail

// Holds copies, so a change to a queued record never reaches the table it
// came from. A ring of singly linked nodes from the store above, held by its
// back, whose next is the front: a record goes from the front of one queue to
// the back of another, or of the same, by relinking rather than copying, and
// the ring turns by several places at once by taking another back, each a
// few moves inline.
class RecordQueue {
 public:
  using Node = recordQueueDetail::Node;

  RecordQueue() = default;
  RecordQueue(const RecordQueue& other) { append(other); }
  RecordQueue(RecordQueue&& other) noexcept
      : back_(other.back_),
        size_(other.size_),
        plainAhead_(other.plainAhead_),
        plainQuantum_(other.plainQuantum_) {
    other.back_ = nullptr;
    other.size_ = 0;
    other.plainAhead_ = -1;
  }
  RecordQueue& operator=(const RecordQueue& other) {
    if (this != &other) {
      clear();
      append(other);
    }
    return *this;
  }
  RecordQueue& operator=(RecordQueue&& other) noexcept {
    if (this != &other) {
      clear();
      back_ = other.back_;
      size_ = other.size_;
      plainAhead_ = other.plainAhead_;
      plainQuantum_ = other.plainQuantum_;
      other.back_ = nullptr;
      other.size_ = 0;
      other.plainAhead_ = -1;
    }
    return *this;
  }
  ~RecordQueue() { clear(); }

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  // A change made to a queued record through these is to be followed by
  // pop or moveFrontTo before the next kept run (see knownPlainSteps), as
  // every discipline's is: the front is served, then moved or finished.
  ProcessRecord& front() { return back_->next->record; }
  const ProcessRecord& front() const { return back_->next->record; }
  ProcessRecord& back() { return back_->record; }

  void push(const ProcessRecord& record) {
    Node* node = new (recordQueueDetail::Store::take()) Node{nullptr, record};
    link(node);
    joined(node->record);
  }
  void pop() {
    plainAhead_ = -1;
    Node* node = unlinkFront();
    node->~Node();
    recordQueueDetail::Store::give(node);
  }

  // The front to the back of `to`, which may be this queue; not empty.
  void moveFrontTo(RecordQueue& to) {
    plainAhead_ = -1;
    if (&to == this) {
      back_ = back_->next;
    } else {
      Node* node = unlinkFront();
      to.link(node);
      to.joined(node->record);
    }
  }

  // Front to back; `turnTo` makes `node`, one of this queue's, the back, so
  // that the nodes up to it follow the others in the same order.
  recordQueueDetail::Walk begin() const {
    return {back_ == nullptr ? nullptr : back_->next, size_};
  }
  recordQueueDetail::Walk begin() {
    plainAhead_ = -1;
    return static_cast<const RecordQueue&>(*this).begin();
  }
  recordQueueDetail::Walk end() const { return {nullptr, 0}; }
  void turnTo(Node* node) { back_ = node; }
  // The back, whose next is the front; null when empty. The closed forms
  // walk from it by the count of records, with no other test.
  Node* backNode() const { return back_; }

  // What the closed form last found and kept, while nothing else has changed
  // the queue but records joining it: how many plain steps of `quantum` come
  // before the first that finishes a record; -1 when not known. A joining
  // record keeps it known: the records already queued keep their order of
  // finishing, as a round only grows by one step at its end, and the first
  // of them is compared with the new one. Most runs end at an arrival, and
  // the run after the arrival then needs no look at the records.
  int64_t knownPlainSteps(int32_t quantum) const {
    return quantum == plainQuantum_ ? plainAhead_ : -1;
  }
  void keepPlainSteps(int32_t quantum, int64_t steps) {
    plainQuantum_ = quantum;
    plainAhead_ = steps;
  }

 private:
  void link(Node* node) {
    if (back_ == nullptr) {
      node->next = node;
    } else {
      node->next = back_->next;
      back_->next = node;
    }
    back_ = node;
    ++size_;
  }
  Node* unlinkFront() {
    Node* front = back_->next;
    if (front == back_) {
      back_ = nullptr;
    } else {
      back_->next = front->next;
    }
    --size_;
    return front;
  }
  // Step t is of the record at t mod m, and a record's last step is in round
  // rounds - 1, so the first step that finishes a record is the least of
  // (rounds - 1) m + position, rounds - 1 counted as 0 for nothing left.
  void joined(const ProcessRecord& record) {
    if (plainAhead_ >= 0) joinedKnowing(record);
  }
  // Out of line: inline, it grows every move between queues, and the
  // steps the multilevel feedback queue runs one at a time would stop being
  // inlined where they are called.
  [[gnu::noinline]] void joinedKnowing(const ProcessRecord& record) {
    const int64_t before = static_cast<int64_t>(size_) - 1;
    if (before == 0) {
      plainAhead_ = -1;
      return;
    }
    const int64_t m = before + 1;
    const int64_t first = plainAhead_ / before * m + plainAhead_ % before;
    const uint32_t q = static_cast<uint32_t>(plainQuantum_);
    const uint32_t rounds =
        (static_cast<uint32_t>(record.remaining) + q - 1) / q;
    const int64_t last = rounds - (rounds != 0 ? 1 : 0);
    plainAhead_ = std::min(first, last * m + before);
  }
  void clear() {
    while (!empty()) pop();
  }
  void append(const RecordQueue& other) {
    for (auto r = other.begin(); r != other.end(); ++r) push(*r);
  }

  Node* back_ = nullptr;
  size_t size_ = 0;
  int64_t plainAhead_ = -1;
  int32_t plainQuantum_ = 0;
};

// Round-robin steps over a queue that nothing else enters: step t (from 0)
// gives `quantum` units to the record at position t mod m, which then goes to
// the back. A step is plain when that record still has units left after it.
// Counts of steps and sums of quanta are 64-bit: a hundred records of a huge
// quantum make a round longer than 32 bits hold.

// How many steps from now are plain in a row, at most `bound`, for a run
// that keeps what it found: `known` is set when the count found is that of
// an unbounded run, which may pass the bound, every record having been
// looked at. When the front finishes in the very next step this is 0, found
// on the first record.
inline int64_t plainSteps(const RecordQueue& queue, int32_t quantum,
                          int64_t bound, bool& known) {
  const int64_t m = static_cast<int64_t>(queue.size());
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
  const RecordQueue::Node* node = queue.backNode();
  const uint32_t q = static_cast<uint32_t>(quantum);
  known = false;
  for (int64_t j = 0; j < visited; ++j) {
    node = node->next;
    const uint32_t rounds =
        (static_cast<uint32_t>(node->record.remaining) + q - 1) / q;
    if (rounds < least) {
      least = rounds;
      at = j;
      // Its last round; a run so short is not worth keeping.
      if (least <= 1) return std::min(bound, at);
    }
  }
  const uint32_t lastRound = least - 1;
  known = m > 0 && visited == m;
  return known ? lastRound * m + at : std::min(bound, lastRound * m + at);
}

// The same without keeping it: at most `bound` whatever was found.
inline int64_t plainSteps(const RecordQueue& queue, int32_t quantum,
                          int64_t bound) {
  bool known = false;
  return std::min(bound, plainSteps(queue, quantum, bound, known));
}

// Carries out `steps` plain steps at once: whole rounds by subtraction in
// place, which leaves the order as it is, then the rest of one round, whose
// records go to the back.
inline void runPlainSteps(RecordQueue& queue, int32_t quantum, int64_t steps) {
  const int64_t m = static_cast<int64_t>(queue.size());
  const int32_t lost = static_cast<int32_t>(steps / m * quantum);
  const int64_t rest = steps % m;
  RecordQueue::Node* node = queue.backNode();
  for (int64_t j = 0; j < rest; ++j) {
    node = node->next;
    node->record.remaining -= lost + quantum;
  }
  RecordQueue::Node* const restBack = node;
  if (lost != 0) {
    for (int64_t j = rest; j < m; ++j) {
      node = node->next;
      node->record.remaining -= lost;
    }
  }
  if (rest > 0) queue.turnTo(restBack);
}

// Tells the run log what `steps` plain steps from `clock` run: the record at
// position j, once every round from clock + j * quantum.
inline void logPlainSteps(const RecordQueue& queue, int32_t quantum,
                          int64_t steps, int64_t clock) {
  if (!runLogOn) return;
  const int64_t m = static_cast<int64_t>(queue.size());
  int64_t j = 0;
  for (auto r = queue.begin(); r != queue.end() && j < steps; ++r, ++j) {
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

// The same, keeping what it found in the queue (see knownPlainSteps) and
// using what was kept: for a queue whose runs most often end at an arrival
// that joins it, as the bottom level of the multilevel feedback queue's do.
inline int64_t runKeptPlainStepsUpTo(RecordQueue& queue, int32_t quantum,
                                     int64_t bound, int64_t clock) {
  int64_t ahead = queue.knownPlainSteps(quantum);
  bool known = ahead >= 0;
  if (!known) ahead = plainSteps(queue, quantum, bound, known);
  const int64_t plain = std::min(bound, ahead);
  if (plain > 0) {
    logPlainSteps(queue, quantum, plain, clock);
    runPlainSteps(queue, quantum, plain);
  }
  if (known) queue.keepPlainSteps(quantum, ahead - std::max<int64_t>(plain, 0));
  return plain;
}

// The same as pushing a copy of the front of `from` onto `to` and popping
// `from`, without the copy.
inline void requeueFront(RecordQueue& from, RecordQueue& to) {
  from.moveFrontTo(to);
}

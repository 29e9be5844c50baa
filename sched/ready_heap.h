// The ready records of a discipline that runs the least of some key among
// them, the earlier in table order on a tie, kept as a heap of table
// indices: an arrival and a choice cost log N instead of a pass over the
// table. The record on top may have its key fall while it runs (the
// preemptive disciplines' remaining time): it stays on top.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "core/process_record.h"

// `Later()(a, b)`: record a of the discipline's table is chosen after b.
template <typename Later>
struct ReadyHeap {
  int32_t at[MAX_PROCESSES];
  int32_t count = 0;

  void clear() { count = 0; }
  bool empty() const { return count == 0; }
  void push(int32_t index) {
    at[count++] = index;
    std::push_heap(at, at + count, Later());
  }
  int32_t top() const { return at[0]; }
  int32_t pop() {
    std::pop_heap(at, at + count, Later());
    return at[--count];
  }
};

// The order of a table by one field, then table order.
template <const ProcessRecord* TABLE, int32_t ProcessRecord::*FIELD>
struct LaterBy {
  bool operator()(int32_t a, int32_t b) const {
    const int32_t ka = TABLE[a].*FIELD;
    const int32_t kb = TABLE[b].*FIELD;
    return ka != kb ? ka > kb : a > b;
  }
};

// The same order for a key that stays as it is while a record waits (the
// non-preemptive disciplines'), kept with the index in one number, key times
// 2^32 plus index, so that a comparison is one instruction rather than two
// loads from the table and a tie test.
class KeyedReadyHeap {
 public:
  void clear() { count_ = 0; }
  bool empty() const { return count_ == 0; }
  void push(int32_t index, int32_t key) {
    at_[count_++] = int64_t{key} * (int64_t{1} << 32) + index;
    std::push_heap(at_, at_ + count_, std::greater<int64_t>());
  }
  int32_t pop() {
    std::pop_heap(at_, at_ + count_, std::greater<int64_t>());
    return static_cast<int32_t>(at_[--count_] & 0xffffffff);
  }

 private:
  int64_t at_[MAX_PROCESSES];
  int32_t count_ = 0;
};

/*
 * Turns a seed into process lists and prints them as dialogue input. drawCycle leaves its list in
 * the shared inputTable and processCount, which printProblem then reads. The caller keeps the
 * state between cycles, so one seed yields one continuous stream, and adding, dropping or
 * reordering a draw changes what follows it.
 */
#include "app/exercise.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "sched/disciplines.h"

uint64_t nextDraw(uint64_t& state) {
  state += 0x9E3779B97F4A7C15u;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

int64_t drawBetween(uint64_t& state, int64_t lo, int64_t hi) {
  // A range of one value gives a span of 1 and returns lo, but still uses up a draw.
  const auto span = static_cast<uint64_t>(hi - lo) + 1;
  return lo + static_cast<int64_t>(nextDraw(state) % span);
}

bool exerciseTooLong(const ExerciseOptions& exercise) {
  // Widened before the arithmetic: arrival 2147483646 with one process of service 1 gives
  // 2147483648, which 32 bits would overflow.
  const int64_t latest =
      int64_t{exercise.maxArrival} +
      int64_t{exercise.processes} * (int64_t{exercise.maxService} + 1);
  return latest > INT32_MAX;
}

std::string exerciseName(int32_t i, int32_t count) {
  if (count <= 26) return std::string(1, static_cast<char>('A' + i));
  return "P" + std::to_string(i + 1);
}

void drawCycle(uint64_t& state, const ExerciseOptions& exercise,
               bool withPriority) {
  struct Drawn {
    int32_t arrival;
    int32_t service;
    int32_t priority;
  };
  const int32_t count = exercise.processes;
  std::vector<Drawn> drawn(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    Drawn& d = drawn[static_cast<size_t>(i)];
    // The first process takes arrival 0 without a draw. No arrival is below 0 and the sort is
    // stable, so it stays first.
    d.arrival =
        i == 0
            ? 0
            : static_cast<int32_t>(drawBetween(state, 0, exercise.maxArrival));
    d.service =
        static_cast<int32_t>(drawBetween(state, 1, exercise.maxService));
    // Without priorities no draw is made, so the same seed gives different lists from the second
    // process on.
    d.priority =
        withPriority
            ? static_cast<int32_t>(drawBetween(state, 1, exercise.maxPriority))
            : 0;
  }
  std::stable_sort(
      drawn.begin(), drawn.end(),
      [](const Drawn& a, const Drawn& b) { return a.arrival < b.arrival; });
  releaseWorkingNames();
  processCount = count;
  for (int32_t i = 0; i < count; ++i) {
    ProcessRecord& r = inputTable[i];
    const Drawn& d = drawn[static_cast<size_t>(i)];
    r.name = exerciseName(i, count);
    r.arrival = d.arrival;
    r.remaining = d.service;
    r.priority = d.priority;
    r.taken = false;
  }
}

void printProblem(bool withPriority) {
  printLine({processCount});
  for (int32_t i = 0; i < processCount; ++i) {
    const ProcessRecord& r = inputTable[i];
    if (withPriority) {
      printLine({r.name, " ", r.arrival, " ", r.remaining, " ", r.priority});
    } else {
      printLine({r.name, " ", r.arrival, " ", r.remaining});
    }
  }
}

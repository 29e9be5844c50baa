// Exercises from a seed: the generator's settings, its stream of draws and
// the cycles it draws, and a drawn cycle as the dialogue's own input.
#pragma once

#include <cstdint>
#include <string>

struct ExerciseOptions {
  bool on = false;  // -r was given
  uint64_t seed = 0;
  int32_t processes = 5;
  int32_t maxArrival = 10;
  int32_t maxService = 10;
  int32_t maxPriority = 5;
  int32_t cycles = 1;
  bool problemOnly = false;  // --problem: the input alone, no report
};

constexpr int32_t MOST_EXERCISE_CYCLES = 1000000;

// The next draw of the SplitMix64 stream whose state is `state`.
uint64_t nextDraw(uint64_t& state);

// A value from lo to hi (lo <= hi) from the next draw: lo + draw % (hi - lo +
// 1).
int64_t drawBetween(uint64_t& state, int64_t lo, int64_t hi);

// Whether a cycle drawn with these settings could take a clock past the
// dialogue's time bound: A + N (S + 1) > 2147483647.
bool exerciseTooLong(const ExerciseOptions& exercise);

// The name of process `i` (from 0) of a cycle of `count`: A, B, C ... or,
// past 26 processes, P1 to PN.
std::string exerciseName(int32_t i, int32_t count);

// Draws the next cycle into inputTable and processCount, already in arrival
// order (stable) and named in that order; priorities only when asked for.
void drawCycle(uint64_t& state, const ExerciseOptions& exercise,
               bool withPriority);

// The drawn cycle as the dialogue reads it: the count, then a line a process.
void printProblem(bool withPriority);

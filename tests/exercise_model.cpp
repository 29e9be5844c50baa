/*
 * Draws the processes of each cycle from one seeded stream, sorts them by arrival and prints them
 * as problem text. The stream runs on from cycle to cycle, so the number and order of the draws
 * are part of the result: one draw more or less changes everything after it.
 */
#include "tests/exercise_model.h"

#include <vector>

namespace {

// The stream of draws, its mixing steps one per line as the rule has them.
struct Draws {
  uint64_t state;

  uint64_t next() {
    state = state + 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = z ^ (z >> 30);
    z = z * 0xBF58476D1CE4E5B9ull;
    z = z ^ (z >> 27);
    z = z * 0x94D049BB133111EBull;
    z = z ^ (z >> 31);
    return z;
  }

  int64_t from(int64_t lo, int64_t hi) {
    // Both ends are included: from(1, 6) reduces modulo 6 and gives 1 to 6. The subtraction is
    // unsigned, so a wide range does not overflow.
    const uint64_t values =
        static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
    return lo + static_cast<int64_t>(next() % values);
  }
};

struct Drawn {
  int64_t arrival;
  int64_t service;
  int64_t priority;
};

}  // namespace

std::string modelProblemText(const ExerciseModelSettings& settings) {
  Draws draws{settings.seed};
  std::string text;
  for (int32_t cycle = 0; cycle < settings.cycles; ++cycle) {
    std::vector<Drawn> order;
    for (int32_t i = 0; i < settings.processes; ++i) {
      Drawn d{};
      // The first process arrives at 0 without using up a draw.
      d.arrival = i == 0 ? 0 : draws.from(0, settings.maxArrival);
      d.service = draws.from(1, settings.maxService);
      if (settings.maxPriority > 0)
        d.priority = draws.from(1, settings.maxPriority);
      // Insertion after every earlier draw that arrives no later: stable.
      size_t at = order.size();
      while (at > 0 && order[at - 1].arrival > d.arrival) --at;
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), d);
    }
    text += std::to_string(settings.processes) + "\n";
    for (size_t i = 0; i < order.size(); ++i) {
      std::string name;
      // Names follow arrival order, not draw order. Letters end at Z, so 27 processes are named P1
      // to P27.
      if (settings.processes > 26) {
        name = "P" + std::to_string(i + 1);
      } else {
        name = std::string(1, static_cast<char>('A' + i));
      }
      text += name + " " + std::to_string(order[i].arrival) + " " +
              std::to_string(order[i].service);
      if (settings.maxPriority > 0)
        text += " " + std::to_string(order[i].priority);
      text += "\n";
    }
  }
  return text;
}

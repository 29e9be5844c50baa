// The pseudo-random numbers of the randomized tests and the benchmarks:
// splitmix64, small, fast and the same on every platform, so a seed always
// gives the same cycles.
#pragma once

#include <cstdint>

struct Rng {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  int32_t in(int32_t lo, int32_t hi) {  // inclusive
    return lo +
           static_cast<int32_t>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool chance(int percent) { return in(1, 100) <= percent; }
};

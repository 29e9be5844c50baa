// The production simulations against the literal models, on many random
// cycles built to hit the hard spots: equal arrivals, zero services, arrivals
// at the very end of a slice or dispatch, arrivals mid-round, idle gaps,
// negative arrivals, equal and negative priorities; each cycle under random
// slices and levels, small ones and ones larger than any service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/cycle_runner.h"
#include "tests/explain_check.h"
#include "tests/parameters_guard.h"
#include "tests/reference_model.h"
#include "tests/report_check.h"
#include "tests/rng.h"

namespace {

int32_t randomCount(Rng& rng) {
  const int32_t pick = rng.in(1, 10);
  if (pick <= 5) return rng.in(1, 8);
  if (pick <= 8) return rng.in(9, 30);
  return rng.in(31, 100);
}

int32_t randomArrival(Rng& rng, int mode, int32_t i, int32_t count) {
  switch (mode) {
    case 0:
      return 0;  // everything at once
    case 1:
      return rng.in(0, 4);  // a few crowded instants
    case 2:
      return rng.in(0, 6 * count);  // spread, with gaps
    case 3:
      return rng.in(-20, 20);  // negative arrivals
    case 4:
      return 4 * rng.in(0, 3 * count) + rng.in(-1, 1);  // near dispatch ends
    default:
      return i * rng.in(0, 12) + rng.in(0, 2);  // waves and idle gaps
  }
}

// Mostly few priorities, so that ties are common; now and then any 32-bit
// value.
int32_t randomPriority(Rng& rng, int mode) {
  switch (mode) {
    case 0:
      return 0;
    case 1:
      return rng.in(-2, 2);
    default:
      return static_cast<int32_t>(static_cast<uint32_t>(rng.next()));
  }
}

std::vector<TypedProcess> randomCycle(Rng& rng) {
  const int32_t count = randomCount(rng);
  const int arrivalMode = rng.in(0, 5);
  // Mostly short jobs; now and then long ones, for many rounds in one skip.
  const int pick = rng.in(1, 100);
  const int32_t longest = pick <= 65   ? rng.in(1, 12)
                          : pick <= 95 ? rng.in(13, 60)
                                       : rng.in(61, 1500);
  const int zeroPercent = rng.chance(50) ? 0 : rng.in(5, 40);
  const int priorityMode = rng.in(0, 3);
  std::vector<TypedProcess> ps;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t service = rng.chance(zeroPercent) ? 0 : rng.in(1, longest);
    ps.push_back({"P" + std::to_string(i),
                  randomArrival(rng, arrivalMode, i, count), service,
                  randomPriority(rng, priorityMode)});
  }
  return ps;
}

// A slice of one unit or a few, about a service, or beyond every service.
int32_t randomSlice(Rng& rng) {
  const int pick = rng.in(1, 10);
  if (pick <= 5) return rng.in(1, 4);
  if (pick <= 8) return rng.in(5, 40);
  if (pick <= 9) return rng.in(41, 2000);
  return rng.in(2001, INT32_MAX);
}

// Now and then today's parameters; otherwise a random quantum and 1 to 16
// random levels, in no particular order.
SchedParameters randomParameters(Rng& rng) {
  SchedParameters p;
  if (rng.chance(15)) return p;
  p.quantum = randomSlice(rng);
  p.levelCount = rng.in(1, MAX_LEVELS);
  const bool small = rng.chance(50);
  for (int32_t k = 0; k < p.levelCount; ++k) {
    p.levels[k] = small ? rng.in(1, 4) : randomSlice(rng);
  }
  return p;
}

constexpr int CYCLES_PER_SEED = 2500;
constexpr uint64_t SEEDS[] = {1, 2, 3, 20261221};

}  // namespace

TEST(Differential, ProductionMatchesTheLiteralModels) {
  for (uint64_t seed : SEEDS) {
    Rng rng{seed};
    for (int n = 0; n < CYCLES_PER_SEED; ++n) {
      const std::vector<TypedProcess> ps = randomCycle(rng);
      const ParametersGuard use(randomParameters(rng));
      const std::string failure = checkAgainstModels(ps);
      ASSERT_EQ(failure, "")
          << "seed " << seed << ", cycle " << n << ", " << shownParameters();
    }
  }
}

TEST(Differential, WholeCyclesSatisfyTheReportInvariants) {
  Rng rng{7};
  for (int n = 0; n < 500; ++n) {
    const std::vector<TypedProcess> ps = randomCycle(rng);
    const std::string failure = checkCycleReport(ps, runProductionCycle(ps));
    ASSERT_EQ(failure, "") << "cycle " << n << "\n" << typedCycle(ps);
  }
}

// Any sections in any order, under any parameters, as -d, -q and -Q give
// them; with the blocks now and then, whose sections must be the same.
TEST(Differential, ChosenSectionsSatisfyTheReportInvariants) {
  Rng rng{8};
  for (int n = 0; n < 500; ++n) {
    const std::vector<TypedProcess> ps = randomCycle(rng);
    ExplainOptions options{false, false, {}, randomParameters(rng)};
    SectionList& sections = options.sections;
    sections.count = rng.in(1, DISCIPLINE_COUNT);
    int32_t rows[DISCIPLINE_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int32_t i = DISCIPLINE_COUNT - 1; i > 0; --i) {
      std::swap(rows[i], rows[rng.in(0, i)]);
    }
    std::copy(rows, rows + sections.count, sections.rows);
    const ParametersGuard use(options.parameters);
    const std::string report = runProductionCycle(ps, options);
    std::string failure = checkCycleReport(ps, report, sections);
    if (failure.empty() && rng.chance(20)) {
      // The blocks' invariants, section by section.
      checkedFreshReport(ps, failure,
                         {true, true, sections, options.parameters});
    }
    ASSERT_EQ(failure, "") << "cycle " << n << ", " << shownParameters() << "\n"
                           << typedCycle(ps, true);
  }
}

TEST(Differential, StatisticsAndTimelineMatchTheLiteralModels) {
  for (uint64_t seed : {4u, 5u}) {
    Rng rng{seed};
    for (int n = 0; n < 600; ++n) {
      const std::vector<TypedProcess> ps = randomCycle(rng);
      const ParametersGuard use(randomParameters(rng));
      for (Discipline d : EVERY_DISCIPLINE) {
        const std::string failure = checkExplainedAgainstModel(d, ps);
        ASSERT_EQ(failure, "") << "seed " << seed << ", cycle " << n;
      }
    }
  }
}

// Times far beyond what the literal models can step through, so that every
// skip's runs reach the blocks as whole trains over cells of many units.
TEST(Differential, BlocksHoldTheirInvariantsAtAnyMagnitude) {
  Rng rng{11};
  for (int n = 0; n < 300; ++n) {
    const int32_t count = randomCount(rng);
    const int32_t longest = rng.in(1, 20000000);
    const int32_t spread = rng.chance(50) ? rng.in(0, 1000) : 1000000000;
    const int priorityMode = rng.in(0, 3);
    std::vector<TypedProcess> ps;
    for (int32_t i = 0; i < count; ++i) {
      ps.push_back({"P" + std::to_string(i), rng.in(0, spread),
                    rng.chance(10) ? 0 : rng.in(1, longest),
                    randomPriority(rng, priorityMode)});
    }
    const ParametersGuard use(randomParameters(rng));
    for (Discipline d : EVERY_DISCIPLINE) {
      const std::string failure = checkExplainInvariants(d, ps);
      ASSERT_EQ(failure, "") << "cycle " << n << ", " << shownParameters();
    }
  }
}

// Full cycles of 100 records in a few crowds with few service times and few
// priorities, so that most choices of the disciplines that search their
// ready records by key (a heap, or the first of each service) are among
// ties, against the literal models' scans.
TEST(Differential, KeyedChoicesAmongManyTiesMatchTheLiteralModels) {
  const Discipline heaped[] = {Discipline::sjf, Discipline::srtf,
                               Discipline::hrrn, Discipline::priority,
                               Discipline::preemptivePriority};
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Rng rng{seed};
    const int32_t crowds = rng.in(1, 5);
    const int32_t services = rng.in(1, 3);
    const int32_t priorities = rng.in(0, 2);
    std::vector<TypedProcess> ps;
    for (int32_t i = 0; i < 100; ++i) {
      ps.push_back({"P" + std::to_string(i), 40 * rng.in(0, crowds - 1),
                    rng.in(0, services), rng.in(0, priorities)});
    }
    for (Discipline d : heaped) {
      ASSERT_TRUE(hasReferenceModel(d)) << disciplineName(d);
      EXPECT_EQ(runProduction(d, ps), referenceSection(d, ps))
          << disciplineName(d) << ", seed " << seed;
    }
  }
}

// The whole -x output of one section against its literal model's section and
// trace, over random cycles, quanta, levels and priorities.
TEST(Differential, TracesMatchTheLiteralModels) {
  for (uint64_t seed : {12u, 13u, 14u, 15u}) {
    Rng rng{seed};
    for (int n = 0; n < 500; ++n) {
      const std::vector<TypedProcess> ps = randomCycle(rng);
      const ParametersGuard use(randomParameters(rng));
      for (Discipline d : EVERY_DISCIPLINE) {
        ASSERT_EQ(checkTraceAgainstModel(d, ps), "")
            << "seed " << seed << ", cycle " << n << ", " << shownParameters();
      }
    }
  }
}

// At magnitudes only the closed forms reach, a section's trace stays within
// 10 N (N + L) lines, L the levels of mlfq and 1 elsewhere.
TEST(Differential, TracesStayShortAtAnyMagnitude) {
  Rng rng{16};
  for (int n = 0; n < 200; ++n) {
    const int32_t count = randomCount(rng);
    const int32_t longest = rng.in(1, 20000000);
    const int32_t spread = rng.chance(50) ? rng.in(0, 1000) : 1000000000;
    std::vector<TypedProcess> ps;
    for (int32_t i = 0; i < count; ++i) {
      ps.push_back({"P" + std::to_string(i), rng.in(0, spread),
                    rng.chance(10) ? 0 : rng.in(1, longest),
                    randomPriority(rng, rng.in(0, 3))});
    }
    const ParametersGuard use(randomParameters(rng));
    for (Discipline d : EVERY_DISCIPLINE) {
      ExplainOptions options{false, false, {}, schedParameters};
      options.trace = true;
      options.sections.count = 1;
      options.sections.rows[0] = static_cast<int32_t>(d);
      const std::string out = runProductionCycle(ps, options);
      const int64_t lines =
          std::count(out.begin(), out.end(), '\n') - 2 - count;
      const int64_t levels =
          d == Discipline::mlfq ? schedParameters.levelCount : 1;
      ASSERT_LE(lines, 10 * count * (count + levels))
          << disciplineName(d) << ", cycle " << n << ", " << shownParameters();
    }
  }
}

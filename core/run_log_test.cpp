#include "core/run_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/process_record.h"
#include "tests/rng.h"

namespace {

struct Logged {
  int32_t slot;
  RunTrain train;
};

// A fresh log of these trains, in this order.
void logSection(const std::vector<Logged>& trains) {
  runLogOn = true;
  startRunLog();
  for (const Logged& l : trains) {
    ProcessRecord r;
    r.slot = l.slot;
    if (l.train.count == 1 && l.train.period == 0) {
      logRun(r, l.train.start, l.train.length);
    } else {
      logTrain(r, l.train);
    }
  }
  runLogOn = false;
}

std::string text(const std::vector<RunTrain>& runs) {
  std::string s;
  for (const RunTrain& t : runs) {
    s += "(" + std::to_string(t.start) + "," + std::to_string(t.period) + "," +
         std::to_string(t.length) + "," + std::to_string(t.count) + ")";
  }
  return s;
}

}  // namespace

TEST(RunLog, ASlotsRunsJoinWhereOneGoesOnFromTheLast) {
  struct Case {
    const char* name;
    std::vector<Logged> trains;
    const char* slot0;
  } const cases[] = {
      {"stretches that go on join",
       {{0, {0, 0, 5, 1}}, {0, {5, 0, 3, 1}}},
       "(0,0,8,1)"},
      {"another slot's run between them does not part them",
       {{0, {0, 0, 5, 1}}, {1, {5, 0, 0, 1}}, {0, {5, 0, 3, 1}}},
       "(0,0,8,1)"},
      {"a gap parts them",
       {{0, {0, 0, 5, 1}}, {0, {6, 0, 3, 1}}},
       "(0,0,5,1)(6,0,3,1)"},
      {"what follows a dispatch that took no time joins it, not the one before",
       {{0, {0, 0, 5, 1}}, {0, {5, 0, 0, 1}}, {0, {5, 0, 3, 1}}},
       "(0,0,5,1)(5,0,3,1)"},
      {"a dispatch that took no time joins nothing",
       {{0, {0, 0, 5, 1}}, {0, {5, 0, 0, 1}}},
       "(0,0,5,1)(5,0,0,1)"},
      {"a single run keeps its period when it grows",
       {{0, {0, 16, 1, 1}}, {0, {1, 0, 2, 1}}},
       "(0,16,3,1)"},
      {"trains of several never join",
       {{0, {0, 2, 1, 3}}, {0, {5, 0, 1, 1}}, {0, {6, 2, 1, 2}}},
       "(0,2,1,3)(5,0,1,1)(6,2,1,2)"},
  };
  for (const Case& c : cases) {
    logSection(c.trains);
    EXPECT_EQ(text(runsOf(0)), c.slot0) << c.name;
  }
}

TEST(RunLog, SumsAndSortingFollowTheLogAcrossReadsAndSections) {
  // Enough entries to outgrow the storage a few times.
  std::vector<Logged> trains;
  for (int32_t i = 0; i < 5000; ++i) {
    trains.push_back({i % 3, {10 * i, 0, 1 + i % 3, 1}});
  }
  trains.push_back({2, {50000, 4, 2, 5}});
  logSection(trains);
  EXPECT_EQ(runsOf(0).size(), 1667u);
  EXPECT_EQ(unitsOf(0), 1667);
  EXPECT_EQ(unitsOf(1), 2 * 1667);
  EXPECT_EQ(unitsOf(2), 3 * 1666 + 10);
  EXPECT_EQ(firstStartOf(1), 10);
  EXPECT_EQ(text({runsOf(2).back()}), "(50000,4,2,5)");
  // Read, then logged on: the next read has it.
  runLogOn = true;
  ProcessRecord r;
  r.slot = 0;
  logRun(r, 60000, 7);
  runLogOn = false;
  EXPECT_EQ(runsOf(0).size(), 1668u);
  EXPECT_EQ(unitsOf(0), 1667 + 7);
  // A new section forgets the last, even for a slot it never logs.
  logSection({{1, {3, 0, 4, 1}}});
  EXPECT_TRUE(runsOf(0).empty());
  EXPECT_EQ(unitsOf(0), 0);
  EXPECT_EQ(text(runsOf(1)), "(3,0,4,1)");
  EXPECT_EQ(unitsOf(1), 4);
  EXPECT_EQ(firstStartOf(1), 3);
  // And one of as many entries as the last.
  logSection({{0, {8, 0, 2, 1}}});
  EXPECT_EQ(unitsOf(0), 2);
  EXPECT_EQ(unitsOf(1), 0);
  EXPECT_EQ(text(runsOf(0)), "(8,0,2,1)");
}

TEST(RunLog, FinishesKeepTheirOrder) {
  runLogOn = true;
  startRunLog();
  for (int32_t slot : {2, 0, 1}) {
    ProcessRecord r;
    r.slot = slot;
    r.finish = 10 * slot + 1;
    logFinish(r);
  }
  runLogOn = false;
  const FinishOrder order = finishOrder();
  EXPECT_EQ(std::vector<int32_t>(order.begin(), order.end()),
            (std::vector<int32_t>{2, 0, 1}));
  EXPECT_EQ(finishOf(2), 21);
  EXPECT_EQ(finishOf(0), 1);
  startRunLog();
  EXPECT_EQ(finishOrder().size(), 0u);
}

TEST(RunLog, SumsAloneAgreeWithTheSumsOfTheTrains) {
  // Random sections, each logged with its trains and again without, in
  // turns, so that each way follows the other; a slot's runs go on in time,
  // some of no length, some through the out-of-line recorders.
  Rng rng{20};
  for (int section = 0; section < 40; ++section) {
    std::vector<Logged> trains;
    int64_t next[MAX_PROCESSES] = {};
    const int32_t slots = rng.in(1, MAX_PROCESSES);
    const int32_t entries = rng.in(0, 3000);
    for (int32_t i = 0; i < entries; ++i) {
      const int32_t slot = rng.in(0, slots - 1);
      RunTrain t{next[slot] + rng.in(0, 3), 0, rng.in(0, 9), 1};
      if (rng.chance(30)) {
        t.count = rng.in(1, 5);
        t.period = t.length + rng.in(0, 4);
      }
      trains.push_back({slot, t});
      next[slot] = t.start + t.period * (t.count - 1) + t.length;
    }
    int64_t units[2][MAX_PROCESSES];
    int64_t starts[2][MAX_PROCESSES];
    for (int keep = 0; keep < 2; ++keep) {
      runLogOn = true;
      startRunLog((keep == 0) == (section % 2 == 0));
      for (size_t i = 0; i < trains.size(); ++i) {
        const Logged& l = trains[i];
        ProcessRecord r;
        r.slot = l.slot;
        if (i % 3 == 0) {
          recordRun(l.slot, l.train);
        } else if (l.train.count == 1 && l.train.period == 0) {
          logRun(r, l.train.start, l.train.length);
        } else {
          logTrain(r, l.train);
        }
      }
      runLogOn = false;
      const int way = runLogKeepsTrains ? 0 : 1;
      for (int32_t slot = 0; slot < MAX_PROCESSES; ++slot) {
        units[way][slot] = unitsOf(slot);
        starts[way][slot] = firstStartOf(slot);
      }
      if (!runLogKeepsTrains) {
        // Nothing kept but the sums.
        EXPECT_EQ(loggedRuns().end() - loggedRuns().begin(), 0);
      }
    }
    for (int32_t slot = 0; slot < MAX_PROCESSES; ++slot) {
      EXPECT_EQ(units[0][slot], units[1][slot])
          << "section " << section << ", slot " << slot;
      EXPECT_EQ(starts[0][slot], starts[1][slot])
          << "section " << section << ", slot " << slot;
    }
  }
}

// A section that stopped part way with the sums alone (a failed write throws
// out of a cycle) leaves nothing behind: the next section that keeps its
// trains has them.
TEST(RunLog, ASectionAfterOneCutShortWithTheSumsAloneKeepsItsTrains) {
  ProcessRecord r;
  r.slot = 0;
  runLogOn = true;
  startRunLog(false);
  logRun(r, 0, 3);
  runLogOn = false;

  logSection({{0, {5, 0, 2, 1}}});
  EXPECT_EQ(text(runsOf(0)), "(5,0,2,1)");
  EXPECT_EQ(unitsOf(0), 2);
}

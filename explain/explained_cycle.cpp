#include "explain/explained_cycle.h"

#include "core/run_log.h"
#include "explain/comparison.h"
#include "explain/statistics.h"
#include "explain/timeline.h"
#include "sched/fcfs.h"
#include "sched/feedback_round_robin.h"
#include "sched/mlfq.h"
#include "sched/round_robin.h"
#include "sched/sjf.h"

namespace {

struct Section {
  void (*run)();
  TextId header;
};

constexpr Section SECTIONS[SECTION_COUNT] = {
    {runMlfq, MLFQ_HEADER},
    {runSjf, SJF_HEADER},
    {runFcfs, FCFS_HEADER},
    {runRoundRobin, RR_HEADER},
    {runFeedbackRoundRobin, FRR_HEADER}};

}  // namespace

void runExplainedSimulations(const ExplainOptions& options) {
  SectionSummary summaries[SECTION_COUNT];
  runLogOn = true;
  for (int s = 0; s < SECTION_COUNT; ++s) {
    startRunLog();
    SECTIONS[s].run();
    summaries[s].header = SECTIONS[s].header;
    if (options.statistics) summaries[s].means = printStatistics();
    if (options.timeline) printTimeline();
  }
  runLogOn = false;
  if (options.statistics) printComparison(summaries);
}

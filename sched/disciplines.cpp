#include "sched/disciplines.h"

#include "sched/fcfs.h"
#include "sched/feedback_round_robin.h"
#include "sched/hrrn.h"
#include "sched/mlfq.h"
#include "sched/preemptive_priority.h"
#include "sched/priority.h"
#include "sched/round_robin.h"
#include "sched/sjf.h"
#include "sched/srtf.h"
#include "sched/standard_round_robin.h"

SchedParameters schedParameters;

// Constant-initialized, so that it is ready before any dynamic
// initializer reads it. The first five, in this order, are the default
// sections.
constexpr DisciplineEntry DISCIPLINES[DISCIPLINE_COUNT] = {
    {"mlfq", MLFQ_HEADER, MLFQ_TITLE, MLFQ_HELP, prepareMlfq, runMlfq, false,
     mlfqFinished, abandonMlfq},
    {"sjf", SJF_HEADER, SJF_TITLE, SJF_HELP, prepareSjf, runSjf, false,
     sjfTable, nullptr},
    {"fcfs", FCFS_HEADER, FCFS_TITLE, FCFS_HELP, prepareFcfs, runFcfs, false,
     fcfsTable, nullptr},
    {"rr", RR_HEADER, RR_TITLE, RR_HELP, prepareRoundRobin, runRoundRobin,
     false, rrTable, nullptr},
    {"frr", FRR_HEADER, FRR_TITLE, FRR_HELP, prepareFeedbackRoundRobin,
     runFeedbackRoundRobin, false, frrTable, abandonFeedbackRoundRobin},
    {"rrq", STANDARD_RR_HEADER, STANDARD_RR_TITLE, STANDARD_RR_HELP,
     prepareStandardRoundRobin, runStandardRoundRobin, false, rrqTable,
     abandonStandardRoundRobin},
    {"srtf", SRTF_HEADER, SRTF_TITLE, SRTF_HELP, prepareSrtf, runSrtf, false,
     srtfTable, nullptr},
    {"hrrn", HRRN_HEADER, HRRN_TITLE, HRRN_HELP, prepareHrrn, runHrrn, false,
     hrrnTable, nullptr},
    {"prio", PRIORITY_HEADER, PRIORITY_TITLE, PRIORITY_HELP, preparePriority,
     runPriority, true, prioTable, nullptr},
    {"pprio", PREEMPTIVE_PRIORITY_HEADER, PREEMPTIVE_PRIORITY_TITLE,
     PREEMPTIVE_PRIORITY_HELP, preparePreemptivePriority, runPreemptivePriority,
     true, pprioTable, nullptr},
};

int32_t disciplineNamed(std::string_view name) {
  for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
    if (DISCIPLINES[i].name == name) return i;
  }
  return -1;
}

bool usesPriority(const SectionList& sections) {
  for (int32_t s = 0; s < sections.count; ++s) {
    if (DISCIPLINES[sections.rows[s]].usesPriority) return true;
  }
  return false;
}

void releaseWorkingNames() {
  for (const DisciplineEntry& d : DISCIPLINES) releaseNames(d.table);
}

void abandonRuns() {
  for (const DisciplineEntry& d : DISCIPLINES) {
    if (d.abandon != nullptr) d.abandon();
  }
}

/*
 * Binds each discipline's name, texts and functions into one constant table and answers questions
 * about a cycle's sections from it. A name is turned into a row index once; after that a
 * SectionList carries the indices, and the functions here look the row up again. Titles share one
 * path, titleParameters, but take the quantum from two places: a header printed during a run reads
 * schedParameters, which runSection has set for that section, while the title functions read the
 * list, so they also hold once the quantum has been put back.
 */
#include "sched/disciplines.h"

#include <string>

#include "core/line_writers.h"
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
    {"mlfq", MLFQ_HEADER, MLFQ_TITLE, MLFQ_HELP, TitleParameter::levels,
     prepareMlfq, runMlfq, false, mlfqFinished, abandonMlfq},
    {"sjf", SJF_HEADER, SJF_TITLE, SJF_HELP, TitleParameter::none, prepareSjf,
     runSjf, false, sjfTable, nullptr},
    {"fcfs", FCFS_HEADER, FCFS_TITLE, FCFS_HELP, TitleParameter::none,
     prepareFcfs, runFcfs, false, fcfsTable, nullptr},
    {"rr", RR_HEADER, RR_TITLE, RR_HELP, TitleParameter::quantum,
     prepareRoundRobin, runRoundRobin, false, rrTable, nullptr},
    {"frr", FRR_HEADER, FRR_TITLE, FRR_HELP, TitleParameter::quantum,
     prepareFeedbackRoundRobin, runFeedbackRoundRobin, false, frrTable,
     abandonFeedbackRoundRobin},
    {"rrq", STANDARD_RR_HEADER, STANDARD_RR_TITLE, STANDARD_RR_HELP,
     TitleParameter::quantum, prepareStandardRoundRobin, runStandardRoundRobin,
     false, rrqTable, abandonStandardRoundRobin},
    {"srtf", SRTF_HEADER, SRTF_TITLE, SRTF_HELP, TitleParameter::none,
     prepareSrtf, runSrtf, false, srtfTable, nullptr},
    {"hrrn", HRRN_HEADER, HRRN_TITLE, HRRN_HELP, TitleParameter::none,
     prepareHrrn, runHrrn, false, hrrnTable, nullptr},
    {"prio", PRIORITY_HEADER, PRIORITY_TITLE, PRIORITY_HELP,
     TitleParameter::none, preparePriority, runPriority, true, prioTable,
     nullptr},
    {"pprio", PREEMPTIVE_PRIORITY_HEADER, PREEMPTIVE_PRIORITY_TITLE,
     PREEMPTIVE_PRIORITY_HELP, TitleParameter::none, preparePreemptivePriority,
     runPreemptivePriority, true, pprioTable, nullptr},
};

// A count raised without its row would leave a row of nothing, whose run a
// section would call.
static_assert(!DISCIPLINES[DISCIPLINE_COUNT - 1].name.empty(),
              "DISCIPLINE_COUNT counts more rows than DISCIPLINES has");

int32_t disciplineNamed(std::string_view name) {
  for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
    if (DISCIPLINES[i].name == name) return i;
  }
  // Not a valid row: the result must be tested before it indexes DISCIPLINES or enters a
  // SectionList.
  return -1;
}

// The default list, rows 0 to 4, gives false; adding row 8 or 9 makes it true.
bool usesPriority(const SectionList& sections) {
  for (int32_t s = 0; s < sections.count; ++s) {
    if (DISCIPLINES[sections.rows[s]].usesPriority) return true;
  }
  return false;
}

void releaseWorkingNames() {
  for (const DisciplineEntry& d : DISCIPLINES) releaseNames(d.table);
}

// Only queues are emptied here; the tables keep their records and names until releaseWorkingNames.
void abandonRuns() {
  for (const DisciplineEntry& d : DISCIPLINES) {
    if (d.abandon != nullptr) d.abandon();
  }
}

namespace {

// Empty when the matching flag is off, even if the other is on: callers take that as a title
// without brackets.
std::string titleParameters(TitleParameter parameter, int32_t quantum) {
  const SchedParameters& p = schedParameters;
  std::string text;
  if (parameter == TitleParameter::quantum && p.titledQuantum) {
    text = "q=" + std::to_string(quantum);
  } else if (parameter == TitleParameter::levels && p.titledLevels) {
    // Levels 1, 2, 4, 8 give "1,2,4,8", level 1 first.
    for (int32_t i = 0; i < p.levelCount; ++i) {
      if (i > 0) text += ',';
      text += std::to_string(p.levels[i]);
    }
  }
  return text;
}

}  // namespace

void printSectionHeader(TextId header, TextId title, TitleParameter parameter) {
  // With both flags off no text is built at all.
  if (parameter == TitleParameter::none ||
      !(schedParameters.titledQuantum || schedParameters.titledLevels)) {
    printHeader(header);
    return;
  }
  const std::string parameters =
      titleParameters(parameter, schedParameters.quantum);
  // Still possible here, as either flag passes the test above: a quantum section when only the
  // levels are titled.
  if (parameters.empty()) {
    printHeader(header);
  } else {
    printMessage(TITLED_HEADER, {title, parameters});
  }
}

std::string sectionParameters(const SectionList& sections, int32_t s) {
  // With 4 in the list and 1 in schedParameters the title says q=4; a 0 in the list gives q=1.
  const int32_t quantum =
      sections.quanta[s] > 0 ? sections.quanta[s] : schedParameters.quantum;
  return titleParameters(DISCIPLINES[sections.rows[s]].parameter, quantum);
}

std::string sectionTitleUtf8(const SectionList& sections, int32_t s) {
  const TextId title = DISCIPLINES[sections.rows[s]].title;
  const std::string parameters = sectionParameters(sections, s);
  if (parameters.empty()) return FIXED_TEXTS[title].utf8;
  return filledText(TITLED, true, {title, parameters});
}

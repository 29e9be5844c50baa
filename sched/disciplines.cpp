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
    {"mlfq", MLFQ_HEADER, TitleParameter::levels, prepareMlfq, runMlfq, false,
     mlfqFinished, abandonMlfq},
    {"sjf", SJF_HEADER, TitleParameter::none, prepareSjf, runSjf, false,
     sjfTable, nullptr},
    {"fcfs", FCFS_HEADER, TitleParameter::none, prepareFcfs, runFcfs, false,
     fcfsTable, nullptr},
    {"rr", RR_HEADER, TitleParameter::quantum, prepareRoundRobin, runRoundRobin,
     false, rrTable, nullptr},
    {"frr", FRR_HEADER, TitleParameter::quantum, prepareFeedbackRoundRobin,
     runFeedbackRoundRobin, false, frrTable, abandonFeedbackRoundRobin},
    {"rrq", STANDARD_RR_HEADER, TitleParameter::quantum,
     prepareStandardRoundRobin, runStandardRoundRobin, false, rrqTable,
     abandonStandardRoundRobin},
    {"srtf", SRTF_HEADER, TitleParameter::none, prepareSrtf, runSrtf, false,
     srtfTable, nullptr},
    {"hrrn", HRRN_HEADER, TitleParameter::none, prepareHrrn, runHrrn, false,
     hrrnTable, nullptr},
    {"prio", PRIORITY_HEADER, TitleParameter::none, preparePriority,
     runPriority, true, prioTable, nullptr},
    {"pprio", PREEMPTIVE_PRIORITY_HEADER, TitleParameter::none,
     preparePreemptivePriority, runPreemptivePriority, true, pprioTable,
     nullptr},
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

namespace {

std::string titleParameters(TitleParameter parameter, int32_t quantum) {
  const SchedParameters& p = schedParameters;
  std::string text;
  if (parameter == TitleParameter::quantum && p.titledQuantum) {
    text = "q=" + std::to_string(quantum);
  } else if (parameter == TitleParameter::levels && p.titledLevels) {
    for (int32_t i = 0; i < p.levelCount; ++i) {
      if (i > 0) text += ',';
      text += std::to_string(p.levels[i]);
    }
  }
  return text;
}

}  // namespace

void printSectionHeader(TextId header, TitleParameter parameter) {
  if (parameter == TitleParameter::none ||
      !(schedParameters.titledQuantum || schedParameters.titledLevels)) {
    printHeader(header);
    return;
  }
  const std::string parameters =
      titleParameters(parameter, schedParameters.quantum);
  if (parameters.empty()) {
    printHeader(header);
  } else {
    printLine({titled(header, parameters), HEADER_COLON});
  }
}

std::string sectionParameters(const SectionList& sections, int32_t s) {
  const int32_t quantum =
      sections.quanta[s] > 0 ? sections.quanta[s] : schedParameters.quantum;
  return titleParameters(DISCIPLINES[sections.rows[s]].parameter, quantum);
}

std::string sectionTitleUtf8(const SectionList& sections, int32_t s) {
  const std::string_view t =
      FIXED_TEXTS[DISCIPLINES[sections.rows[s]].header].utf8;
  std::string title(t.substr(0, t.size() - 3));  // the full-width colon
  const std::string parameters = sectionParameters(sections, s);
  if (!parameters.empty()) {
    title += FIXED_TEXTS[PARAMETERS_OPEN].utf8;
    title += parameters;
    title += FIXED_TEXTS[PARAMETERS_CLOSE].utf8;
  }
  return title;
}

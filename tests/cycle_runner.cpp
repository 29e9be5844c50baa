#include "tests/cycle_runner.h"

#include <algorithm>
#include <sstream>

#include "app/dialogue.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "sched/fcfs.h"
#include "sched/feedback_round_robin.h"
#include "sched/mlfq.h"
#include "sched/round_robin.h"
#include "sched/sjf.h"
#include "tests/console_guard.h"

namespace {

TextId headerOf(Discipline d) {
  switch (d) {
    case Discipline::mlfq:
      return MLFQ_HEADER;
    case Discipline::sjf:
      return SJF_HEADER;
    case Discipline::fcfs:
      return FCFS_HEADER;
    case Discipline::roundRobin:
      return RR_HEADER;
    case Discipline::feedbackRoundRobin:
      return FRR_HEADER;
  }
  return MLFQ_HEADER;
}

void load(const std::vector<TypedProcess>& ps) {
  processCount = static_cast<int32_t>(ps.size());
  for (size_t i = 0; i < ps.size(); ++i) {
    inputTable[i].name = ps[i].name;
    inputTable[i].arrival = ps[i].arrival;
    inputTable[i].remaining = ps[i].service;
    inputTable[i].taken = false;
  }
  prepareCycle();
}

void run(Discipline d) {
  switch (d) {
    case Discipline::mlfq:
      runMlfq();
      break;
    case Discipline::sjf:
      runSjf();
      break;
    case Discipline::fcfs:
      runFcfs();
      break;
    case Discipline::roundRobin:
      runRoundRobin();
      break;
    case Discipline::feedbackRoundRobin:
      runFeedbackRoundRobin();
      break;
  }
}

}  // namespace

const char* disciplineName(Discipline d) {
  switch (d) {
    case Discipline::mlfq:
      return "mlfq";
    case Discipline::sjf:
      return "sjf";
    case Discipline::fcfs:
      return "fcfs";
    case Discipline::roundRobin:
      return "round robin";
    case Discipline::feedbackRoundRobin:
      return "feedback round robin";
  }
  return "?";
}

void runProduction(Discipline d, const std::vector<TypedProcess>& ps,
                   std::ostream& out) {
  const ConsoleGuard restore;
  setConsole(out, out, false, false);
  load(ps);
  run(d);
}

std::string runProduction(Discipline d, const std::vector<TypedProcess>& ps) {
  std::ostringstream out;
  runProduction(d, ps, out);
  return out.str();
}

std::string runProductionCycle(const std::vector<TypedProcess>& ps,
                               const ExplainOptions& options) {
  std::ostringstream out;
  std::ostringstream err;
  const ConsoleGuard restore;
  setConsole(out, err, false, false);
  load(ps);
  runSimulations(options);
  return out.str();
}

std::vector<TypedProcess> processes(const std::string& list) {
  std::vector<TypedProcess> ps;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    std::istringstream fields(item);
    TypedProcess p;
    fields >> p.name >> p.arrival >> p.service;
    ps.push_back(p);
  }
  return ps;
}

std::string section(Discipline d, const std::string& results) {
  std::string text = std::string(FIXED_TEXTS[headerOf(d)].gbk) + "\n";
  // Entries are split at ", "; the comma inside "(0,3)" has no blank after it.
  size_t start = 0;
  while (start < results.size()) {
    size_t end = results.find(", ", start);
    if (end == std::string::npos) end = results.size();
    text += results.substr(start, end - start) + "\n";
    start = end + 2;
  }
  return text;
}

std::string typedCycle(const std::vector<TypedProcess>& ps) {
  std::string text = std::to_string(ps.size()) + "\n";
  for (const TypedProcess& p : ps) {
    text += p.name + " " + std::to_string(p.arrival) + " " +
            std::to_string(p.service) + "\n";
  }
  return text;
}

std::vector<TypedProcess> cycleFromBytes(const uint8_t* data, size_t size) {
  std::vector<TypedProcess> ps;
  if (size < 3) return ps;
  const size_t count = std::min<size_t>(1 + data[0] % 100, (size - 1) / 2);
  for (size_t i = 0; i < count; ++i) {
    const int32_t arrival = static_cast<int8_t>(data[1 + 2 * i]) / 2 + 48;
    const int32_t service = data[2 + 2 * i] % 32;
    ps.push_back({"P" + std::to_string(i), arrival, service});
  }
  return ps;
}

/*
 * Runs disciplines on records given by a test, captures what they print, and builds the section
 * text to compare with it. A run points the console at a stream, loads the records into the global
 * input table and prepares the cycle, then runs one section or a whole set. Other helpers turn
 * short lists or raw bytes into records.
 */
#include "tests/cycle_runner.h"

#include <algorithm>
#include <sstream>

#include "app/dialogue.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "sched/disciplines.h"
#include "tests/console_guard.h"

namespace {

// The enumerator's value is the row in DISCIPLINES, so the two must keep the same order.
const DisciplineEntry& entry(Discipline d) {
  return DISCIPLINES[static_cast<int32_t>(d)];
}

TextId headerOf(Discipline d) { return entry(d).header; }

// The records go in as given, unsorted; prepareCycle must come after the table and the count are
// filled. The list must fit inputTable.
void load(const std::vector<TypedProcess>& ps) {
  processCount = static_cast<int32_t>(ps.size());
  for (size_t i = 0; i < ps.size(); ++i) {
    inputTable[i].name = ps[i].name;
    inputTable[i].arrival = ps[i].arrival;
    inputTable[i].remaining = ps[i].service;
    inputTable[i].priority = ps[i].priority;
    inputTable[i].taken = false;
  }
  prepareCycle();
}

void run(Discipline d) { runSection(static_cast<int32_t>(d)); }

}  // namespace

const char* disciplineName(Discipline d) { return entry(d).name.data(); }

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
  // Declared after the streams, so it is destroyed first and the console leaves them while they
  // still exist.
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
  // Splitting at the bare comma leaves a blank before the next name, which the extraction skips.
  while (std::getline(in, item, ',')) {
    std::istringstream fields(item);
    TypedProcess p;
    fields >> p.name >> p.arrival >> p.service;
    // The priority is optional: "A 0 3" gets 0, "A 0 4 3" gets 3.
    if (!(fields >> p.priority)) p.priority = 0;
    ps.push_back(p);
  }
  return ps;
}

std::string titledSection(Discipline d, const std::string& parameters,
                          const std::string& results) {
  const std::string header = FIXED_TEXTS[headerOf(d)].gbk;
  // The parameters go before the title's closing colon, which takes two bytes in GBK and so is cut
  // off and added again after the bracket.
  if (parameters.empty()) return section(d, results);
  // "（", the parameters, "）" and the colon "：", in GBK.
  const std::string title = header.substr(0, header.size() - 2) + "\xa3\xa8" +
                            parameters + "\xa3\xa9\xa3\xba";
  // Dropping the plain header leaves its line end and the result lines.
  return title + section(d, results).substr(header.size());
}

std::string section(Discipline d, const std::string& results) {
  std::string text = std::string(FIXED_TEXTS[headerOf(d)].gbk) + "\n";
  // Entries are split at ", "; the comma inside "(0,3)" has no blank after it.
  size_t start = 0;
  while (start < results.size()) {
    size_t end = results.find(", ", start);
    if (end == std::string::npos) end = results.size();
    text += results.substr(start, end - start) + "\n";
    // After the last entry this lies past the end of the string, which ends the loop.
    start = end + 2;
  }
  return text;
}

std::string typedCycle(const std::vector<TypedProcess>& ps, bool withPriority) {
  std::string text = std::to_string(ps.size()) + "\n";
  for (const TypedProcess& p : ps) {
    text += p.name + " " + std::to_string(p.arrival) + " " +
            std::to_string(p.service);
    if (withPriority) text += " " + std::to_string(p.priority);
    text += "\n";
  }
  return text;
}

std::vector<TypedProcess> cycleFromBytes(const uint8_t* data, size_t size) {
  std::vector<TypedProcess> ps;
  if (size < 3) return ps;
  // The first byte asks for 1 to 100 records, cut to the whole pairs of bytes that follow.
  const size_t count = std::min<size_t>(1 + data[0] % 100, (size - 1) / 2);
  for (size_t i = 0; i < count; ++i) {
    // Arrivals fall in -16 to 111 and services in 0 to 31, so ties, idle gaps and zero services
    // can occur. Bytes 5, 10, 40 give one record, P0, with arrival 53 and service 8.
    const int32_t arrival = static_cast<int8_t>(data[1 + 2 * i]) / 2 + 48;
    const int32_t service = data[2 + 2 * i] % 32;
    ps.push_back({"P" + std::to_string(i), arrival, service});
  }
  return ps;
}

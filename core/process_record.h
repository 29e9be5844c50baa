// The process record and the fixed record tables that every simulation of a
// cycle works on, with the count of the current cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t MAX_PROCESSES = 100;

// The longest name taken, in bytes; a longer one is refused, so that memory
// stays bounded whatever the input.
constexpr size_t MAX_NAME_BYTES = 65536;

// One simulated process. Names are held in a growable string so that a name of
// any length comes back byte for byte and never overruns the other fields.
struct ProcessRecord {
  std::string name;
  int32_t remaining = 0;  // service time still to run
  int32_t arrival = 0;
  int32_t finish = 0;
  int32_t priority = 0;  // smaller is more urgent; read when asked for
  bool taken = false;    // meaning owned by the simulation that owns the table
  // The record's place in the sorted tables, set when a cycle is prepared;
  // what the run log knows a record by, whichever copy runs.
  int32_t slot = 0;
};

// Only entries 0 .. processCount - 1 are meaningful in a cycle.
extern int32_t processCount;
extern ProcessRecord inputTable[MAX_PROCESSES];
extern ProcessRecord mlfqFinished[MAX_PROCESSES];
extern ProcessRecord sjfTable[MAX_PROCESSES];
extern ProcessRecord fcfsTable[MAX_PROCESSES];
extern ProcessRecord rrTable[MAX_PROCESSES];
extern ProcessRecord frrTable[MAX_PROCESSES];

// Copies what a working table takes from the input: everything but `finish`,
// which every simulation writes before it prints a record.
void copyForWork(const ProcessRecord& from, ProcessRecord& to);

#include "core/process_record.h"

int32_t processCount = 0;
ProcessRecord inputTable[MAX_PROCESSES];
ProcessRecord mlfqFinished[MAX_PROCESSES];
ProcessRecord sjfTable[MAX_PROCESSES];
ProcessRecord fcfsTable[MAX_PROCESSES];
ProcessRecord rrTable[MAX_PROCESSES];
ProcessRecord frrTable[MAX_PROCESSES];

void copyForWork(const ProcessRecord& from, ProcessRecord& to) {
  to.name = from.name;
  to.arrival = from.arrival;
  to.remaining = from.remaining;
  to.priority = from.priority;
  to.taken = from.taken;
  to.slot = from.slot;
}

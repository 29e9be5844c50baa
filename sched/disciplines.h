// The table of disciplines a cycle can run, by the name an option gives them,
// and the parameters and choice of sections the dialogue sets for a run. The
// one place a discipline is registered: a new one is a unit and a row here.
// Each unit owns its state (its table, clock, counters and queues); the rest
// of the program reaches it only through the unit's row.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/fixed_texts.h"
#include "core/process_record.h"

constexpr int32_t MAX_LEVELS = 16;

// The slices of the disciplines that have them, set once before the cycles.
struct SchedParameters {
  int32_t quantum = 1;  // rr, frr and rrq
  int32_t levelCount = 4;
  int32_t levels[MAX_LEVELS] = {1, 2, 3, 4};  // mlfq, level 1 first
};

extern SchedParameters schedParameters;

struct DisciplineEntry {
  std::string_view name;  // as -d names it
  TextId header;          // the section's first line
  TextId title;           // its name in a table or a document
  TextId help;            // its lines in the help, after its name
  // Fills the unit's own table from the sorted inputTable and resets its
  // clock and counters, just before each run (see runSection).
  void (*prepare)();
  // Simulates the prepared cycle and prints the section in completion order;
  // leaves what it ran in the run log when that is on.
  void (*run)();
  bool usesPriority;  // the dialogue then asks for a fourth field
  // The unit's table of records, whose names releaseWorkingNames lets go of.
  ProcessRecord* table;
  // Empties the queues a run stopped part way by a failure may have left
  // records in; null for a unit that keeps none.
  void (*abandon)();
};

constexpr int32_t DISCIPLINE_COUNT = 10;
extern const DisciplineEntry DISCIPLINES[DISCIPLINE_COUNT];

// The row index of the discipline called `name`, or -1.
int32_t disciplineNamed(std::string_view name);

// The sections of a cycle, as row indices in the order they run.
struct SectionList {
  int32_t count = 5;
  int32_t rows[DISCIPLINE_COUNT] = {0, 1, 2, 3, 4};
};

// Whether any section of the list asks for priorities.
bool usesPriority(const SectionList& sections);

// Runs the discipline of row `row` on the cycle in inputTable, sorted by
// arrival: prepares its state, then simulates and prints its section.
// Inline, as the loops over the sections were before each section prepared
// its own state.
inline void runSection(int32_t row) {
  DISCIPLINES[row].prepare();
  DISCIPLINES[row].run();
}

// Before the next cycle is read: every unit's table lets go of the names it
// shares with inputTable (see releaseNames).
void releaseWorkingNames();

// After a failure stopped a run part way: every unit empties its queues, so
// that the dialogue can run again in this process.
void abandonRuns();

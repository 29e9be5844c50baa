// The table of disciplines a cycle can run, by the name an option gives them,
// and the parameters and choice of sections the dialogue sets for a run. The
// one place a discipline is registered: a new one is a unit and a row here.
// Each unit owns its state (its table, clock, counters and queues); the rest
// of the program reaches it only through the unit's row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/fixed_texts.h"
#include "core/process_record.h"
#include "core/run_log.h"

constexpr int32_t MAX_LEVELS = 16;
constexpr int32_t MAX_QUANTA = 16;

// The slices of the disciplines that have them, set once before the cycles.
struct SchedParameters {
  int32_t quantum = 1;  // rr, frr and rrq; each section sets its own
  int32_t levelCount = 4;
  int32_t levels[MAX_LEVELS] = {1, 2, 3, 4};  // mlfq, level 1 first
  // Whether the titles carry the quantum (the quanta asked for are not the
  // single default 1) and mlfq's its levels (not the default ones), so that
  // outputs of different slices can be told apart.
  bool titledQuantum = false;
  bool titledLevels = false;
};

extern SchedParameters schedParameters;

// What a discipline's title may carry.
enum class TitleParameter { none, quantum, levels };

struct DisciplineEntry {
  std::string_view name;  // as -d names it
  TextId header;          // the section's first line
  TextId title;           // its name in a table or a document
  TextId help;            // its lines in the help, after its name
  TitleParameter parameter;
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

// The most sections a cycle has: every discipline, those with a slice once
// per quantum.
constexpr int32_t MAX_SECTIONS = DISCIPLINE_COUNT + 3 * (MAX_QUANTA - 1);

// The sections of a cycle, as row indices in the order they run, each with
// the quantum it runs with (0: schedParameters' as it is).
struct SectionList {
  int32_t count = 5;
  int32_t rows[MAX_SECTIONS] = {0, 1, 2, 3, 4};
  int32_t quanta[MAX_SECTIONS] = {};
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

// Runs section `s` of the list with its quantum, then puts the quantum back.
inline void runSection(const SectionList& sections, int32_t s) {
  const int32_t quantum = schedParameters.quantum;
  if (sections.quanta[s] > 0) schedParameters.quantum = sections.quanta[s];
  runSection(sections.rows[s]);
  schedParameters.quantum = quantum;
}

// What the sections of a cycle keep in the run log for what reads it after
// each: nothing, the sums of what ran, or its trains too.
enum class RunKept { nothing, sums, trains };

// The one loop over a cycle's sections: runs each in its order, then calls
// `after(s)`, which reads what it ran in the run log as `kept` asks.
template <typename After>
void runEachSection(const SectionList& sections, RunKept kept, After after) {
  runLogOn = kept != RunKept::nothing;
  for (int32_t s = 0; s < sections.count; ++s) {
    if (runLogOn) startRunLog(kept == RunKept::trains);
    runSection(sections, s);
    after(s);
  }
  runLogOn = false;
}

// The header line of a running section, with the parameters its title
// carries ("标准时间片轮转（q=2）：").
void printSectionHeader(TextId header, TextId title, TitleParameter parameter);

// What the title of section `s` carries: "q=2", "1,2,4,8" or nothing.
std::string sectionParameters(const SectionList& sections, int32_t s);

// The title of section `s` in UTF-8, without the colon:
// "标准时间片轮转（q=2）".
std::string sectionTitleUtf8(const SectionList& sections, int32_t s);

// What every report must satisfy whatever the input, and the checks of whole
// dialogues against what the dialogue's rules say they must print.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "explain/explained_cycle.h"
#include "tests/cycle_runner.h"
#include "tests/dialogue_model.h"

// Checks the sections of one cycle's report against that cycle's processes:
// each header in its place and followed by exactly one line per
// process; every process once with its name and arrival as typed; every
// finish at least arrival plus service; finishes never decreasing. Returns ""
// when all hold, otherwise what failed.
std::string checkCycleReport(const std::vector<TypedProcess>& ps,
                             const std::string& report,
                             const SectionList& sections = {});

// A cycle's sections as the production simulations print them for that
// cycle alone, under the options' sections and parameters, after checking
// them with checkCycleReport; with blocks asked for, the sections as
// explained, after checking their blocks with
// checkExplainInvariants. A failed check is put in `failure` (the first one
// only).
std::string checkedFreshReport(const std::vector<TypedProcess>& ps,
                               std::string& failure,
                               const ExplainOptions& options = {});

// Runs the real dialogue in-process on `input` and checks everything it
// printed: the prompts, error lines and reports it must print, each report
// equal to that of its cycle run alone and satisfying checkCycleReport.
// Returns "" when all hold, otherwise what failed.
std::string checkDialogue(const std::string& input,
                          const ExplainOptions& options = {});

// The dialogue as the fuzz target runs it: byte 0 chooses whether the output
// fails after a number of bytes (byte 0 % 3 == 1) or the input does (== 2),
// the number being bytes 1 and 2, and the blocks (byte 0 / 3 % 4: 1
// statistics, 2 timeline, 3 both). From byte 0 = 12 up, the bytes after byte 2
// begin with the sections and parameters (optionsFromBytes), over every
// discipline; with one that needs priorities, each process is typed with
// its priority. The rest of the bytes are the input. Checks
// what checkDialogue checks, and with a failure that nothing escapes, the
// status is 1, what was printed is what comes before the failure and the
// error line that names it comes last. Returns "" when all hold.
std::string checkDialogueFuzz(const uint8_t* data, size_t size);

// The production simulations of every discipline against the literal models
// on one cycle, under the parameters in force, section by section. Returns ""
// when they agree, otherwise the first difference.
std::string checkAgainstModels(const std::vector<TypedProcess>& ps);

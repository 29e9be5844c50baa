// The dialogue loop: prompts for a count and a process list (with a
// priority per process when a section needs one), checks them, prepares one
// copy of the records per discipline and runs the chosen sections, cycle
// after cycle, until the input ends.
#pragma once

#include <iosfwd>

#include "app/exercise.h"
#include "explain/explained_cycle.h"

// Runs cycles until the end of `in`, or until reading or writing fails, which
// it reports in one error line. Prompts and the report go to `out`, error
// lines to `err`; a stream whose flag is set gets the fixed texts in UTF-8,
// otherwise in GBK. Returns the program's exit status: 0 when the input ends
// at the count prompt and nothing was refused, 1 when something was, when it
// ends inside a process list, or after a failure.
// `explain` gives the sections, the parameters of their simulations and the
// blocks that follow each section; with its `json` set, each accepted cycle
// writes its JSON document to `out` instead, and the prompts and the report
// go nowhere.
int runDialogue(std::istream& in, std::ostream& out, std::ostream& err,
                bool utf8Out = false, bool utf8Err = false,
                const ExplainOptions& explain = {});

// Runs the cycles drawn from the exercise's seed instead of reading any, as
// runDialogue runs the ones it reads, each report after its problem's table
// (with `json`, each document beginning with the seed and the cycle's
// number); with `problemOnly`, writes only their input. Returns 0, or 1
// after a failure.
int runExercise(std::ostream& out, std::ostream& err, bool utf8Out,
                bool utf8Err, const ExplainOptions& explain,
                const ExerciseOptions& exercise);

// The part of a cycle between reading and simulating, on the records in
// inputTable[0 .. processCount - 1]: resets the clocks and counters, sorts by
// arrival (stable) and fills the four working tables.
void prepareCycle();

// The five simulations in their fixed order, on a prepared cycle; with
// options, each section followed by the blocks they ask for.
void runSimulations(const ExplainOptions& explain = {});

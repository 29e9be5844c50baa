// The dialogue loop: prompts for a count and a process list (with a
// priority per process when a section needs one), checks them, sorts them
// and runs the chosen sections through the discipline table, each of which
// takes its own copy of the records, cycle after cycle, until the input ends.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "app/exercise.h"
#include "core/token_reader.h"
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
// inputTable[0 .. processCount - 1]: sorts them by arrival (stable) and gives
// each its place as its slot. Each section prepares its own state as it runs
// (see runSection).
void prepareCycle();

// The sections of the options in their order, on a prepared cycle, each
// followed by the blocks the options ask for; with `problem` (from 1), the
// table of the cycle's problem first.
void runSimulations(const ExplainOptions& explain = {}, int32_t problem = 0);

// The fields of a process, in the order they are typed.
enum class InputField { name, arrival, service, priority };

// The dialogue's judgement of `token`, one token (no white space), read as
// field `field` of process k (from 1), whose name is `name`: ok when the
// dialogue takes it, or the status it refuses it with, its error line then
// written to the error stream as the dialogue writes it; endOfInput when the
// token is empty.
ReadStatus judgeField(std::string_view token, InputField field, int32_t k,
                      std::string_view name);

// What the dialogue refuses in a whole list, once every field is taken, in
// inputTable[0 .. processCount - 1] in the order typed: every process whose
// service is negative (from 1), each with its error line, then 0 when the
// times exceed what the clocks can count, with that error line.
std::vector<int32_t> judgeList();

// The JSON document against the text report of the same dialogue, and the
// command line on arbitrary arguments: the checks the fuzz targets of -j and
// of the option parser run, and the corpus test replays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bytes 0 and 1 choose the sections (a bit per row of the discipline table;
// none: the default ones); the rest is the dialogue's input. Runs the
// program in-process with -j and with -s, both in UTF-8, and checks that
// every document parses and says, section by section, what the text report
// prints: its result lines, its statistics rows (the weighted turnaround and
// the means within the two decimals printed) and the same exit status.
// Returns "" when all hold, otherwise what failed.
std::string checkJsonFuzz(const uint8_t* data, size_t size);

// The bytes as a command line, its arguments split at each zero byte: the
// parser gives the same verdict twice; a refusal runs to status 2 and one
// error line, help and version to status 0 and nothing on the error stream;
// anything else, as long as it names no file (see namedFiles), runs a small
// cycle to status 0. The run's output is counted, not kept, and past a few
// MiB refused, after which the run must end with status 1 and the one line
// that says so. Returns "" when all hold, otherwise what failed.
std::string checkOptionsFuzz(const uint8_t* data, size_t size);

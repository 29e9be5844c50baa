// The spreadsheet face of a run: RFC 4180 CSV with CRLF line ends, a header
// row once, then a row per process per section per accepted cycle with the
// figures of the statistics table, built from the same run log.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "explain/explained_cycle.h"

// A field as RFC 4180 writes it: quoted, its quotes doubled, when it holds
// a comma, a quote or a line break; as it is otherwise.
std::string csvField(std::string_view text);

// A name as a field: UTF-8, with a "'" before a leading "=", "+", "-" or "@",
// so that no spreadsheet takes it for a formula.
std::string csvName(std::string_view bytes);

// Writes the header row, after a byte-order mark in UTF-8, and flushes;
// throws StreamFailure{WRITE_FAILED} when `out` fails.
void printCsvHeader(std::ostream& out, bool utf8);

// Runs the sections of `options` on the prepared cycle, the `cycle`-th
// accepted (from 1), and writes their rows in UTF-8 or GBK; throws as above.
void printCsvCycle(std::ostream& out, const ExplainOptions& options,
                   int32_t cycle, bool utf8);

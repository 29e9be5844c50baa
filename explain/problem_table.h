// The problem a cycle answers, as a table in the statistics' layout, so that
// a saved report holds what it was worked out from: its header line, then
// each process as it was typed, with its priority where one was asked for.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/line_writers.h"

// The header (a message and its slots, such as PROBLEM_HEADER and the
// cycle's number) and the table of the cycle in inputTable, in the order
// typed.
void printProblemTable(TextId header, std::initializer_list<LinePart> slots,
                       bool withPriority);

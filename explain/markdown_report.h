// The lab-report face of a run: GitHub-flavoured Markdown, per accepted
// cycle its problem as a table, then per section its statistics table (and
// its timeline in a fenced block, its trace as a numbered list, where asked
// for), then the comparison with the best of each column in bold.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "explain/explained_cycle.h"

// A name as a table cell shows it: UTF-8, with "\", "|", "*", "_", "`", "[",
// "]", "<" and ">" escaped by a backslash, "&" as "&amp;" and each control
// byte as \xHH, so that a table stays a table.
std::string markdownName(std::string_view bytes);

// Runs the sections of `options` on the prepared cycle, the `cycle`-th
// accepted (from 1), and writes its part of the report in UTF-8 or GBK;
// throws StreamFailure{WRITE_FAILED} when `out` fails.
void printMarkdownCycle(std::ostream& out, const ExplainOptions& options,
                        int32_t cycle, bool utf8);

// The JSON face of a cycle: one document per accepted cycle with the
// processes in the sorted order and, per section, its results, means and the
// run log's trains, built from the same run log as the text blocks; and the
// text helpers it is written with.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "explain/explained_cycle.h"
#include "explain/statistics.h"
#include "explain/trace.h"

// The figures the text blocks print for a section: each result's weighted
// turnaround (finish order) and the four means, with the comparison's "*"
// on the best of each column; for a page that shows the document beside the
// text it stands for.
struct SectionFigures {
  std::vector<std::string> weighted;
  std::string means[MEAN_COUNT];
};

// While set, each document also appends its sections' figures here, one
// entry per cycle.
extern std::vector<std::vector<SectionFigures>>* cycleFigures;

// While set, each document with traces (-x) also appends here, per cycle,
// each section's trace lines as the text writes them in UTF-8.
extern std::vector<std::vector<std::vector<std::string>>>* cycleTraceLines;

// While set with cycleTraceLines, the labels of each of those lines' ready
// set drawn as boxes, as walkTraceText cuts them from the line, beside it.
extern std::vector<std::vector<std::vector<std::vector<std::string>>>>*
    cycleTraceLabels;

// While not negative, only the section of this place (from 0) in each
// document carries its trace, so that a page shown one section's trace need
// not hold every section's.
extern int32_t tracedSection;

// While set, documents take the page's form, which holds each name once:
// each process also carries "shown", its name as a message shows a token
// (cut on a character, an ellipsis after a cut, control bytes escaped), and
// a section's results give their process by its place in "processes"
// ("process": i, before "arrival") instead of by its name.
extern bool pageDocuments;

// A name as UTF-8: unchanged when it is valid UTF-8, else read as GBK pair by
// pair, each byte that neither explains becoming U+FFFD.
std::string nameAsUtf8(std::string_view bytes);

// The bytes read as GBK pair by pair as nameAsUtf8 reads a name that is no
// UTF-8, whatever they are: for a piece of such a name, which on its own
// could be.
std::string gbkAsUtf8(std::string_view bytes);

// `utf8` as a JSON string, quotes included: '"', '\' and the bytes below 0x20
// escaped, everything else as it is.
void appendJsonString(std::string& out, std::string_view utf8);

// A line of a section's trace as the document's "trace" lists it.
std::string traceLineJson(const TraceLine& line);

// The shortest decimal that reads back as the same double.
void appendJsonNumber(std::string& out, double value);

// Runs the sections of `options` on the prepared cycle and returns its
// document as one line, line feed included. The sections still print their
// result lines to the report stream.
std::string cycleDocument(const ExplainOptions& options);

// Writes the document to `out` and flushes it; throws
// StreamFailure{WRITE_FAILED} when `out` fails. `firstKeys`, when not empty,
// are members put before the document's own, each followed by its comma.
void printCycleDocument(std::ostream& out, const ExplainOptions& options,
                        std::string_view firstKeys = {});

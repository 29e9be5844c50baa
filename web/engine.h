// The engine of the web page: the console program's own command line and
// dialogue on the text a user would type, answering with the JSON documents,
// the messages and the console's text report; and the dialogue's judgement
// of each field of the page's table, each refusal given as data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "explain/json_report.h"

// A refusal as the page places it: the process (from 1; 0 for none) and the
// field or option it is about ("name", "arrival", "service", "priority",
// "table", "disciplines", "quantum", "levels", "arguments" or "input"), with
// the program's own message.
struct EngineRefusal {
  int32_t process;
  std::string field;
  std::string message;
};

struct EngineAnswer {
  int status;                          // the program's exit status
  std::vector<std::string> documents;  // one JSON document per cycle
  // Per document, the figures the text prints for each section.
  std::vector<std::vector<SectionFigures>> figures;
  std::vector<std::string> messages;    // the error lines, UTF-8
  std::vector<EngineRefusal> refusals;  // the same lines, placed
  // Per document, each section's trace lines as the console's -x writes
  // them in UTF-8, beside the document's "trace" of the same section.
  std::vector<std::vector<std::vector<std::string>>> traces;
  // Beside each of those lines, the labels of its ready set's boxes as the
  // line writes them: each level's name, or each candidate's key.
  std::vector<std::vector<std::vector<std::vector<std::string>>>> traceLabels;
  std::string report;  // what the console prints with -s, prompts left out
  // The report would pass MOST_REPORT_BYTES: it was stopped there, as a
  // full disk would stop the console, and is empty.
  bool reportTooLong = false;
};

// The most bytes of a report: enough for any cycle of ordinary names, and
// no more than a page can hand to the clipboard at once.
constexpr size_t MOST_REPORT_BYTES = 16 * 1024 * 1024;

// Which sections' traces an answer carries: every one, none, or the one of
// this place (from 0) in the document.
constexpr int32_t EVERY_TRACE = -1;
constexpr int32_t NO_TRACE = -2;

// Runs `input` through the program with these arguments (as on its command
// line: -d, -q, -Q and the like) with -j and, for the traces asked for, -x,
// and with `withReport` once more with -s for the report; both in UTF-8. The
// documents are in the page's form (see pageDocuments), so that each name is
// in the answer once. Arguments that ask for a file, the usage text or the
// version are not run: status 2, their one message what was asked for.
EngineAnswer runEngine(const std::string& input,
                       const std::vector<std::string>& arguments,
                       bool withReport = true, int32_t traced = EVERY_TRACE);

// The marking of answers, as --check marks a file of them, of the cycles of
// `input` (or, with -r among the arguments, the drawn ones): per cycle its
// JSON document of marking, and the error lines (the sheet's problems).
// Arguments that ask for a file, --check among them, are not run.
struct EngineMarking {
  int status;
  std::vector<std::string> documents;
  std::vector<std::string> messages;
};
EngineMarking checkAnswers(const std::string& input, const std::string& answers,
                           const std::vector<std::string>& arguments);

// The handout of the exercise these arguments draw (-r and the generator's
// and sections' options), as --worksheet writes it: the answer file in
// UTF-8 and the document to print. Arguments without -r, or that ask for a
// file, the usage text or the version, are not run: status 2, their one
// message what was asked for.
struct EngineWorksheet {
  int status;
  std::string text;
  std::string markdown;
  std::vector<std::string> messages;
};
EngineWorksheet worksheetOf(const std::vector<std::string>& arguments);

// {"status", "text", "markdown", "messages"}.
std::string worksheetAsJson(const EngineWorksheet& worksheet);

// The marking as one JSON object: {"status", "documents", "messages",
// "lines"}, where "lines" gives beside each message the line of the answers
// it is about (from 1), or 0.
std::string markingAsJson(const EngineMarking& marking);

// The answer as one JSON object: {"status", "documents", "figures",
// "messages", "refusals", "traces", "traceLabels", "report",
// "reportTooLong"}; a section's
// trace lines are an array of strings, and its labels an array of the same
// length, of an array of strings a line; a section's figures are
// {"weighted":
// [...], "means": [...]}, each as the text prints it; a refusal is
// {"process", "field", "message"}.
std::string answerAsJson(const EngineAnswer& answer);

// The table of disciplines as a JSON array of {"name", "title",
// "priority", "default"}, in the table's order.
std::string disciplinesAsJson();

// The text of one cell of the page's table, as field `field` ("name",
// "arrival", "service" or "priority") of process k (from 1), whose name cell
// holds `name`: no refusal when the dialogue would take it as that field
// alone, else the one refusal. A name holding white space or a control
// character, and a number cell holding more than one token, are refused
// here, so that nothing typed in a cell reaches another.
std::vector<EngineRefusal> judgeCell(int32_t k, std::string_view field,
                                     std::string_view name,
                                     std::string_view text);

// A whole table whose every cell was taken: per process its name, arrival,
// service and priority cells, four to a process. The refusals of the list
// as a whole, in order: each negative service, then the time bound.
std::vector<EngineRefusal> judgeTable(const std::vector<std::string>& cells);

// The page's one way in: a request, a header line of words (the question,
// its numbers, then the byte length of each part) and the parts' bytes one
// after the other; the answer as one JSON object. Questions:
//   run|report L... input, then the arguments: answerAsJson without traces
//                   (report: with the text report)
//   trace K L...    input, then the arguments: answerAsJson with the trace
//                   of the section at place K (from 0) alone
//   check L L...    input, answers, then the arguments: markingAsJson
//   worksheet L...  the arguments: worksheetAsJson
//   cell K F L L    name cell, then the cell: {"refusals"} from judgeCell
//   table L...      the cells, four a process: {"refusals"} from judgeTable
//   texts           the disciplines, the most processes a cycle takes, the
//                   headings, names and the page's own messages:
//                   {"disciplines", "mostProcesses", "fields", "headings":
//                   {"results", "comparison"}, "messages"}
// A request of any other form is answered {"error": "request"}.
std::string answerRequest(std::string_view request);

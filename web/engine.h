// The engine of the web page: the console program's own command line and
// dialogue on the text a user would type, answering with the JSON documents,
// the messages and the console's text report.
#pragma once

#include <string>
#include <vector>

#include "explain/json_report.h"

struct EngineAnswer {
  int status;                          // the program's exit status
  std::vector<std::string> documents;  // one JSON document per cycle
  // Per document, the figures the text prints for each section.
  std::vector<std::vector<SectionFigures>> figures;
  std::vector<std::string> messages;  // the error lines, UTF-8
  std::string report;  // what the console prints with -s, prompts left out
};

// Runs `input` through the program with these arguments (as on its command
// line: -d, -q, -Q and the like) with -j, and with `withReport` once more
// with -s for the report; both in UTF-8.
EngineAnswer runEngine(const std::string& input,
                       const std::vector<std::string>& arguments,
                       bool withReport = true);

// The answer as one JSON object: {"status", "documents", "figures",
// "messages", "report"}; a section's figures are {"weighted": [...],
// "means": [...]}, each as the text prints it.
std::string answerAsJson(const EngineAnswer& answer);

// The table of disciplines as a JSON array of {"name", "title",
// "priority", "default"}, in the table's order.
std::string disciplinesAsJson();

// A second reading of the dialogue's input rules, written apart from the
// program's token reader and checks: what a whole run must print for an
// input, and with which exit status.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/cycle_runner.h"

struct Transcript {
  std::string out;                                // prompts and reports
  std::string err;                                // error lines
  std::vector<std::vector<TypedProcess>> cycles;  // those that got a report
  int status = 0;                                 // the exit status
  bool cutShort = false;  // the input ended inside a process list
};

// What the dialogue must print for this whole input, with `report` giving a
// cycle's sections. With `withPriority`, each process is typed with a fourth
// integer, its priority, as when a section needs one. Fixed texts in GBK.
Transcript expectedTranscript(
    const std::string& input,
    const std::function<std::string(const std::vector<TypedProcess>&)>& report,
    bool withPriority = false);

// An error line as the dialogue must print it, from fixed texts (TextId
// values), input bytes (cut to 32 without splitting a GBK pair, control
// bytes as \xHH, and an ellipsis when cut) and numbers.
std::string gbkText(int id);
std::string shownInput(const std::string& bytes);

// A fixed text with each slot %0, %1, ... replaced by the string at that
// place, in GBK or in UTF-8.
std::string gbkMessage(int id, std::initializer_list<std::string> slots);
std::string utf8Message(int id, std::initializer_list<std::string> slots);

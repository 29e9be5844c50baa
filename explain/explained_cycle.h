// A cycle's simulations with the blocks that explain each section: its
// statistics and its timeline, as asked for, and the comparison at the end.
#pragma once

#include "sched/disciplines.h"

struct AnswerSheet;
struct MarkTally;

// What a run asks of every cycle: the blocks after each section, and the
// sections themselves.
// What a cycle's report is written as: the text at a terminal, or a
// document for another program (the JSON of `json`, a spreadsheet's CSV, a
// lab report's Markdown).
enum class ReportFormat { text, csv, markdown };

struct ExplainOptions {
  bool statistics;
  bool timeline;
  SectionList sections = {};
  SchedParameters parameters = {};  // set for the simulations by the dialogue
  bool json = false;  // a JSON document per cycle instead of prompts and report
  bool trace = false;       // after each section's other blocks, its trace
  bool inputOrder = false;  // tables list processes in the order typed
  ReportFormat format = ReportFormat::text;  // csv and markdown: no prompts
  bool quiet = false;  // no prompts; each cycle's problem before its report
  // With a sheet, each cycle's answers are marked instead of its report,
  // read from it as the cycles come.
  AnswerSheet* answers = nullptr;
  // Where the marking adds up its counts, when someone keeps them.
  MarkTally* tally = nullptr;
};

// The sections of the options, in their order, on a prepared cycle, each
// followed by its blocks.
void runExplainedSimulations(const ExplainOptions& options);

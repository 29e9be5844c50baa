// A cycle's simulations with the blocks that explain each section: its
// statistics and its timeline, as asked for, and the comparison at the end.
#pragma once

#include "sched/disciplines.h"

// What a run asks of every cycle: the blocks after each section, and the
// sections themselves.
struct ExplainOptions {
  bool statistics;
  bool timeline;
  SectionList sections = {};
  SchedParameters parameters = {};  // set for the simulations by the dialogue
  bool json = false;  // a JSON document per cycle instead of prompts and report
  bool trace = false;       // after each section's other blocks, its trace
  bool inputOrder = false;  // tables list processes in the order typed
};

// The sections of the options, in their order, on a prepared cycle, each
// followed by its blocks.
void runExplainedSimulations(const ExplainOptions& options);

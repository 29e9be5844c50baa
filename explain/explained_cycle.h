// A cycle's five simulations with the blocks that explain each section: its
// statistics and its timeline, as asked for, and the comparison at the end.
#pragma once

struct ExplainOptions {
  bool statistics;
  bool timeline;
};

// The five simulations in their fixed order, on a prepared cycle, each
// section followed by its blocks.
void runExplainedSimulations(const ExplainOptions& options);

// The statistics block of a section: each process's turnaround, weighted
// turnaround, waiting and response times, and their means, worked out from
// the run log of the section just run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProcessStatistics {
  int32_t slot;
  int64_t turnaround;  // finish - arrival
  bool weighted;       // false for a service of 0, which has no ratio
  double weightedTurnaround;  // as the JSON documents give it
  int64_t waiting;   // units between arrival and finish not run
  int64_t response;  // first dispatch - arrival
  int32_t service;
  uint64_t weightedHundredths;  // turnaround / service rounded half up
};

constexpr int MEAN_COUNT = 4;

struct SectionMeans {
  double turnaround;
  bool weighted;  // false when every service is 0
  double weightedTurnaround;
  double waiting;
  double response;
  // The four exact means rounded half up: turnaround, weighted turnaround
  // (0 when there is none), waiting and response.
  uint64_t hundredths[MEAN_COUNT];
};

// One entry per process, in the order the section finished them; reuses
// `out`.
void computeStatistics(std::vector<ProcessStatistics>& out);

// The means, each a sum in finish order divided by the count.
SectionMeans meansOf(const std::vector<ProcessStatistics>& stats);

// How a statistics table lists its processes: in the order the section
// finished them or in the order they were typed, and with their priorities
// after their services or without.
struct RowChoice {
  bool inputOrder = false;
  bool priority = false;
};

// The block after a section's result lines; returns its means, summed in
// finish order whatever the rows' order.
SectionMeans printStatistics(const RowChoice& rows = {});

// The entries of `stats` (in finish order) in the order the processes were
// typed.
void putInTypedOrder(std::vector<ProcessStatistics>& stats);

// A process's weighted turnaround as the tables print it, or `none` where
// its service is 0.
std::string weightedFigure(const ProcessStatistics& s, const char* none = "-");

// The four means as the blocks print them: turnaround, weighted turnaround
// ("-" when no service is above 0), waiting and response.
void meanFigures(const SectionMeans& means, std::string (&figures)[MEAN_COUNT]);

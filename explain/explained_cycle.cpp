/*
 * Runs the chosen sections in order, prints the requested blocks after each before the next one
 * runs, and gathers titles and means for the closing comparison.
 */
#include "explain/explained_cycle.h"

#include "core/run_log.h"
#include "explain/comparison.h"
#include "explain/statistics.h"
#include "explain/timeline.h"
#include "explain/trace.h"

void runExplainedSimulations(const ExplainOptions& options) {
  SectionSummary summaries[MAX_SECTIONS];
  const SectionList& sections = options.sections;
  const RowChoice rows{options.inputOrder, usesPriority(sections)};
  // The statistics need only the sums.
  const RunKept kept =
      options.timeline || options.trace ? RunKept::trains : RunKept::sums;
  runEachSection(sections, kept, [&](int32_t s) {
    summaries[s].title = DISCIPLINES[sections.rows[s]].title;
    if (options.statistics) {
      summaries[s].parameters = sectionParameters(sections, s);
      // Prints the block and returns its means in one call, so the summaries are filled just when
      // the comparison below is wanted.
      summaries[s].means = printStatistics(rows);
    }
    if (options.timeline) printTimeline();
    if (options.trace) printTrace(sections.rows[s]);
  });
  if (options.statistics) printComparison(summaries, sections.count);
}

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
  runLogOn = true;
  for (int32_t s = 0; s < sections.count; ++s) {
    // The statistics need only the sums.
    startRunLog(options.timeline || options.trace);
    runSection(sections, s);
    summaries[s].title = DISCIPLINES[sections.rows[s]].title;
    if (options.statistics) {
      summaries[s].parameters = sectionParameters(sections, s);
      summaries[s].means = printStatistics(rows);
    }
    if (options.timeline) printTimeline();
    if (options.trace) printTrace(sections.rows[s]);
  }
  runLogOn = false;
  if (options.statistics) printComparison(summaries, sections.count);
}

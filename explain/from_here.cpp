/*
 * Walks the trace once, each qualifying line overwriting the last, then renders the survivor.
 */
#include "explain/from_here.h"

#include "explain/json_report.h"
#include "explain/trace.h"

FromHere fromHere(int32_t row, int64_t parting, bool utf8) {
  FromHere here;
  TraceLine chosen;
  walkTrace(row, [&](const TraceLine& line) {
    // With parting 5, a later line at time 4 still replaces the choice; one at 5 is passed over.
    if (here.found && line.time > parting - 1) return;
    chosen = line;
    here.found = true;
  });
  if (here.found) {
    here.text = traceLineText(chosen, utf8);
    here.json = traceLineJson(chosen);
  }
  return here;
}

/*
 * Walks the trace and copies each line that starts by the moment over the one before, so that only
 * the last such line is turned into text and JSON.
 */
#include "explain/from_here.h"

#include "explain/json_report.h"
#include "explain/trace.h"

FromHere fromHere(int32_t row, int64_t moment, bool utf8) {
  FromHere here;
  TraceLine last;
  walkTrace(row, [&](const TraceLine& line) {
    if (line.time > moment) return;
    last = line;
    here.found = true;
  });
  // With no such line, both strings stay empty.
  if (here.found) {
    here.text = traceLineText(last, utf8);
    here.json = traceLineJson(last);
  }
  return here;
}

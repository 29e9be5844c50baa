// Where a student's schedule and the right one first part: the trace line
// of the section just run that is in effect just before the moment they
// part, as the marking shows it and as its JSON entry.
#pragma once

#include <cstdint>
#include <string>

struct FromHere {
  bool found = false;
  std::string text;  // the line in the report's encoding, no line feed
  std::string json;  // its entry in the trace's JSON form
};

// For the section of discipline `row` (a row of DISCIPLINES) just run with
// its trains kept, and `parting` the first moment at which the schedules
// differ: what ran up to `parting` was decided by the line in effect at
// parting - 1, the last line that starts at or before it (a line of rounds
// too), or the trace's first line when none does. Not found only for a
// trace without lines. `utf8` picks the text's encoding.
FromHere fromHere(int32_t row, int64_t parting, bool utf8);

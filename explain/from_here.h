// Where a student's schedule and the right one first part: the trace line of
// the section just run that is the last to start at or before a moment, as
// the marking shows it and as its JSON entry.
#pragma once

#include <cstdint>
#include <string>

struct FromHere {
  bool found = false;
  std::string text;  // the line in the report's encoding, no line feed
  std::string json;  // its entry in the trace's JSON form
};

// For the section of discipline `row` (a row of DISCIPLINES) just run with
// its trains kept; `utf8` picks the text's encoding.
FromHere fromHere(int32_t row, int64_t moment, bool utf8);

// The page's engine on arbitrary requests: the check its fuzz target runs and
// the corpus test replays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Byte 0 chooses the question (run or a section's trace, report, cell,
// table, texts, or the bytes as they are); for a cell, bytes 1 and 2 its
// process and field; the
// rest is cut into parts at each 0xFF byte and sent as the page sends them.
// The answer must be one JSON object, a well-formed request never answered
// {"error"}, and a run's refusals must be its messages. Returns "" when all
// hold, otherwise what failed.
std::string checkEngineFuzz(const uint8_t* data, size_t size);

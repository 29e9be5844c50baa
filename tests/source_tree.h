// The files of the source tree the tests read as text: the guides, the
// manual pages, the generated tables.
#pragma once

#include <string>

// The bytes of the file at `path` from the root of the source tree; empty
// when it cannot be read.
std::string sourceFileText(const std::string& path);

// The usage text that --help prints: its prose, written in app/help.txt (the
// text HELP), around one entry per row of the discipline table.
#pragma once

#include <string>

// The usage text as one line on the report stream, then a flush.
void printHelp();

// Its bytes, without the last line feed, in UTF-8 or in GBK.
std::string helpText(bool utf8);

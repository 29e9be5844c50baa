// A stream buffer that takes a whole line in one call and writes it at once,
// so that the line writers hand it the report's lines without the stream's
// own calls around them: the console's output is one.
#pragma once

#include <streambuf>
#include <string_view>

class LineSink : public std::streambuf {
 public:
  // The line after whatever the buffer holds, all of it written before the
  // call returns, as putting it and flushing would; false when writing
  // failed.
  virtual bool writeLine(std::string_view line) = 0;
};

// A stream buffer that takes a whole line in one call and writes it at once,
// so that the line writers hand it the report's lines without the stream's
// own calls around them: the console's output is one.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string_view>

class LineSink : public std::streambuf {
 public:
  // The line after whatever the buffer holds, all of it written before the
  // call returns, as putting it and flushing would; false when writing
  // failed.
  virtual bool writeLine(std::string_view line) = 0;

  // The `count` lines of `bytes`, the first from its start and each up to
  // where `ends` says, each as writeLine writes it; false when writing one
  // failed, the lines before it written.
  virtual bool writeLines(const char* bytes, const size_t* ends, size_t count) {
    size_t from = 0;
    for (size_t i = 0; i < count; ++i) {
      if (!writeLine(std::string_view(bytes + from, ends[i] - from))) {
        return false;
      }
      from = ends[i];
    }
    return true;
  }
};

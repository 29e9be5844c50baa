// The report as a terminal is given it: a stream buffer in front of the
// console's that writes every control byte but the line feed (C0, DEL and,
// in a UTF-8 stream, C1) as \xHH, as a message shows input, so that no name
// or token from the input reaches a terminal as an escape. Only put in front
// of a stream that is a terminal: to a pipe or a file the report's bytes
// are its own.
#pragma once

#include <streambuf>
#include <string>
#include <string_view>

#include "core/line_sink.h"

class TerminalSink : public LineSink {
 public:
  TerminalSink(std::streambuf& to, bool utf8) : to_(to), utf8_(utf8) {}

  bool writeLine(std::string_view line) override {
    return put(line) && sync() == 0;
  }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  // The bytes escaped, on to the console's buffer; false when that failed.
  bool put(std::string_view bytes);

  std::streambuf& to_;
  const bool utf8_;
  // A 0xC2 that ended what was given, held until the byte after it tells
  // whether the two are a C1 control.
  bool leadHeld_ = false;
  std::string escaped_;
};

// The report's two line formats and the one error line: where they are written
// and in which encoding the fixed texts go out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/fixed_texts.h"
#include "core/process_record.h"

// Thrown when the console can no longer be read (READ_FAILED) or written
// (WRITE_FAILED); the dialogue stops with that message.
struct StreamFailure {
  TextId message;
};

// Directs the writers below; a stream whose flag is set gets the UTF-8 form of
// the fixed texts, any other the GBK form. Until called: std::cout and
// std::cerr, both GBK.
void setConsole(std::ostream& out, std::ostream& err, bool utf8Out,
                bool utf8Err);

// What setConsole last set, so that a caller can put it back.
struct ConsoleSetting {
  std::ostream* out;
  std::ostream* err;
  bool utf8Out;
  bool utf8Err;
};
ConsoleSetting currentConsole();

// Each writer throws StreamFailure{WRITE_FAILED} when its stream fails.

// The text, a line feed, then a flush. Prompts and section headers.
void printHeader(TextId text);

// "name (arrival,finish)", a line feed, then a flush.
void printResultLine(const ProcessRecord& record);

// One piece of an error line: a fixed text; bytes from the input, shown as
// they are but cut to their first SHOWN_TOKEN_BYTES bytes and an ellipsis
// when longer; or a number in plain decimal.
struct MessagePart {
  MessagePart(TextId text) : kind(Kind::text), text(text) {}
  MessagePart(std::string_view input) : kind(Kind::input), input(input) {}
  MessagePart(const std::string& input) : kind(Kind::input), input(input) {}
  MessagePart(int64_t number) : kind(Kind::number), number(number) {}

  enum class Kind { text, input, number } kind;
  TextId text = COUNT_PROMPT;
  std::string_view input;
  int64_t number = 0;
};

// One error line of these pieces on the error stream, then a flush.
void printError(std::initializer_list<MessagePart> parts);

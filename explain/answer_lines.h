// The lines of an answer file, handed out one at a time in bounded memory:
// each line is held whole up to ANSWER_LINE_LIMIT bytes, and a longer one is
// said to be too long and passed over to its line feed, so that no file,
// however it is made, is ever held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The longest line an answer file may have, its line feed and a carriage
// return before it not counted.
constexpr size_t ANSWER_LINE_LIMIT = size_t{1} << 20;

struct AnswerLine {
  int64_t number = 0;    // from 1
  bool tooLong = false;  // past the limit; its text is then empty
  // Without its line feed, a carriage return before it, or, on the first
  // line, the byte-order mark that editors on Windows put before UTF-8.
  std::string text;
};

class AnswerLines {
 public:
  // From an open file, read in pieces; it stays the caller's to close.
  explicit AnswerLines(std::FILE* file);
  // From bytes already in memory, which must outlive the reader.
  explicit AnswerLines(std::string_view bytes);
  AnswerLines(const AnswerLines&) = delete;
  AnswerLines& operator=(const AnswerLines&) = delete;

  // The next line into `line`; false at the end of the bytes, or when a
  // read failed, which `error()` then tells.
  bool next(AnswerLine& line);

  // The system's error number of a failed read, or 0.
  int error() const { return error_; }

 private:
  bool refill();

  std::FILE* file_ = nullptr;
  std::vector<char> piece_;  // what a file was last read into
  const char* at_ = nullptr;
  const char* end_ = nullptr;
  int64_t number_ = 0;
  int error_ = 0;
};

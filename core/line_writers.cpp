#include "core/line_writers.h"

#include <charconv>
#include <iostream>

#include "core/token_reader.h"

namespace {

std::ostream* reportOut = &std::cout;
std::ostream* errorOut = &std::cerr;
bool reportUtf8 = false;
bool errorUtf8 = false;

const char* fixedText(TextId text, bool utf8) {
  return utf8 ? FIXED_TEXTS[text].utf8 : FIXED_TEXTS[text].gbk;
}

void writeText(std::ostream& out, TextId text, bool utf8) {
  out << fixedText(text, utf8) << '\n';
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
}

constexpr int MAX_DIGITS = 11;        // "-2147483648"
constexpr int MAX_INT64_DIGITS = 20;  // "-9223372036854775808"

// to_chars is locale-independent: plain decimal, a leading '-' when negative,
// never a '+', a blank or a leading zero.
char* appendNumber(char* at, int32_t value) {
  return std::to_chars(at, at + MAX_DIGITS, value).ptr;
}

void writeNumber(std::ostream& out, int64_t value) {
  char digits[MAX_INT64_DIGITS];
  out.write(
      digits,
      std::to_chars(digits, digits + MAX_INT64_DIGITS, value).ptr - digits);
}

}  // namespace

void setConsole(std::ostream& out, std::ostream& err, bool utf8Out,
                bool utf8Err) {
  reportOut = &out;
  errorOut = &err;
  reportUtf8 = utf8Out;
  errorUtf8 = utf8Err;
}

ConsoleSetting currentConsole() {
  return {reportOut, errorOut, reportUtf8, errorUtf8};
}

void printHeader(TextId text) { writeText(*reportOut, text, reportUtf8); }

void printError(std::initializer_list<MessagePart> parts) {
  std::ostream& out = *errorOut;
  for (const MessagePart& part : parts) {
    switch (part.kind) {
      case MessagePart::Kind::text:
        out << fixedText(part.text, errorUtf8);
        break;
      case MessagePart::Kind::input:
        out << part.input.substr(0, SHOWN_TOKEN_BYTES);
        if (part.input.size() > SHOWN_TOKEN_BYTES) {
          out << fixedText(ELLIPSIS, errorUtf8);
        }
        break;
      case MessagePart::Kind::number:
        writeNumber(out, part.number);
        break;
    }
  }
  out << '\n';
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
}

void printResultLine(const ProcessRecord& record) {
  // " (", two numbers, ",", ")" and the line feed.
  char tail[2 * MAX_DIGITS + 8];
  char* at = tail;
  *at++ = ' ';
  *at++ = '(';
  at = appendNumber(at, record.arrival);
  *at++ = ',';
  at = appendNumber(at, record.finish);
  *at++ = ')';
  *at++ = '\n';
  // Straight to the buffer, since this is the line written most often.
  std::streambuf& out = *reportOut->rdbuf();
  const auto nameSize = static_cast<std::streamsize>(record.name.size());
  if (out.sputn(record.name.data(), nameSize) != nameSize ||
      out.sputn(tail, at - tail) != at - tail || out.pubsync() != 0) {
    throw StreamFailure{WRITE_FAILED};
  }
}

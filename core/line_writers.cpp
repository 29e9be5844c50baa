#include "core/line_writers.h"

#include <charconv>
#include <iostream>

#include "core/characters.h"
#include "core/token_reader.h"

namespace {

std::ostream* reportOut = &std::cout;
std::ostream* errorOut = &std::cerr;
bool reportUtf8 = false;
bool errorUtf8 = false;
ConsoleTextWriter reportText = nullptr;
ConsoleTextWriter errorText = nullptr;

// A fixed text on `out`, or through its console's writer.
void putText(std::ostream& out, std::string_view utf8Form,
             std::string_view form, ConsoleTextWriter writer) {
  if (writer == nullptr) {
    out << form;
    return;
  }
  // What the stream holds goes first, so that the order stays.
  out.flush();
  if (!out || !writer(utf8Form)) throw StreamFailure{WRITE_FAILED};
}

const char* fixedText(TextId text, bool utf8) {
  return utf8 ? FIXED_TEXTS[text].utf8 : FIXED_TEXTS[text].gbk;
}

constexpr int MAX_DIGITS = 11;        // "-2147483648"
constexpr int MAX_INT64_DIGITS = 20;  // "-9223372036854775808"

// to_chars is locale-independent: plain decimal, a leading '-' when negative,
// never a '+', a blank or a leading zero. The result line's numbers are 32
// bits, and it is the line written most often.
char* appendNumber(char* at, int32_t value) {
  return std::to_chars(at, at + MAX_DIGITS, value).ptr;
}

void writeNumber(std::ostream& out, int64_t value) {
  char digits[MAX_INT64_DIGITS];
  out.write(
      digits,
      std::to_chars(digits, digits + MAX_INT64_DIGITS, value).ptr - digits);
}

// The full-width colon that ends a section header: two bytes in GBK, three
// in UTF-8.
std::string_view withoutColon(const char* text, bool utf8) {
  const std::string_view t(text);
  return t.substr(0, t.size() - (utf8 ? 3 : 2));
}

void writePart(std::ostream& out, const LinePart& part, bool utf8,
               ConsoleTextWriter writer) {
  switch (part.kind) {
    case LinePart::Kind::text:
      putText(out, fixedText(part.text, true), fixedText(part.text, utf8),
              writer);
      break;
    case LinePart::Kind::stem:
      putText(out, withoutColon(fixedText(part.text, true), true),
              withoutColon(fixedText(part.text, utf8), utf8), writer);
      break;
    case LinePart::Kind::bytes:
      out << part.bytes;
      break;
    case LinePart::Kind::shown:
      out << part.bytes.substr(0,
                               cutLength(part.bytes, SHOWN_TOKEN_BYTES, utf8));
      if (part.bytes.size() > SHOWN_TOKEN_BYTES) {
        putText(out, fixedText(ELLIPSIS, true), fixedText(ELLIPSIS, utf8),
                writer);
      }
      break;
    case LinePart::Kind::number:
      writeNumber(out, part.number);
      break;
  }
}

void writeLine(std::ostream& out, const LinePart* begin, const LinePart* end,
               bool utf8, ConsoleTextWriter writer) {
  for (const LinePart* part = begin; part != end; ++part) {
    writePart(out, *part, utf8, writer);
  }
  out << '\n';
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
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

void setConsoleTextWriters(ConsoleTextWriter out, ConsoleTextWriter err) {
  reportText = out;
  errorText = err;
}

void printHeader(TextId text) {
  const LinePart part(text);
  writeLine(*reportOut, &part, &part + 1, reportUtf8, reportText);
}

LinePart shown(std::string_view input) {
  LinePart part(input);
  part.kind = LinePart::Kind::shown;
  return part;
}

LinePart stem(TextId text) {
  LinePart part(text);
  part.kind = LinePart::Kind::stem;
  return part;
}

void printLine(std::initializer_list<LinePart> parts) {
  writeLine(*reportOut, parts.begin(), parts.end(), reportUtf8, reportText);
}

void printError(std::initializer_list<LinePart> parts) {
  writeLine(*errorOut, parts.begin(), parts.end(), errorUtf8, errorText);
}

void printErrorParts(const std::vector<LinePart>& parts) {
  writeLine(*errorOut, parts.data(), parts.data() + parts.size(), errorUtf8,
            errorText);
}

void printLineParts(const std::vector<LinePart>& parts) {
  writeLine(*reportOut, parts.data(), parts.data() + parts.size(), reportUtf8,
            reportText);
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

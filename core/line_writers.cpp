#include "core/line_writers.h"

#include <charconv>
#include <iostream>

namespace {

std::ostream* reportOut = &std::cout;
std::ostream* errorOut = &std::cerr;
bool reportUtf8 = false;
bool errorUtf8 = false;

void writeText(std::ostream& out, TextId text, bool utf8) {
  const FixedText& t = FIXED_TEXTS[text];
  out << (utf8 ? t.utf8 : t.gbk) << '\n';
  out.flush();
}

// to_chars is locale-independent: plain decimal, a leading '-' when negative,
// never a '+', a blank or a leading zero.
void writeNumber(std::ostream& out, int32_t value) {
  char digits[16];
  const std::to_chars_result end =
      std::to_chars(digits, digits + sizeof digits, value);
  out.write(digits, end.ptr - digits);
}

}  // namespace

void setConsole(std::ostream& out, std::ostream& err, bool utf8Out,
                bool utf8Err) {
  reportOut = &out;
  errorOut = &err;
  reportUtf8 = utf8Out;
  errorUtf8 = utf8Err;
}

void printHeader(TextId text) { writeText(*reportOut, text, reportUtf8); }

void printError(TextId text) { writeText(*errorOut, text, errorUtf8); }

void printResultLine(const ProcessRecord& record) {
  std::ostream& out = *reportOut;
  out.write(record.name.data(),
            static_cast<std::streamsize>(record.name.size()));
  out.write(" (", 2);
  writeNumber(out, record.arrival);
  out.put(',');
  writeNumber(out, record.finish);
  out.write(")\n", 2);
  out.flush();
}

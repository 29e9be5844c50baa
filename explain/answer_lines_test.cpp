// An answer file's lines as the reader hands them out, from bytes in memory
// and from a file read in pieces, which must agree: where lines end, what
// comes off them, and where the limit falls.
#include "explain/answer_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each line as "N:TEXT", or "N:too long".
std::vector<std::string> linesOf(AnswerLines& lines) {
  std::vector<std::string> out;
  AnswerLine line;
  while (lines.next(line)) {
    out.push_back(std::to_string(line.number) + ":" +
                  (line.tooLong ? std::string("too long") : line.text));
  }
  return out;
}

}  // namespace

TEST(AnswerLines, EndsBoundsAndWhatComesOff) {
  const size_t limit = ANSWER_LINE_LIMIT;
  const std::string full(limit, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } const cases[] = {
      {"nothing", "", {}},
      {"a last line without a line feed", "a\nb", {"1:a", "2:b"}},
      {"no line after the last line feed", "a\n", {"1:a"}},
      {"empty lines", "\n\n", {"1:", "2:"}},
      {"a carriage return before the line feed", "a\r\nb\r", {"1:a", "2:b"}},
      {"only one carriage return comes off", "a\r\r\n", {"1:a\r"}},
      {"a byte-order mark on the first line only",
       "\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b\n",
       {"1:a", "2:\xEF\xBB\xBF" "b"}},
      {"a line of the limit", full + "\n", {"1:" + full}},
      {"a line of the limit with a mark and a carriage return",
       "\xEF\xBB\xBF" + full + "\r\n",
       {"1:" + full}},
      {"one byte past the limit, the next line read",
       "a\n" + full + "y\nb",
       {"1:a", "2:too long", "3:b"}},
      {"a line far past the limit without a line feed",
       std::string(3 * limit + 12345, '\0'),
       {"1:too long"}},
  };
  for (const Case& c : cases) {
    AnswerLines fromMemory(c.bytes);
    EXPECT_EQ(linesOf(fromMemory), c.lines) << c.name << ", from memory";

    std::FILE* const file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
    std::rewind(file);
    AnswerLines fromFile(file);
    EXPECT_EQ(linesOf(fromFile), c.lines) << c.name << ", from a file";
    EXPECT_EQ(fromFile.error(), 0) << c.name;
    std::fclose(file);
  }
}

#include "core/terminal_sink.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// The bytes given in these pieces, each written, then a flush, reach the
// buffer behind with every control but the line ends escaped; a C1 control
// split between two pieces is one all the same.
TEST(TerminalSink, ControlsReachTheTerminalAsText) {
  struct Case {
    const char* name;
    bool utf8;
    std::vector<std::string> pieces;
    std::string shown;
  } const cases[] = {
      {"a name with an escape sequence",
       true,
       {"X\x1b]2;PWNED\x07 (0,3)\n"},
       "X\\x1B]2;PWNED\\x07 (0,3)\n"},
      {"CSV's line ends", true, {"a,b\r\nc\rd\r\n"}, "a,b\r\nc\\x0Dd\r\n"},
      {"C1 split between two writes",
       true,
       {"Y\xc2", "\x9bZ\n"},
       "Y\\xC2\\x9BZ\n"},
      {"a lead split from a character", true, {"\xc2", "\xa0\n"}, "\xc2\xa0\n"},
      {"a lead held at a flush", true, {"a\xc2", "", "b\n"}, "a\xc2" "b\n"},
      {"GBK: the same bytes are a pair", false, {"\xc2\x9b\n"}, "\xc2\x9b\n"},
  };
  for (const Case& c : cases) {
    std::stringbuf screen;
    TerminalSink sink(screen, c.utf8);
    std::ostream out(&sink);
    for (const std::string& piece : c.pieces) {
      if (piece.empty()) {
        out.flush();
      } else {
        out << piece;
      }
    }
    out.flush();
    EXPECT_EQ(screen.str(), c.shown) << c.name;
  }
}

// A line handed over whole, as the line writers hand the report's lines.
TEST(TerminalSink, WholeLines) {
  std::stringbuf screen;
  TerminalSink sink(screen, true);
  const char lines[] = "A\x1b[2J\nB\n";
  const size_t ends[] = {6, 8};
  EXPECT_TRUE(sink.writeLines(lines, ends, 2));
  EXPECT_EQ(screen.str(), "A\\x1B[2J\nB\n");
}

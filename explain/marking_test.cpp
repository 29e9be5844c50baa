// The rounding of a decimal answer, half up to the tables' two decimals,
// worked on the digits as written, so that no binary fraction moves a half.
#include "explain/marking.h"

#include <gtest/gtest.h>

#include <string>

TEST(Marking, AnswersRoundHalfUpToTwoDecimals) {
  struct Case {
    const char* answer;
    const char* rounded;  // null: no decimal number
  } cases[] = {
      {"2.5", "2.50"},
      {"2.666", "2.67"},
      {"2.665", "2.67"},
      {"2.6649", "2.66"},
      {"1.005", "1.01"},
      {"2.555", "2.56"},
      {"9.995", "10.00"},
      {"99.999", "100.00"},
      {"0", "0.00"},
      {"007.1", "7.10"},
      {"0.004", "0.00"},
      {"-1.255", "-1.26"},
      {"-0.001", "0.00"},
      {"12345678901234567890.125", "12345678901234567890.13"},
      {"", nullptr},
      {".5", nullptr},
      {"2.", nullptr},
      {"2,5", nullptr},
      {"+2", nullptr},
      {"2.5.1", nullptr},
      {"-", nullptr},
      {"1e3", nullptr},
  };
  for (const Case& c : cases) {
    std::string rounded;
    const bool ok = roundedAnswer(c.answer, rounded);
    EXPECT_EQ(ok, c.rounded != nullptr) << c.answer;
    if (ok && c.rounded != nullptr) {
      EXPECT_EQ(rounded, c.rounded) << c.answer;
    }
  }
}

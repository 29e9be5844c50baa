// The encoding a POSIX terminal gets from every kind of locale: found on the
// machine, missing from it, or not chosen at all.
#include "app/codeset.h"

#include <gtest/gtest.h>

// Passes made-up locales straight to localeWantsUtf8, so the environment of the machine running
// the test plays no part. Rows about precedence set variables that disagree: with LC_ALL at
// en_US.UTF-8 and the other two at zh_CN.GBK, true can only come from LC_ALL.
TEST(Codeset, EveryKindOfLocale) {
  struct Case {
    const char* name;
    // Filled by position: loaded, codeset, lcAll, lcCtype, lang. The last four share a type, so
    // reordering them in LocaleFound would still compile and quietly change what the rows test.
    LocaleFound locale;
    bool utf8;
  } const cases[] = {
      {"UTF-8", {true, "UTF-8", "", "", "en_US.UTF-8"}, true},
      {"utf8 in small letters", {true, "utf8", "", "", ""}, true},
      {"the C locale", {true, "ANSI_X3.4-1968", "", "", ""}, true},
      {"ASCII", {true, "ASCII", "", "", ""}, true},
      {"US-ASCII", {true, "us-ascii", "", "", ""}, true},
      {"GBK", {true, "GBK", "", "", "zh_CN.GBK"}, false},
      {"GB2312", {true, "GB2312", "", "", ""}, false},
      {"GB18030", {true, "gb18030", "", "", ""}, false},
      {"CP936", {true, "CP936", "", "", ""}, false},
      {"EUC-CN", {true, "EUC-CN", "", "", ""}, false},
      {"euccn", {true, "euccn", "", "", ""}, false},
      {"another named codeset", {true, "ISO-8859-1", "", "", ""}, false},
      {"an empty codeset", {true, "", "", "", ""}, true},
      {"a loaded locale outranks the names",
       {true, "UTF-8", "zh_CN.GBK", "", ""},
       true},
      // The machine lacks the locale: its name decides.
      {"nothing set", {false, "", "", "", ""}, true},
      {"LANG names GBK", {false, "", "", "", "zh_CN.GBK"}, false},
      {"LANG names UTF-8", {false, "", "", "", "zh_CN.UTF-8"}, true},
      {"LC_CTYPE before LANG",
       {false, "", "", "zh_CN.GBK", "en_US.UTF-8"},
       false},
      {"LC_ALL before both",
       {false, "", "en_US.UTF-8", "zh_CN.GBK", "zh_CN.GBK"},
       true},
      {"a modifier is not the codeset",
       {false, "", "", "", "zh_CN.GB18030@stroke"},
       false},
      {"a name without a codeset", {false, "", "", "", "zh_CN"}, true},
      {"a name with another codeset",
       {false, "", "de_DE.ISO-8859-15", "", ""},
       false},
      {"a dot and nothing after it", {false, "", "", "", "zh_CN."}, true},
  };
  for (const Case& c : cases) {
    // Every row fails at the same EXPECT_EQ, so the trace is what tells which one it was.
    // EXPECT_EQ does not stop the test, and the rows after a failure still run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(localeWantsUtf8(c.locale), c.utf8);
  }
}

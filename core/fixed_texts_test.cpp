#include "core/fixed_texts.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

namespace {

// The text converted from GBK to UTF-8 by the C library, independently of
// the table's own UTF-8 form.
std::string gbkToUtf8(const char* gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in(gbk);
  std::string out(in.size() * 3 + 8, '\0');
  char* src = &in[0];
  char* dst = &out[0];
  size_t srcLeft = in.size();
  size_t dstLeft = out.size();
  EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<size_t>(-1));
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace

TEST(FixedTexts, BothFormsOfEveryTextAgree) {
  for (int id = 0; id < FIXED_TEXT_COUNT; ++id) {
    const FixedText& t = FIXED_TEXTS[id];
    EXPECT_EQ(gbkToUtf8(t.gbk), t.utf8) << "text " << id;
    EXPECT_NE(std::strcmp(t.gbk, t.utf8), 0) << "text " << id;
  }
}

TEST(FixedTexts, KnownBytes) {
  // "请输入进程的个数：" as GBK, the count prompt.
  EXPECT_STREQ(FIXED_TEXTS[COUNT_PROMPT].gbk,
               "\xc7\xeb\xca\xe4\xc8\xeb\xbd\xf8\xb3\xcc\xb5\xc4\xb8\xf6\xca"
               "\xfd\xa3\xba");
  EXPECT_STREQ(FIXED_TEXTS[FCFS_HEADER].utf8,
               "\xe5\x85\x88\xe6\x9d\xa5\xe5\x85\x88\xe6\x9c\x8d\xe5\x8a\xa1"
               "\xef\xbc\x9a");
}

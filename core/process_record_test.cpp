#include "core/process_record.h"

#include <gtest/gtest.h>

#include <string>

// A name given new bytes keeps its storage when they fit and no other name
// shares it, short names then moving by sizes of their own: every length up
// to past the longest of those, from other bytes and from its own, shifted
// either way.
TEST(ProcessName, NewBytesOfEveryShortLength) {
  std::string bytes;
  for (int i = 0; i < 64; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  for (size_t length = 0; length <= 40; ++length) {
    const std::string want = bytes.substr(3, length);
    ProcessName name(bytes);  // room for all of them
    name = std::string_view(want);
    EXPECT_EQ(name.view(), want) << length;

    ProcessName later(bytes);
    later = later.view().substr(3, length);  // its own bytes, further on
    EXPECT_EQ(later.view(), want) << length;

    ProcessName earlier(bytes);
    earlier = earlier.view().substr(3, length + 3);
    earlier = earlier.view().substr(0, length);  // its own, from the start
    EXPECT_EQ(earlier.view(), want) << length;

    const ProcessName shared = name;  // now shared: new storage, same bytes
    name = std::string_view(bytes).substr(0, length);
    EXPECT_EQ(shared.view(), want) << length;
    EXPECT_EQ(name.view(), bytes.substr(0, length)) << length;
  }
}

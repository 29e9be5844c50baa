// Plain decimal written backward from where a figure ends, for the tables'
// right-aligned cells, whose ends are known before their figures: inline, as
// a table row has seven of them.
#pragma once

#include <cstdint>
#include <cstring>

// "00" to "99".
inline constexpr char DECIMAL_PAIRS[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The four digits of `value`, below 10^4, leading zeros and all, ending just
// before `end`.
inline void writeFourDigits(char* end, uint32_t value) {
  const uint32_t high = (value * 5243) >> 19;  // value / 100 below 43699
  std::memcpy(end - 4, DECIMAL_PAIRS + 2 * high, 2);
  std::memcpy(end - 2, DECIMAL_PAIRS + 2 * (value - 100 * high), 2);
}

// The last eight digits of `value`, leading zeros and all, ending just
// before `end`; returns value / 10^8. value / 10^8 in fixed point, 57 bits
// after the point, holds that quotient above the point; a hundred times the
// fraction, the next pair: one multiplication a pair instead of a division
// (the rounded-up scale gives every 32-bit value exactly, as checked one by
// one).
inline uint32_t writeLastEightDigits(char* end, uint32_t value) {
  constexpr uint64_t SCALE = 1441151881u;  // 2^57 / 10^8, rounded up
  constexpr uint64_t FRACTION = (uint64_t{1} << 57) - 1;
  uint64_t fixed = value * SCALE;
  const auto high = static_cast<uint32_t>(fixed >> 57);
  char* const at = end - 8;
  fixed = (fixed & FRACTION) * 100;
  std::memcpy(at, DECIMAL_PAIRS + 2 * (fixed >> 57), 2);
  fixed = (fixed & FRACTION) * 100;
  std::memcpy(at + 2, DECIMAL_PAIRS + 2 * (fixed >> 57), 2);
  fixed = (fixed & FRACTION) * 100;
  std::memcpy(at + 4, DECIMAL_PAIRS + 2 * (fixed >> 57), 2);
  fixed = (fixed & FRACTION) * 100;
  std::memcpy(at + 6, DECIMAL_PAIRS + 2 * (fixed >> 57), 2);
  return high;
}

// The digits of `value` ending just before `end`; returns where they start.
inline char* writeDigitsBackward(char* end, uint64_t value) {
  while (value > UINT32_MAX) {
    writeLastEightDigits(end, static_cast<uint32_t>(value % 100000000u));
    value /= 100000000u;
    end -= 8;
  }
  auto rest = static_cast<uint32_t>(value);
  if (rest >= 10000) {
    if (rest >= 10000000u) {  // eight digits or more
      rest = writeLastEightDigits(end, rest);
      end -= 8;
      if (rest == 0) return end;
    } else {
      writeFourDigits(end, rest % 10000);
      rest /= 10000;
      end -= 4;
    }
  }
  if (rest >= 100) {  // below 10^4
    const uint32_t high = (rest * 5243) >> 19;
    end -= 2;
    std::memcpy(end, DECIMAL_PAIRS + 2 * (rest - 100 * high), 2);
    rest = high;
  }
  if (rest >= 10) {
    end -= 2;
    std::memcpy(end, DECIMAL_PAIRS + 2 * rest, 2);
  } else {
    *--end = static_cast<char>('0' + rest);
  }
  return end;
}

// `value` in plain decimal, a leading '-' when negative, ending just before
// `end`; returns where it starts.
inline char* writeNumberBackward(char* end, int64_t value) {
  uint64_t magnitude = static_cast<uint64_t>(value);
  if (value < 0) magnitude = 0u - magnitude;
  char* start = writeDigitsBackward(end, magnitude);
  if (value < 0) *--start = '-';
  return start;
}

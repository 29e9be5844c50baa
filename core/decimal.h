// Plain decimal digits, whatever the locale: written forward for the result
// lines, and backward from where a figure ends for the tables' right-aligned
// cells, whose ends are known before their figures. Inline, as a line has
// several of them.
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

inline constexpr uint64_t POWERS_OF_TEN[] = {1u,
                                             10u,
                                             100u,
                                             1000u,
                                             10000u,
                                             100000u,
                                             1000000u,
                                             10000000u,
                                             100000000u,
                                             1000000000u,
                                             10000000000u,
                                             100000000000u,
                                             1000000000000u,
                                             10000000000000u,
                                             100000000000000u,
                                             1000000000000000u,
                                             10000000000000000u,
                                             100000000000000000u,
                                             1000000000000000000u,
                                             10000000000000000000u};

// The statistics' figures are of 64 bits, often of ten digits: the bits
// the value takes say the count to within one (1233 / 4096 is just below
// log10 2), a power of ten the rest.
inline int digitCount(uint64_t value) {
  if (value < 10) return 1;
  const int bits = 64 - __builtin_clzll(value);
  const int estimate = (bits * 1233) >> 12;  // digits - 1 or digits, to 19
  return estimate + (value >= POWERS_OF_TEN[estimate] ? 1 : 0);
}

// The digits of a 32-bit value without a division per pair: the value over
// 10^k as a fixed-point number with 32 bits after the point has the first one
// or two digits as its whole part, and its fraction times 100 has the next
// two as its whole part, and so on. The fixed point is taken a little above
// the true quotient, so that a fraction that should come out whole never
// falls just short, and close enough that the excess, multiplied by 10^k over
// the steps, stays below one unit: for values below 10^(k + 1) at k = 8 and
// below 10^(k + 2) otherwise, with the products within 64 bits.
constexpr int FRACTION_SHIFT = 25;

constexpr uint64_t fractionScale(uint64_t power) {
  return ((uint64_t{1} << (32 + FRACTION_SHIFT)) + power - 1) / power;
}

// The next two digits: the whole part of the fraction times 100.
inline char* writeNextPair(char* at, uint64_t& fixed) {
  constexpr uint64_t FRACTION = (uint64_t{1} << 32) - 1;
  fixed = (fixed & FRACTION) * 100;
  std::memcpy(at, DECIMAL_PAIRS + 2 * (fixed >> 32), 2);
  return at + 2;
}

// `value` below 10^(2 * PAIRS + 2): its first one or two digits (two when
// `wholeWidth`, a leading zero then written), then PAIRS pairs, unrolled.
template <int PAIRS, bool wholeWidth = false>
inline char* writeByFraction(char* at, uint32_t value) {
  static_assert(PAIRS >= 1 && PAIRS <= 4, "four pairs at most");
  constexpr uint64_t SCALE = fractionScale(POWERS_OF_TEN[2 * PAIRS]);
  uint64_t fixed = (uint64_t{value} * SCALE >> FRACTION_SHIFT) + 1;
  const auto first = static_cast<uint32_t>(fixed >> 32);
  if (!wholeWidth && first < 10) {
    *at++ = static_cast<char>('0' + first);
  } else {
    std::memcpy(at, DECIMAL_PAIRS + 2 * first, 2);
    at += 2;
  }
  at = writeNextPair(at, fixed);
  if (PAIRS >= 2) at = writeNextPair(at, fixed);
  if (PAIRS >= 3) at = writeNextPair(at, fixed);
  if (PAIRS >= 4) at = writeNextPair(at, fixed);
  return at;
}

// The digits of `value`, at least 10,000; returns the end. Out of line, so
// that the writers of small figures stay small where they are inlined.
char* writeLargeDigits32(char* at, uint32_t value);

// The digits of `value`; returns the end. Small times' figures, of one to
// four digits, are written in place; larger ones by a call.
inline char* writeDigits32(char* at, uint32_t value) {
  if (value >= 10000u) return writeLargeDigits32(at, value);
  if (value >= 100) return writeByFraction<1>(at, value);
  if (value >= 10) {
    std::memcpy(at, DECIMAL_PAIRS + 2 * value, 2);
    return at + 2;
  }
  *at = static_cast<char>('0' + value);
  return at + 1;
}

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

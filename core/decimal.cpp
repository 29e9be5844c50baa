#include "core/decimal.h"

// The digits of `value` from 10,000 up; returns the end. Its size chooses
// the steps, found in two or three comparisons.
char* writeLargeDigits32(char* at, uint32_t value) {
  if (value < 100000000u) {
    if (value < 1000000u) return writeByFraction<2>(at, value);
    return writeByFraction<3>(at, value);
  }
  if (value < 1000000000u) return writeByFraction<4>(at, value);
  // Ten digits: the first two, then the other eight, zeros included.
  const uint32_t high = value / 100000000u;
  std::memcpy(at, DECIMAL_PAIRS + 2 * high, 2);
  return writeByFraction<3, true>(at + 2, value - high * 100000000u);
}

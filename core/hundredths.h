// Figures with two decimals as a class works them out by hand: the exact
// value of a fraction, a mean of fractions or a percentage rounded half up
// (四舍五入) to hundredths, by integer arithmetic, and the figure's digits.
// A double's digits would move a tie such as 17/8 = 2.125 either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// numerator / denominator in hundredths, rounded half up; denominator above
// 0, and 100 * numerator below 2^64.
inline uint64_t hundredthsOf(uint64_t numerator, uint64_t denominator) {
  const uint64_t scaled = 100 * numerator;
  const uint64_t whole = scaled / denominator;
  const uint64_t rest = scaled - whole * denominator;
  return whole + (rest >= denominator - rest ? 1 : 0);
}

// 100 * part / whole, the percentage, in hundredths, rounded half up; whole
// above 0, and 10^4 * part below 2^64.
inline uint64_t percentHundredthsOf(uint64_t part, uint64_t whole) {
  return hundredthsOf(100 * part, whole);
}

struct Fraction {
  uint64_t numerator;  // below 2^55
  uint32_t denominator;  // above 0
};

// The mean of `count` fractions (1 to 4096 of them) in hundredths, rounded
// half up from its exact value, whose denominator may be the product of
// every denominator.
uint64_t meanHundredthsOf(const Fraction* fractions, size_t count);

// The most bytes a figure of hundredths takes.
constexpr size_t MOST_HUNDREDTHS_BYTES = 24;

// The figure ("2.13", "0.00") ending just before `end`; returns where it
// starts.
char* writeHundredthsBackward(char* end, uint64_t hundredths);

// The same figure as a string.
std::string hundredthsText(uint64_t hundredths);

// The figure of a percentage, without its sign: percentFigure(1, 8) is
// "12.50".
std::string percentFigure(uint64_t part, uint64_t whole);

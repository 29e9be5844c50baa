#include "core/hundredths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/decimal.h"

namespace {

// A natural number of any size, 32 bits a limb, the lowest first: the
// common denominator of a hundred services below 2^31 can take 3,100 bits.
using Natural = std::vector<uint32_t>;

void multiply(Natural& a, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : a) {
    const uint64_t product = uint64_t{limb} * factor + carry;
    limb = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) a.push_back(static_cast<uint32_t>(carry));
}

// a += b * factor.
void addProduct(Natural& a, const Natural& b, uint32_t factor) {
  if (a.size() < b.size()) a.resize(b.size(), 0);
  uint64_t carry = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const uint64_t product =
        (i < b.size() ? uint64_t{b[i]} * factor : 0) + a[i] + carry;
    a[i] = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) a.push_back(static_cast<uint32_t>(carry));
}

// a /= divisor; returns the remainder.
uint32_t divide(Natural& a, uint32_t divisor) {
  uint64_t rest = 0;
  for (size_t i = a.size(); i-- > 0;) {
    const uint64_t part = rest << 32 | a[i];
    a[i] = static_cast<uint32_t>(part / divisor);
    rest = part % divisor;
  }
  while (a.size() > 1 && a.back() == 0) a.pop_back();
  return static_cast<uint32_t>(rest);
}

uint32_t remainder(const Natural& a, uint32_t divisor) {
  uint64_t rest = 0;
  for (size_t i = a.size(); i-- > 0;) rest = (rest << 32 | a[i]) % divisor;
  return static_cast<uint32_t>(rest);
}

bool atLeast(const Natural& a, const Natural& b) {
  size_t size = std::max(a.size(), b.size());
  while (size-- > 0) {
    const uint32_t x = size < a.size() ? a[size] : 0;
    const uint32_t y = size < b.size() ? b[size] : 0;
    if (x != y) return x > y;
  }
  return true;
}

uint32_t gcd(uint32_t a, uint32_t b) {
  while (b != 0) {
    const uint32_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Whether the fractions' parts below one, each (200 n mod d) / d, add up to
// `whole` or more: their sum worked out exactly over the least common
// denominator.
bool partsReach(const Fraction* fractions, size_t count, uint32_t whole) {
  Natural sum{0};
  Natural denominator{1};
  for (size_t i = 0; i < count; ++i) {
    const uint32_t d = fractions[i].denominator;
    const auto part = static_cast<uint32_t>(200 * fractions[i].numerator % d);
    if (part == 0) continue;
    // sum / denominator + part / d over lcm(denominator, d).
    const uint32_t common = gcd(remainder(denominator, d), d);
    Natural share = denominator;
    divide(share, common);
    multiply(sum, d / common);
    addProduct(sum, share, part);
    multiply(denominator, d / common);
  }
  multiply(denominator, whole);
  return atLeast(sum, denominator);
}

}  // namespace

// The mean m = X / count, X the sum, rounds half up to floor(100 m + 1/2) =
// floor((200 X + count) / (2 count)), which is floor((floor(200 X) + count)
// / (2 count)) since 2 count is whole. floor(200 X) is the sum of each
// fraction's whole part of 200 n / d, plus the whole part of the sum of
// their parts below one; that sum is below count, and as doubles it comes
// within count^2 2^-53 (below 2^-29) of its value: only within 2^-28 of a
// whole number is the sum worked out exactly, which is where ties are.
uint64_t meanHundredthsOf(const Fraction* fractions, size_t count) {
  uint64_t wholes = 0;
  double parts = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint64_t scaled = 200 * fractions[i].numerator;
    const uint32_t d = fractions[i].denominator;
    const uint64_t whole = scaled / d;
    wholes += whole;
    parts += static_cast<double>(scaled - whole * d) / d;
  }
  const double nearest = std::floor(parts + 0.5);
  uint64_t partsWhole = static_cast<uint64_t>(std::floor(parts));
  if (std::fabs(parts - nearest) <= 0x1p-28) {
    const auto candidate = static_cast<uint32_t>(nearest);
    partsWhole = candidate == 0 || partsReach(fractions, count, candidate)
                     ? candidate
                     : candidate - 1;
  }
  return (wholes + partsWhole + count) / (2 * count);
}

char* writeHundredthsBackward(char* end, uint64_t hundredths) {
  end -= 3;
  end[0] = '.';
  std::memcpy(end + 1, DECIMAL_PAIRS + 2 * (hundredths % 100), 2);
  return writeDigitsBackward(end, hundredths / 100);
}

std::string hundredthsText(uint64_t hundredths) {
  char digits[MOST_HUNDREDTHS_BYTES];
  char* const end = digits + MOST_HUNDREDTHS_BYTES;
  return std::string(writeHundredthsBackward(end, hundredths), end);
}

std::string percentFigure(uint64_t part, uint64_t whole) {
  return hundredthsText(percentHundredthsOf(part, whole));
}

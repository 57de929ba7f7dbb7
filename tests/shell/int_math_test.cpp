/*
 * Pins the conversion of doubles to 32-bit integers from two sides. A table of expected results
 * fixes truncation, wrapping modulo 2^32 and zero for NaN and the infinities; a second test then
 * holds toInt to int_math::wrapToInt on values crowded around 2^31 and 2^32.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/int_math.hpp"

TEST(ToInt, TruncatesTowardZeroAndWrapsAt32Bits) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, std::int32_t> cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {-0.5, 0},
      {2147483647.0, 2147483647},
      {2147483648.0, -2147483648},
      {4294967296.0 + 5, 5},
      {-2147483649.0, 2147483647},
      {1e20, 1661992960},
      {-1e20, -1661992960},
      {std::nan(""), 0},
      {inf, 0},
      {-inf, 0},
  };
  for (auto [in, out] : cases) EXPECT_EQ(toInt(in), out) << in;
  // The same 32 bits read as unsigned: -1 becomes 2^32 - 1.
  EXPECT_EQ(toUint(-1.0), 4294967295u);
}

// The in-range shortcut must agree with the whole rule everywhere, above all at its edges.
TEST(ToInt, ShortcutAgreesWithTheWholeRule) {
  const double inf = std::numeric_limits<double>::infinity();
  const double big = 2147483648.0;  // 2^31
  // -big - 0.5 still truncates to the lowest int, while -big - 1 wraps to 2147483647.
  const double cases[] = {
      0.0, -0.0, 5e-324, -5e-324, 0.999999999, -0.999999999, 1.5, -1.5,
      std::nextafter(big, 0), big, std::nextafter(big, inf), big + 0.5,
      -big, std::nextafter(-big, 0), std::nextafter(-big, -inf), -big - 0.5, -big - 1, std::nextafter(-big - 1, 0),
      4294967295.5, 4294967296.0, -4294967296.0, -4294967297.5, 9007199254740993.0, 1e300, -1e300,
      std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), std::nan(""), -std::nan(""), inf, -inf,
  };
  for (double v : cases) EXPECT_EQ(toInt(v), int_math::wrapToInt(v)) << v;
}

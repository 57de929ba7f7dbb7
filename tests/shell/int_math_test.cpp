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
  EXPECT_EQ(toUint(-1.0), 4294967295u);
}

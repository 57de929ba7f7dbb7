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

TEST(AddHeld, HoldsAtTheEndsOfThe32BitRange) {
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
  const struct { std::int32_t from; std::int64_t add; std::int32_t to; } cases[] = {
      {5, 1, 6}, {top - 1, 1, top}, {top, 1, top}, {top - 3, 2000000000, top},
      {0, std::int64_t{1} << 40, top}, {bottom, -1, bottom}, {top, -1, top - 1},
  };
  for (const auto& c : cases) {
    std::int32_t v = c.from;
    addHeld(v, c.add);
    EXPECT_EQ(v, c.to) << c.from << " + " << c.add;
  }
}

TEST(ToIntHeld, TruncatesAndHoldsInsteadOfWrapping) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, std::int32_t> cases[] = {
      {2.9, 2}, {-2.9, -2}, {2147483647.0, 2147483647}, {2147483648.0, 2147483647}, {1e20, 2147483647},
      {-2147483649.0, -2147483647 - 1}, {inf, 2147483647}, {-inf, -2147483647 - 1}, {std::nan(""), 0},
  };
  for (auto [in, out] : cases) EXPECT_EQ(toIntHeld(in), out) << in;
}

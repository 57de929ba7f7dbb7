#pragma once
// Whole-number fields that receive fractions keep the part toward zero and wrap at 32 bits,
// as the game has always done. A plain cast is undefined out of range, so everything goes
// through here.
#include <cmath>
#include <cstdint>

namespace int_math {
// The whole rule, for any double. NaN and infinities give 0 (they carry no whole part to keep).
inline std::int32_t wrapToInt(double v) {
  if (!std::isfinite(v)) return 0;
  double t = std::trunc(v);
  // Reduce modulo 2^32 exactly: fmod is exact for doubles.
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  auto u = static_cast<std::uint32_t>(m);
  return static_cast<std::int32_t>(u);
}
}  // namespace int_math

// Nearly every value is already in range, where the plain cast truncates exactly as the rule
// does; only the rest pays for the wrap. NaN fails both comparisons.
inline std::int32_t toInt(double v) {
  if (v > -2147483649.0 && v < 2147483648.0) return static_cast<std::int32_t>(v);
  return int_math::wrapToInt(v);
}

// The same wrap for the unsigned score.
inline std::uint32_t toUint(double v) { return static_cast<std::uint32_t>(toInt(v)); }

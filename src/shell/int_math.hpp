#pragma once
// Whole-number fields that receive fractions keep the part toward zero and wrap at 32 bits,
// as the game has always done. A plain cast is undefined out of range, so everything goes
// through here.
#include <cmath>
#include <cstdint>

// NaN and infinities give 0 (they carry no whole part to keep).
inline std::int32_t toInt(double v) {
  if (!std::isfinite(v)) return 0;
  double t = std::trunc(v);
  // Reduce modulo 2^32 exactly: fmod is exact for doubles.
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  auto u = static_cast<std::uint32_t>(m);
  return static_cast<std::int32_t>(u);
}

// The same wrap for the unsigned score.
inline std::uint32_t toUint(double v) { return static_cast<std::uint32_t>(toInt(v)); }

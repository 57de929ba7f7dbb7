/*
 * Builds the five weapon stat tables from literals and hands out references to them. The makers
 * pass ten values per stat through row and leave every stat they do not mention at zero. Each
 * accessor builds its table on its first call and returns the same object afterwards; weaponTable
 * picks an accessor by number.
 */
#include "data/weapons.hpp"

namespace data {
namespace {

// Shifts the values up by one so that a stat level is the index: makeLarge's last rate, 2, moves
// from v[9] to r[10], and r[0] stays 0.
WeaponStats::Row row(std::array<double, 10> v) {
  WeaponStats::Row r{};
  for (std::size_t i = 0; i < 10; ++i) r[i + 1] = v[i];
  return r;
}

using B = ClassicBullet;

// Side bullets are mirrored pairs, with dirX, bulletRot and muzzleDx negated. The rotation is its
// own literal, so a changed direction needs it changed too. At spread level 3 and speed level 1,
// the factor 15 turns (-0.049, -0.999) into (-0.735, -14.985) per tick.
std::array<std::vector<ClassicBullet>, 11> classicSpread() {
  std::array<std::vector<ClassicBullet>, 11> r{};
  r[1] = {B{0, -1, 0, -10}, B{0, -1, 0, 10}};
  r[2] = {B{0, -1, 0, -10}, B{0, -1, 0, 10}, B{0, -1, 0, 0}};
  r[3] = {B{0, -1, 0, 0}, B{-0.049, -0.999, -2, -8}, B{0.049, -0.999, 2, 8}};
  r[4] = {B{0, -1, 0, -5}, B{0, -1, 0, 5}, B{-0.049, -0.999, -2, -12}, B{0.049, -0.999, 2, 12}};
  r[5] = {B{0, -1, 0, -7}, B{0, -1, 0, 7}, B{0, -1, 0, 0}, B{-0.049, -0.999, -2, -12},
          B{0.049, -0.999, 2, 12}};
  // One bullet fewer than level 5: the outer pair widens instead.
  r[6] = {B{0, -1, 0, -5}, B{0, -1, 0, 5}, B{-0.093, -0.996, -4, -12}, B{0.093, -0.996, 4, 12}};
  r[7] = {B{0, -1, 0, -8}, B{0, -1, 0, 8}, B{0, -1, 0, 0}, B{-0.093, -0.996, -4, -12},
          B{0.093, -0.996, 4, 12}};
  r[8] = {B{0, -1, 0, 0}, B{-0.049, -0.999, -2, -8}, B{0.049, -0.999, 2, 8}, B{-0.093, -0.996, -4, -12},
          B{0.093, -0.996, 4, 12}};
  r[9] = {B{-0.04, -1, -1, -5}, B{0.04, -1, 1, 5}, B{-0.093, -0.996, -4, -10}, B{0.093, -0.996, 4, 10},
          B{-0.125, -0.993, -6, -14}, B{0.125, -0.993, 6, 14}};
  r[10] = {B{0, -1, 0, 0}, B{-0.04, -1, -1, -3}, B{0.04, -1, 1, 3}, B{-0.093, -0.996, -4, -6},
           B{0.093, -0.996, 4, 6}, B{-0.125, -0.993, -6, -9}, B{0.125, -0.993, 6, 9},
           B{-0.158, -0.988, -8, -14}, B{0.158, -0.988, 8, 14}};
  return r;
}

WeaponStats makeLarge() {
  WeaponStats t;
  t.rateTicks = row({5, 5, 5, 4, 4, 4, 3, 3, 3, 2});
  t.bulletSpeed = row({-15, -15, -18, -18.5, -24, -24.5, -26, -26.5, -30, -34});
  return t;
}

WeaponStats makeClassic() {
  WeaponStats t;
  t.rateTicks = row({6, 5, 5, 4, 4, 4, 4, 3, 3, 3});
  // Positive, unlike the Large, Wave and Curved speeds, because dirY in the pattern already
  // carries the minus sign.
  t.bulletSpeed = row({15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
  t.spreadPattern = classicSpread();
  return t;
}

WeaponStats makeWave() {
  WeaponStats t;
  t.rateTicks = row({4, 3, 3, 3, 3, 2, 2, 2, 2, 1});
  // Level 10 flies slower than level 9; that is how the weapon has always played.
  t.bulletSpeed = row({-12, -13, -14, -15, -16, -17, -18, -19, -20, -16});
  t.waveStep = row({0.5, 0.6, 0.6, 0.6, 0.6, 0.7, 0.7, 0.7, 0.8, 0.7});
  t.waveWidth = row({22, 21, 20, 19, 18, 18, 17, 16, 15, 12});
  return t;
}

WeaponStats makeCurved() {
  WeaponStats t;
  t.rateTicks = row({7, 6, 6, 5, 4, 3, 3, 3, 2, 2});
  t.bulletSpeed = row({-18, -18.5, -19, -19.5, -20, -20.5, -21, -21.5, -22, -23});
  t.curveFactor = row({1.2, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2, 2.1, 2.2});
  return t;
}

WeaponStats makeFlame() {
  WeaponStats t;
  t.rateTicks = row({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  return t;
}

}  // namespace

const WeaponStats& weaponLarge() { static const WeaponStats t = makeLarge(); return t; }
const WeaponStats& weaponClassic() { static const WeaponStats t = makeClassic(); return t; }
const WeaponStats& weaponWave() { static const WeaponStats t = makeWave(); return t; }
const WeaponStats& weaponCurved() { static const WeaponStats t = makeCurved(); return t; }
const WeaponStats& weaponFlame() { static const WeaponStats t = makeFlame(); return t; }

// Numbers outside 1 to 5 still get a real object, but its rateTicks are 0 and its spread lists are
// empty.
const WeaponStats& weaponTable(int weaponType) {
  static const WeaponStats none{};
  switch (weaponType) {
    case 1: return weaponLarge();
    case 2: return weaponClassic();
    case 3: return weaponWave();
    case 4: return weaponCurved();
    case 5: return weaponFlame();
    default: return none;
  }
}

}  // namespace data

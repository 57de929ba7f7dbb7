#pragma once
// The five primary weapon tables, as literal data.
#include "data/weapon_types.hpp"

namespace data {

const WeaponStats& weaponLarge();    // Shuriken
const WeaponStats& weaponClassic();
const WeaponStats& weaponWave();
const WeaponStats& weaponCurved();
const WeaponStats& weaponFlame();    // Beams

// Table of a WeaponType 1..5; anything else gives an all-zero table.
const WeaponStats& weaponTable(int weaponType);

}  // namespace data

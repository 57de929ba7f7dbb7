/*
 * Finds weapon and wingman rows by scanning two constant tables. The weapon scan stops at its
 * first match; the wingman scan reads on. Row pointers stay valid for the whole run.
 */
#include "player/weapon_kinds.hpp"

#include "shell/game_root.hpp"

namespace {
// One argument gives both name and pointer, so they cannot disagree.
#define LD_PASS(method) #method, &GameRoot::method

constexpr WeaponKind kWeapons[] = {
    {wepShuriken, LD_PASS(fireLarge), &TableState::weaponLarge, false},
    {wepClassic, LD_PASS(fireClassic), &TableState::weaponClassic, false},
    {wepWave, LD_PASS(fireWave), &TableState::weaponWave, false},
    {wepCurved, LD_PASS(fireCurved), &TableState::weaponCurved, false},
    {wepBeams, LD_PASS(fireFlame), &TableState::weaponFlame, true},
};

// The rocket wingman's first two levels fly simple rockets, the later ones homing ones.
constexpr WingKind kWings[] = {
    {wingmanLaser, LD_PASS(wingLaser), 0},
    {wingmanRocket, LD_PASS(wingRocketSimple), 0},
    {wingmanRocket, LD_PASS(wingRocketComplex), 3},
    {wingmanShower, LD_PASS(wingRay), 0},
    {wingmanElectric, LD_PASS(wingElectric), 0},
    {wingmanTargeted, LD_PASS(wingTarget), 0},
};
#undef LD_PASS
}  // namespace

const WeaponKind* weaponKind(int weaponType) {
  for (const WeaponKind& w : kWeapons)
    if (w.kind == weaponType) return &w;
  return nullptr;
}

const WeaponStats& weaponStats(const GameRoot& game, int weaponType) {
  const WeaponKind* w = weaponKind(weaponType);
  // The reference points into `game` and must not outlive it.
  return game.*(w ? w->stats : &TableState::weaponLarge);
}

const WingKind* wingKind(int wingType, int wingLevel) {
  const WingKind* found = nullptr;
  // The last fitting row wins, so a kind's rows must stand in rising fromLevel: rocket level 2
  // keeps the simple row, level 3 takes the complex one.
  for (const WingKind& w : kWings)
    if (w.kind == wingType && (!found || wingLevel >= w.fromLevel)) found = &w;
  return found;
}

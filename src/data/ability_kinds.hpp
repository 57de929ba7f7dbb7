#pragma once
// Every ability an enemy type can carry, in one list. The enum, the ability states, the
// GameRoot methods that run them, the enemy pass's dispatch, the spawner's health and set-up,
// survival's roll and the art's list of bodies all come from it. Plain data with no game
// types, so the art in assets/ reads it as the game does.
//
// A new kind is one line here plus its own code: a `<Name>State` in enemies/enemy_types.hpp
// (the build asks for it), `GameRoot::special<Name>(i, grade)`, and its body in
// assets/enemies.cpp (tests/enemies/ability_kinds_test.cpp asks for that).
#include <cstddef>

// X(Name, code, health at grades 1, 2 and 3, survival fallback). The code is the tens digit
// of an enemy type's specialCode, the units digit its grade. Survival draws a code from 1 to
// the highest listed; a code no kind holds is drawn again, once, among the fallback kinds.
#define LD_ABILITY_KINDS(X)                  \
  X(Shield, 1, 800, 800, 800, true)          \
  X(Spawner, 2, 1500, 2500, 2500, true)      \
  X(Reflect, 3, 2500, 2500, 2500, true)      \
  X(Core, 4, 1500, 2000, 3500, true)         \
  X(Vortex, 6, 1000, 2000, 2000, false)      \
  X(Laser, 8, 3000, 3000, 4000, false)       \
  X(Rocket, 9, 2000, 3000, 4000, false)

enum EnemyAbility : int {
  abilityNone = 0,
#define LD_ABILITY_ENUM(name, code, ...) ability##name = code,
  LD_ABILITY_KINDS(LD_ABILITY_ENUM)
#undef LD_ABILITY_ENUM
};

namespace abilities {

struct AbilityKind {
  int code;
  const char* name;
  double hp[3];  // by grade 1..3
  bool survivalFallback;
};

inline constexpr AbilityKind kAbilityKinds[] = {
#define LD_ABILITY_ROW(name, code, hp1, hp2, hp3, fallback) {code, #name, {hp1, hp2, hp3}, fallback},
    LD_ABILITY_KINDS(LD_ABILITY_ROW)
#undef LD_ABILITY_ROW
};

// The kind of an ability code, or null for a code no kind holds.
constexpr const AbilityKind* kindOf(int code) {
  for (const AbilityKind& k : kAbilityKinds)
    if (k.code == code) return &k;
  return nullptr;
}

constexpr int highestCode() {
  int h = 0;
  for (const AbilityKind& k : kAbilityKinds) h = k.code > h ? k.code : h;
  return h;
}

constexpr std::size_t fallbackCount() {
  std::size_t n = 0;
  for (const AbilityKind& k : kAbilityKinds) n += k.survivalFallback ? 1 : 0;
  return n;
}

// The n-th fallback kind in list order (n below fallbackCount()).
constexpr int fallbackCode(std::size_t n) {
  for (const AbilityKind& k : kAbilityKinds) {
    if (!k.survivalFallback) continue;
    if (n == 0) return k.code;
    --n;
  }
  return abilityNone;
}

// Codes are one digit (the units digit is the grade) and never repeat.
constexpr bool codesSound() {
  for (const AbilityKind& a : kAbilityKinds) {
    if (a.code < 1 || a.code > 9) return false;
    for (const AbilityKind& b : kAbilityKinds)
      if (&a != &b && a.code == b.code) return false;
  }
  return true;
}
static_assert(codesSound(), "ability codes run 1 to 9, each once");
static_assert(fallbackCount() > 0, "survival needs a kind to fall back on");

}  // namespace abilities

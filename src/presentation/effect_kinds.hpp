#pragma once
// Every effect kind, in one list: the enum requests name a kind by, the effects pass's rows and
// the names a failing test prints all come from it, so a request can only name a kind that has
// a clip and a life.
#include <cstddef>
#include <cstdint>

// X(name, clip class, life in ticks, made even with extra effects off)
#define LD_EFFECT_KINDS(X)                        \
  X(spark, "spark_1", 20, false)                  \
  X(etail, "eRocketT", 37, false)                 \
  X(ptail, "bombRocketTrail", 37, false)          \
  X(ctail, "bombCometTrail", 37, false)           \
  X(teleport, "teleportArrive", 27, false)        \
  X(phit, "playerHitFx", 13, true)                \
  X(refhit, "reflectHit", 10, false)              \
  X(coredeath, "coreDeath", 20, false)            \
  X(boom1, "explode_1", 10, true)                 \
  X(coin, "spark_2", 50, false)                   \
  X(bossdeath, "bossDeathFx", 35, false)

enum class EffectKind : std::uint8_t {
#define LD_EFFECT_ENUM(name, ...) name,
  LD_EFFECT_KINDS(LD_EFFECT_ENUM)
#undef LD_EFFECT_ENUM
};

struct EffectKindRow {
  const char* name;
  const char* clipClass;
  int life;
  bool keptWhenReduced;
};

inline constexpr EffectKindRow kEffectKinds[] = {
#define LD_EFFECT_ROW(name, clipClass, life, kept) {#name, clipClass, life, kept},
    LD_EFFECT_KINDS(LD_EFFECT_ROW)
#undef LD_EFFECT_ROW
};

constexpr const EffectKindRow& effectKindRow(EffectKind kind) { return kEffectKinds[static_cast<std::size_t>(kind)]; }

constexpr const char* effectKindName(EffectKind kind) { return effectKindRow(kind).name; }

// Streams the kind's name (test failures, debug lines) without pulling <ostream> in here.
template <class Out>
decltype(auto) operator<<(Out& out, EffectKind kind) {
  return out << effectKindName(kind);
}

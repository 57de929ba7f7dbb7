#pragma once
// House palette: dark space, the player's side in cool colours, the enemy's in warm ones,
// enemy bullets bright and outlined so they read against everything.
#include <cstdint>

namespace style {
// Background and UI
constexpr std::uint32_t kSpace = 0x05070F;
constexpr std::uint32_t kSpaceDeep = 0x020309;
constexpr std::uint32_t kPanel = 0x0E1626;       // menu panels
constexpr std::uint32_t kPanelEdge = 0x3A5A8C;
constexpr std::uint32_t kText = 0xE8F0FF;
constexpr std::uint32_t kTextDim = 0x8FA3C0;
constexpr std::uint32_t kAccent = 0x38D6FF;      // titles, highlights
constexpr std::uint32_t kGold = 0xFFD23F;        // money, medals
constexpr std::uint32_t kLocked = 0x4A4F5C;
// Player side (cool)
constexpr std::uint32_t kPlayerHull = 0x9EC9FF;
constexpr std::uint32_t kPlayerTrim = 0x2E7BFF;
constexpr std::uint32_t kPlayerGlow = 0x5CF2FF;
constexpr std::uint32_t kPlayerShot = 0x7DF9FF;
constexpr std::uint32_t kWingman = 0x7CFFB2;
// Enemy side (warm)
constexpr std::uint32_t kEnemyHull = 0xD9482B;
constexpr std::uint32_t kEnemyTrim = 0xFF9A3C;
constexpr std::uint32_t kEnemyDark = 0x5A1A12;
constexpr std::uint32_t kBossHull = 0xB8322A;
// Enemy bullets: hot core, white rim, dark outline
constexpr std::uint32_t kBulletCore = 0xFF3B6B;
constexpr std::uint32_t kBulletRim = 0xFFFFFF;
constexpr std::uint32_t kBulletOutline = 0x1A0008;
// Bars
constexpr std::uint32_t kHealth = 0x4CFF6A;
constexpr std::uint32_t kTension = 0xFF5A36;
constexpr std::uint32_t kAdrenaline = 0x3AA8FF;
}  // namespace style

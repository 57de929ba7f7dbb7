#pragma once
// Rows of the boss tables.

struct BossRow {};
struct MountPoint {};
struct BossWaypoint {};
struct BossWeapon {};
struct BossPartRow {};
struct AxisCircle {};
struct TurretRow {};
struct BossCircle {};

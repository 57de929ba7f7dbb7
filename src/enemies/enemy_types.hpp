#pragma once
// Enemy-side entities and requests.

struct Enemy {};
struct EnemyBullet {};
struct EnemyRocket {};
struct ShotRequest {};
struct Turret {};
struct BossPart {};
struct PartCircle {};

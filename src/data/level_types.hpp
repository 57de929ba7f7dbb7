#pragma once
// Rows of the level tables: scripts, enemy types, paths, enemy weapon sets, bullet behaviours,
// survival enemy types, drops, shop cards, difficulty rows.

struct SpawnRow {};
struct EnemyType {};
struct PathPoint {};
struct ShotRow {};
struct BulletBehaviour {};
struct SurvivalEnemy {};
struct DropTable {};
struct CardEntry {};
struct DifficultyRow {};

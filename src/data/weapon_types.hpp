#pragma once
// Rows of the primary weapon stat tables.

struct WeaponStats {};
struct ClassicBullet {};

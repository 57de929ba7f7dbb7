#pragma once
// Player-side entities and requests.

struct PlayerBullet {};
struct WingShot {};
struct LaserTarget {};
struct StrikeShot {};
struct PickupRequest {};
struct Pickup {};

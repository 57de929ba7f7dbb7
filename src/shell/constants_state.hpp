#pragma once
// Collision thresholds, angle constants, the display layers, the HUD and the save store.
#include <numbers>

#include "assets/hud.hpp"
#include "platform/clip.hpp"
#include "platform/store.hpp"

// Hit thresholds are stored as r*r + r*r and compared with 2 * (dx*dx + dy*dy).
constexpr int hitRadOf(int r) { return r * r + r * r; }

struct ConstantsState {
  int bonus_Rad = hitRadOf(22);
  int bonusA_Rad = hitRadOf(70);
  int bonusA_Rad_L = hitRadOf(180);
  int scrape_Rad_1 = hitRadOf(30);
  int scrape_Rad_2 = hitRadOf(40);
  int lBullet_Rad_1 = hitRadOf(34);
  int lBullet_Rad_2 = hitRadOf(36);
  int lBullet_Rad_3 = hitRadOf(38);
  int lBullet_Rad_4 = hitRadOf(40);
  int lBullet_Rad_5 = hitRadOf(43);
  int lBullet_Rad_1_1 = hitRadOf(45);
  int lBullet_Rad_2_1 = hitRadOf(47);
  int lBullet_Rad_3_1 = hitRadOf(49);
  int lBullet_Rad_4_1 = hitRadOf(51);
  int lBullet_Rad_5_1 = hitRadOf(54);
  int bossTurret_Rad = hitRadOf(49);  // same as lBullet_Rad_3_1
  int closeKill_Rad = hitRadOf(150);
  int eBullet_Rad_1 = hitRadOf(7);
  int eBullet_Rad_2 = hitRadOf(8);
  int eBullet_Rad_3 = hitRadOf(10);
  int eBullet_Rad_4 = hitRadOf(11);
  double degToRad = std::numbers::pi / 180;
  double radToDeg = 180 / std::numbers::pi;
  double bulletFade = 1;
  // The six layers (stacked for each level by the level load).
  plat::ClipPtr pBulletClip;
  plat::ClipPtr bonusClip;
  plat::ClipPtr enemyClip;
  plat::ClipPtr eBulletClip;
  plat::ClipPtr fxClip;
  plat::ClipPtr wingClip;
  plat::ClipPtr hud;        // thehud
  assets::HudParts hudParts;  // the parts of `hud` the game drives
  plat::ClipPtr blackBack;  // blackBackground
  plat::ClipPtr fieldBack;  // the episode's backdrop in its place while blackBg is off, made per level
  plat::Record* sharedObj = nullptr;  // the save store, open for the whole run
};

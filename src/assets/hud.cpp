// The HUD clip `thehud`: score, money and multiplier, the three bars, weapon stats, lives,
// combo, the boss bar, the message line, the level banner, the countdown prompt, the hit and
// special overlays, and the pause button. Code drives every child by name.
#include <algorithm>
#include <functional>

#include "assets/menus_ui.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {
using assets::menu_ui::addText;
constexpr double kW = 500, kH = 600;

plat::ClipPtr child(plat::Clip& parent, const char* name, double x, double y) {
  auto c = plat::Clip::make();
  c->name = name;
  c->x = x;
  c->y = y;
  c->mouseEnabled = false;
  parent.addChild(c);
  return c;
}

// A clip whose alpha follows its frame: frame 1 is idle, the rest come from `alphaAt`; at the
// last frame it either stops or returns to idle.
void animateAlpha(plat::Clip& c, int frames, std::function<double(int)> alphaAt, bool backToIdle) {
  c.setTotalFrames(frames);
  c.onFrameChanged = [alphaAt](plat::Clip& self, int frame) { self.alpha = alphaAt(frame); };
  plat::Clip* raw = &c;
  c.addFrameScript(frames, [raw, backToIdle] {
    if (backToIdle) raw->gotoAndStop(1);
    else raw->stop();
  });
  c.alpha = alphaAt(1);
}

// A full-screen tint that flashes from frame 2 and settles back at frame 1.
void addFlash(plat::Clip& hud, const char* name, std::uint32_t rgb, int frames, double peak) {
  auto f = child(hud, name, 0, 0);
  auto& g = f->graphics();
  g.beginFill(rgb, 1);
  g.drawRect(0, 0, kW, kH);
  g.endFill();
  animateAlpha(*f, frames, [frames, peak](int fr) { return fr <= 1 ? 0.0 : peak * (frames - fr + 1) / (frames - 1); }, true);
}

// A horizontal bar: dark track, the fill `masky` (x 0 is full), its end `cap`, and a white
// `barFlash` overlay.
plat::ClipPtr addBar(plat::Clip& hud, const char* name, double x, double y, double len, std::uint32_t rgb) {
  auto bar = child(hud, name, x, y);
  auto& g = bar->graphics();
  g.lineStyle(1, style::kPanelEdge, 0.8);
  g.beginFill(style::kSpaceDeep, 0.8);
  g.drawRoundRect(-2, -2, len + 4, 12, 4);
  g.endFill();
  auto fill = child(*bar, "masky", 0, 0);
  fill->graphics().beginFill(rgb, 0.95);
  fill->graphics().drawRect(0, 0, len, 8);
  fill->graphics().endFill();
  fill->graphics().beginFill(0xFFFFFF, 0.25);
  fill->graphics().drawRect(0, 0, len, 3);
  fill->graphics().endFill();
  auto cap = child(*bar, "cap", len, 0);
  cap->graphics().beginFill(0xFFFFFF, 0.9);
  cap->graphics().drawRect(-1, -2, 3, 12);
  cap->graphics().endFill();
  auto flash = child(*bar, "barFlash", 0, 0);
  flash->graphics().beginFill(0xFFFFFF, 1);
  flash->graphics().drawRect(0, 0, len, 8);
  flash->graphics().endFill();
  flash->alpha = 0;
  return bar;
}

void drawLifePips(plat::Graphics& g, int n) {
  g.clear();
  for (int i = 0; i < n; ++i) {
    const double cx = 8 + i * 14;
    g.lineStyle(1, style::kPlayerTrim);
    g.beginFill(style::kPlayerHull);
    g.moveTo(cx, 0);
    g.lineTo(cx + 5, 10);
    g.lineTo(cx, 7);
    g.lineTo(cx - 5, 10);
    g.lineTo(cx, 0);
    g.endFill();
  }
}

void buildHud(plat::Clip& hud) {
  // Top strip backing so the numbers read over anything.
  auto& g = hud.graphics();
  g.beginFill(style::kSpaceDeep, 0.55);
  g.drawRect(0, 0, kW, 50);
  g.endFill();
  g.beginFill(style::kPanelEdge, 0.6);
  g.drawRect(0, 50, kW, 1);
  g.endFill();

  addText(hud, "scoreText", 8, 3, 130, 20, "0", 16, style::kText, plat::TextAlign::Left, true);
  addText(hud, "coinText", 8, 24, 80, 18, "$0", 13, style::kGold, plat::TextAlign::Left, true);
  addText(hud, "multText", 88, 24, 50, 18, "x1", 13, style::kAccent, plat::TextAlign::Left, true);

  auto hIcon = child(hud, "hIcon", 148, 5);
  hIcon->graphics().beginFill(style::kHealth);
  hIcon->graphics().drawRect(2, 0, 4, 10);
  hIcon->graphics().drawRect(-1, 3, 10, 4);
  hIcon->graphics().endFill();
  auto tIcon = child(hud, "tIcon", 148, 20);
  tIcon->graphics().beginFill(style::kTension);
  tIcon->graphics().drawCircle(4, 5, 4);
  tIcon->graphics().endFill();
  addBar(hud, "hp", 164, 6, 130, style::kHealth);
  addBar(hud, "tension", 164, 21, 130, style::kTension);
  auto add = addBar(hud, "addBar", 150, 36, 140, style::kAdrenaline);
  auto tier = child(*add, "masky2", 0, 0);
  tier->graphics().beginFill(style::kPlayerGlow, 0.9);
  for (double t : {200.0, 400.0, 600.0}) tier->graphics().drawRect(t / 1200 * 140 - 1, -3, 2, 14);
  tier->graphics().endFill();

  // Weapon stats: cap line and three 4-px-per-level bars.
  auto wep = child(hud, "wepStats", 308, 8);
  wep->graphics().beginFill(style::kSpaceDeep, 0.8);
  wep->graphics().drawRect(-2, -2, 44, 28);
  wep->graphics().endFill();
  auto stat = [&](const char* name, double y, std::uint32_t rgb) {
    auto s = child(*wep, name, 0, y);
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(0, 0, 40, 6);
    s->graphics().endFill();
  };
  stat("redmasky", 0, 0xFF4A4A);
  stat("greenmasky", 9, 0x4CFF6A);
  stat("bluemasky", 18, 0x3AA8FF);
  auto wcap = child(*wep, "cap", 8, -2);
  wcap->graphics().beginFill(0xFFFFFF, 0.9);
  wcap->graphics().drawRect(0, 0, 2, 28);
  wcap->graphics().endFill();

  // Combo circle: three frames from faint to full.
  auto combo = child(hud, "comboTimer", 372, 25);
  combo->setTotalFrames(3);
  combo->onFrameChanged = [](plat::Clip& c, int frame) {
    auto& cg = c.graphics();
    cg.clear();
    cg.lineStyle(3, style::kGold, frame == 1 ? 0.25 : (frame == 2 ? 0.6 : 1.0));
    cg.drawCircle(0, 0, 12);
  };

  // Lives: frame n + 1 shows n pips.
  auto lives = child(hud, "lives", 392, 30);
  lives->setTotalFrames(11);
  lives->onFrameChanged = [](plat::Clip& c, int frame) { drawLifePips(c.graphics(), std::max(0, frame - 1)); };
  drawLifePips(lives->graphics(), 0);

  // Pause button, top right.
  auto stop = plat::Clip::make();
  stop->name = "stopbtn";
  stop->x = 462;
  stop->y = 6;
  stop->buttonMode = true;
  auto& sg = stop->graphics();
  sg.lineStyle(2, style::kPanelEdge);
  sg.beginFill(style::kPanel, 0.9);
  sg.drawRoundRect(0, 0, 32, 32, 8);
  sg.endFill();
  sg.lineStyle(0);
  sg.beginFill(style::kText);
  sg.drawRect(10, 8, 4, 16);
  sg.drawRect(18, 8, 4, 16);
  sg.endFill();
  hud.addChild(stop);

  // Boss bar: 388 px, its end at the fill's x + 390.
  auto boss = addBar(hud, "boss", 56, 58, 388, style::kBossHull);
  boss->child("cap")->x = 390;
  boss->alpha = 0;
  addText(*boss, "bossLabel", 0, 10, 388, 14, "BOSS", 11, style::kEnemyTrim, plat::TextAlign::Center, true);

  // Notice after a mini boss falls: frame 2 on.
  auto more = child(hud, "moreflash", 0, 96);
  more->setTotalFrames(2);
  addText(*more, "moreText", 0, 0, kW, 24, "MAIN BOSS INCOMING", 18, style::kEnemyTrim, plat::TextAlign::Center, true);
  more->onFrameChanged = [](plat::Clip& c, int frame) { c.visible = frame == 2; };
  more->visible = false;

  // Message line: shown from frame 2, gone by frame 61.
  auto diag = child(hud, "diag", 0, 130);
  auto inClip = child(*diag, "inClip", 0, 0);
  addText(*inClip, "inText", 0, 0, kW, 26, "", 18, 0xFF0066, plat::TextAlign::Center, true);
  animateAlpha(*diag, 61, [](int fr) { return fr <= 1 || fr >= 61 ? 0.0 : (fr > 45 ? (61 - fr) / 16.0 : 1.0); }, false);

  // Level banner: stands at frame 2 with the title; from frame 3 it fades away.
  auto delay = child(hud, "delay", 0, 250);
  auto title = addText(*delay, "levelText", 0, 0, kW, 70, "", 30, style::kAccent, plat::TextAlign::Center, true);
  animateAlpha(*title, 20, [](int fr) { return fr <= 2 ? 1.0 : std::max(0.0, (20 - fr) / 18.0); }, false);
  animateAlpha(*delay, 30, [](int fr) { return fr == 1 ? 0.0 : (fr == 2 ? 1.0 : std::max(0.0, (30 - fr) / 28.0)); }, false);
  delay->stop();

  // Countdown prompt: frame 2 shows it.
  auto ready = child(hud, "getready", 0, 300);
  addText(*ready, "readyText", 0, 0, kW, 40, "GET READY", 28, style::kText, plat::TextAlign::Center, true);
  ready->setTotalFrames(2);
  ready->onFrameChanged = [](plat::Clip& c, int frame) { c.visible = frame == 2; };
  ready->visible = false;

  // Shield glow, by alpha.
  auto glow = child(hud, "pGlow", 0, 0);
  glow->graphics().lineStyle(10, style::kPlayerGlow, 0.5);
  glow->graphics().drawRect(5, 5, kW - 10, kH - 10);
  glow->alpha = 0;

  addFlash(hud, "fastFlash", 0xFF2030, 10, 0.5);
  addFlash(hud, "fadeInFast", 0xFFFFFF, 10, 0.6);
  addFlash(hud, "purpleFlash", 0xB040FF, 8, 0.35);
}

void registerHud(plat::ClipLibrary& lib) { lib.add({"thehud", kW, kH, 0, 0, 1, false, buildHud}); }
}  // namespace

LD_REGISTER_CLIPS(registerHud);

// The HUD clip `thehud`: score, money and multiplier, the three bars, weapon stats, lives,
// combo, the boss bar, the message line, the level banner, the countdown prompt, the hit and
// special overlays, and the pause button. The builder hands the game the parts it drives.
#include "assets/hud.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
plat::ClipPtr addFlash(plat::Clip& hud, const char* name, std::uint32_t rgb, int frames, double peak) {
  auto f = child(hud, name, 0, 0);
  auto& g = f->graphics();
  g.beginFill(rgb, 1);
  g.drawRect(0, 0, kW, kH);
  g.endFill();
  animateAlpha(*f, frames, [frames, peak](int fr) { return fr <= 1 ? 0.0 : peak * (frames - fr + 1) / (frames - 1); }, true);
  return f;
}

// A bar filled from its far end: code moves the marker `masky` (at 0 the bar is full, at
// `len` empty) and the end line `cap`; the bar redraws its fill from the marker each frame.
// `barFlash` is a white pulse played from frame 2. Vertical bars fill upward, the boss bar
// (horizontal) fills from the left up to the marker's x + len.
assets::HudBar addBar(plat::Clip& hud, const char* name, double x, double y, double len, std::uint32_t rgb,
                      bool vertical = true, double thick = 9) {
  auto bar = child(hud, name, x, y);
  const double w = vertical ? thick : len, h = vertical ? len : thick;
  auto& g = bar->graphics();
  g.lineStyle(1, style::kPanelEdge, 0.9);
  g.beginFill(style::kSpaceDeep, 0.85);
  g.drawRoundRect(-2, -2, w + 4, h + 4, 4);
  g.endFill();
  g.lineStyle(0);
  auto fill = child(*bar, "fillArt", 0, 0);
  auto mask = child(*bar, "masky", 0, 0);
  auto cap = child(*bar, "cap", vertical ? 0 : len, vertical ? 1 : 0);
  cap->graphics().beginFill(0xFFFFFF, 0.95);
  if (vertical) cap->graphics().drawRect(-1, -1, w + 2, 2);
  else cap->graphics().drawRect(-3, -2, 2, h + 4);
  cap->graphics().endFill();
  auto flash = child(*bar, "barFlash", 0, 0);
  flash->graphics().beginFill(0xFFFFFF, 1);
  flash->graphics().drawRect(0, 0, w, h);
  flash->graphics().endFill();
  animateAlpha(*flash, 7, [](int fr) { return fr <= 1 ? 0.0 : 0.55 * (7 - fr) / 5.0; }, true);
  auto redraw = [fill, mask, vertical, len, w, h, rgb] {
    auto& fg = fill->graphics();
    fg.clear();
    const double m = vertical ? std::clamp(mask->y, 0.0, len) : std::clamp(mask->x + len, 0.0, len);
    const double fx = 0, fy = vertical ? m : 0, fw = vertical ? w : m, fh = vertical ? h - m : h;
    if (fw <= 0 || fh <= 0) return;
    fg.beginFill(rgb, 0.95);
    fg.drawRect(fx, fy, fw, fh);
    fg.endFill();
    fg.beginFill(0xFFFFFF, 0.22);  // a lit edge gives the bar some depth
    if (vertical) fg.drawRect(fx, fy, std::min(3.0, fw), fh);
    else fg.drawRect(fx, fy, fw, std::min(3.0, fh));
    fg.endFill();
  };
  redraw();
  bar->onEnterFrame(redraw);
  return {bar, flash, mask, cap};
}

// The boss bar's plate and track, replacing the plain track: the plate reaches left to hold
// the label, the track shows the lost health in dark red.
constexpr double kBossPlateLeft = -54, kBossPlateRight = 8;  // beyond the track's ends
void drawBossPlate(plat::Graphics& g, double len, double thick) {
  g.clear();
  g.lineStyle(1, style::kEnemyDark, 1);
  g.beginFill(style::kSpaceDeep, 0.88);
  g.drawRoundRect(kBossPlateLeft, -6, len - kBossPlateLeft + kBossPlateRight, thick + 12, 8);
  g.endFill();
  g.lineStyle(1, style::kPanelEdge, 0.9);
  g.beginFill(0x1A0604, 1);
  g.drawRoundRect(-2, -2, len + 4, thick + 4, 4);
  g.endFill();
  g.lineStyle(0);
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

// Relative luminance of 0xRRGGBB, for picking a tone that stands apart from a colour.
double luminance(std::uint32_t rgb) {
  auto lin = [](std::uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(rgb >> 16 & 255) + 0.7152 * lin(rgb >> 8 & 255) + 0.0722 * lin(rgb & 255);
}

// The message line's text `inText` over a ring of copies in an outline tone and a soft dark
// backing sized to the words. The game's message colours run from pale cyan to a deep blue
// that would vanish on the field, so the outline is dark behind bright colours and light
// behind dark ones. `onFrameChanged` of `line` brings outline and backing up to date.
// Returns the text.
plat::ClipPtr addMessageLine(plat::Clip& line) {
  constexpr double kLineW = kW, kLineH = 26, kSize = 18;
  auto backing = child(line, "backing", 0, 0);
  std::vector<plat::ClipPtr> rims;
  for (int k = 0; k < 8; ++k) {
    const double a = k * 3.14159265358979323846 / 4;
    const double dx = std::round(2 * std::cos(a) * 10) / 10, dy = std::round(2 * std::sin(a) * 10) / 10;
    rims.push_back(addText(line, "", dx, dy, kLineW, kLineH, "", kSize, 0, plat::TextAlign::Center, true));
  }
  auto text = addText(line, "inText", 0, 0, kLineW, kLineH, "", kSize, 0xFF0066, plat::TextAlign::Center, true);
  struct Shown {
    std::string text;
    std::uint32_t rgb = 0;
    bool any = false;
  };
  auto shown = std::make_shared<Shown>();
  line.onFrameChanged = [backing, rims, text, shown](plat::Clip&, int) {
    if (shown->any && shown->text == text->text && shown->rgb == text->textFormat.rgb) return;
    *shown = {text->text, text->textFormat.rgb, true};
    // Dark on the field's dark, unless the colour itself is too dark to stand on it (3:1).
    const bool darkRim = (luminance(shown->rgb) + 0.05) / (luminance(style::kSpaceDeep) + 0.05) >= 3;
    for (const auto& r : rims) {
      r->text = shown->text;
      r->textFormat.rgb = darkRim ? style::kSpaceDeep : style::kText;
    }
    auto& g = backing->graphics();
    g.clear();
    if (shown->text.empty()) return;
    const double w = std::min(kLineW - 8, assets::menu_ui::estimateTextWidth(shown->text, kSize, true) + 36);
    g.beginFill(style::kSpaceDeep, 0.35);
    g.drawRoundRect((kLineW - w) / 2, -3, w, kLineH + 6, 14);
    g.endFill();
  };
  return text;
}

using assets::HudParts;
namespace size = assets::hud_size;

// Top strip: a backing so the numbers read over anything, then score, money and multiplier.
void addScoreStrip(plat::Clip& hud, HudParts& parts) {
  auto& g = hud.graphics();
  g.beginFill(style::kSpaceDeep, 0.55);
  g.drawRect(0, 0, kW, 46);
  g.endFill();
  g.beginFill(style::kPanelEdge, 0.6);
  g.drawRect(0, 46, kW, 1);
  g.endFill();

  parts.scoreText = addText(hud, "scoreText", 10, 4, 170, 22, "0", 18, style::kText, plat::TextAlign::Left, true);
  parts.coinText = addText(hud, "coinText", 10, 26, 90, 16, "0", 13, style::kGold, plat::TextAlign::Left, true);
  parts.multText = addText(hud, "multText", 104, 26, 60, 16, "x1", 13, style::kAccent, plat::TextAlign::Left, true);
}

// Left group, bottom-left corner: health and tension, icons under them.
void addLeftGroup(plat::Clip& hud, HudParts& parts) {
  parts.hp = addBar(hud, "hp", 10, 436, size::kBar, style::kHealth);
  parts.tension = addBar(hud, "tension", 28, 436, size::kBar, style::kTension);
  auto hIcon = child(hud, "hIcon", 10, 574);
  hIcon->graphics().beginFill(style::kHealth);
  hIcon->graphics().drawRect(3, 0, 3, 9);
  hIcon->graphics().drawRect(0, 3, 9, 3);
  hIcon->graphics().endFill();
  auto tIcon = child(hud, "tIcon", 28, 574);
  tIcon->graphics().lineStyle(2, style::kTension, 1);
  tIcon->graphics().moveTo(0, 9);
  tIcon->graphics().lineTo(3, 1);
  tIcon->graphics().lineTo(6, 7);
  tIcon->graphics().lineTo(9, 0);
  tIcon->graphics().lineStyle(0);
  parts.hIcon = hIcon;
  parts.tIcon = tIcon;
}

// Right group, bottom-right corner, first the adrenaline bar with its tier marker.
void addAdrenalineBar(plat::Clip& hud, HudParts& parts) {
  parts.addBar = addBar(hud, "addBar", 481, 426, size::kAddBar, style::kAdrenaline);
  const auto& add = parts.addBar.clip;
  auto tier = child(*add, "masky2", 0, size::kAddBar);
  tier->graphics().beginFill(style::kPlayerGlow, 1);
  tier->graphics().drawRect(-4, -1, 17, 2);
  tier->graphics().moveTo(-4, -4);
  tier->graphics().lineTo(0, 0);
  tier->graphics().lineTo(-4, 4);
  tier->graphics().endFill();
  parts.addBarTier = tier;
  for (int t = 200; t < 1200; t += 200) {  // band ticks
    double y = size::kAddBar - size::kAddBar * t / 1200;
    add->graphics().beginFill(style::kPanelEdge, 0.9);
    add->graphics().drawRect(9, y - 0.5, 3, 1);
    add->graphics().endFill();
  }
}

// Weapon stats: three columns of a notch a level, the cap line across.
constexpr double kFoot = size::kStatFoot, kStep = size::kStatStep;
void addWeaponStats(plat::Clip& hud, HudParts& parts) {
  auto wep = child(hud, "wepStats", 452, 372);
  wep->graphics().lineStyle(1, style::kPanelEdge, 0.9);
  wep->graphics().beginFill(style::kSpaceDeep, 0.85);
  wep->graphics().drawRoundRect(-3, -3, 25, kFoot + 6, 4);
  wep->graphics().endFill();
  wep->graphics().lineStyle(0);
  auto statFill = child(*wep, "fillArt", 0, 0);
  struct Col { const char* name; double x; std::uint32_t rgb; };
  const Col cols[] = {{"redmasky", 0, 0xFF3B5C}, {"greenmasky", 7, 0x3CE070}, {"bluemasky", 14, 0x3A8CFF}};
  std::vector<plat::ClipPtr> marks;
  for (const auto& c : cols) marks.push_back(child(*wep, c.name, c.x, size::statTop(1)));
  auto wcap = child(*wep, "cap", 0, size::statTop(2));
  wcap->graphics().beginFill(0xFFFFFF, 0.95);
  wcap->graphics().drawRect(-2, -1, 23, 2);
  wcap->graphics().endFill();
  auto redrawStats = [statFill, marks, cols] {
    auto& sg = statFill->graphics();
    sg.clear();
    for (size_t i = 0; i < marks.size(); ++i) {
      double top = std::clamp(marks[i]->y, 0.0, kFoot);
      if (top >= kFoot) continue;
      sg.beginFill(cols[i].rgb, 0.95);
      sg.drawRect(cols[i].x, top, 5, kFoot - top);
      sg.endFill();
      for (double y = top + kStep; y < kFoot; y += kStep) {  // one notch per level
        sg.beginFill(style::kSpaceDeep, 0.6);
        sg.drawRect(cols[i].x, y - 0.5, 5, 1);
        sg.endFill();
      }
    }
  };
  redrawStats();
  wep->onEnterFrame(redrawStats);
  parts.wepStats = {wep, wcap, marks[0], marks[1], marks[2]};
}

// Combo circle: code sizes it by the combo window; its colour says how long is left.
void addComboCircle(plat::Clip& hud, HudParts& parts) {
  auto combo = child(hud, "comboTimer", 462, 346);
  combo->setTotalFrames(3);
  combo->onFrameChanged = [](plat::Clip& c, int frame) {
    auto& cg = c.graphics();
    cg.clear();
    const std::uint32_t col = frame == 1 ? style::kPlayerGlow : (frame == 2 ? style::kGold : style::kTension);
    cg.lineStyle(0);
    cg.beginFill(col, 0.35);
    cg.drawCircle(0, 0, 10);
    cg.endFill();
    cg.lineStyle(2, col, 1);
    cg.drawCircle(0, 0, 9);
    cg.lineStyle(0);
  };
  combo->onFrameChanged(*combo, 1);
  parts.comboTimer = combo;
}

// Lives: frame n + 1 shows n pips.
void addLives(plat::Clip& hud, HudParts& parts) {
  auto lives = child(hud, "lives", 188, 10);
  lives->setTotalFrames(11);
  lives->onFrameChanged = [](plat::Clip& c, int frame) { drawLifePips(c.graphics(), std::max(0, frame - 1)); };
  drawLifePips(lives->graphics(), 0);
  parts.lives = lives;
}

// Pause button, top right.
void addPauseButton(plat::Clip& hud, HudParts& parts) {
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
  parts.stopbtn = stop;
}

// Boss bar: it stands on a dark plate with its label beside it, so it reads over whichever
// boss flies under it. The plate, label included, stands centred on the field.
void addBossBar(plat::Clip& hud, HudParts& parts) {
  constexpr double kBossLen = size::kBossBar, kBossThick = 12;
  constexpr double kBossX = (kW - (kBossLen - kBossPlateLeft + kBossPlateRight)) / 2 - kBossPlateLeft;
  parts.boss = addBar(hud, "boss", kBossX, 56, kBossLen, 0xFF5438, false, kBossThick);  // hotter than any hull
  const auto& boss = parts.boss.clip;
  parts.boss.cap->x = size::kBossCap;
  boss->alpha = 0;
  drawBossPlate(boss->graphics(), kBossLen, kBossThick);
  // Quarter notches across the fill, so what is left reads at a glance.
  auto notches = child(*boss, "notches", 0, 0);
  boss->setChildIndex(notches, boss->childIndex(boss->getChildByName("fillArt")) + 1);
  for (int q = 1; q < 4; ++q) {
    notches->graphics().beginFill(style::kSpaceDeep, 0.7);
    notches->graphics().drawRect(kBossLen * q / 4 - 1, 0, 2, kBossThick);
    notches->graphics().endFill();
  }
  addText(*boss, "bossLabel", -48, -1, 44, 14, "BOSS", 11, style::kEnemyTrim, plat::TextAlign::Right, true);
}

// Notice after a mini boss falls: frame 2 on.
void addMiniBossNotice(plat::Clip& hud, HudParts& parts) {
  auto more = child(hud, "moreflash", 0, 96);
  more->setTotalFrames(2);
  addText(*more, "moreText", 0, 0, kW, 24, "MAIN BOSS INCOMING", 18, style::kEnemyTrim, plat::TextAlign::Center, true);
  more->onFrameChanged = [](plat::Clip& c, int frame) { c.visible = frame == 2; };
  more->visible = false;
  parts.moreflash = more;
}

// Message line: shown from frame 2, gone by frame 61.
void addMessage(plat::Clip& hud, HudParts& parts) {
  auto diag = child(hud, "diag", 0, 130);
  auto inClip = child(*diag, "inClip", 0, 0);
  auto inText = addMessageLine(*inClip);
  animateAlpha(*diag, 61, [](int fr) { return fr <= 1 || fr >= 61 ? 0.0 : (fr > 45 ? (61 - fr) / 16.0 : 1.0); }, false);
  // The writers set the text and its colour, then play the line: each frame it shows, the
  // outline and backing follow what was written.
  auto pop = diag->onFrameChanged;
  auto follow = inClip->onFrameChanged;
  diag->onFrameChanged = [pop, follow, in = inClip.get()](plat::Clip& c, int frame) {
    pop(c, frame);
    follow(*in, frame);
  };
  parts.diag = {diag, inText};
}

// Level banner: stands at frame 2 with the title; from frame 3 it fades away.
void addLevelBanner(plat::Clip& hud, HudParts& parts) {
  auto delay = child(hud, "delay", 0, 250);
  auto title = addText(*delay, "levelText", 0, 0, kW, 70, "", 30, style::kAccent, plat::TextAlign::Center, true);
  animateAlpha(*title, 20, [](int fr) { return fr <= 2 ? 1.0 : std::max(0.0, (20 - fr) / 18.0); }, false);
  animateAlpha(*delay, 30, [](int fr) { return fr == 1 ? 0.0 : (fr == 2 ? 1.0 : std::max(0.0, (30 - fr) / 28.0)); }, false);
  delay->stop();
  parts.delay = {delay, title};
}

// Countdown prompt: frame 2 shows it.
void addCountdownPrompt(plat::Clip& hud, HudParts& parts) {
  auto ready = child(hud, "getready", 0, 300);
  addText(*ready, "readyText", 0, 0, kW, 40, "GET READY", 28, style::kText, plat::TextAlign::Center, true);
  ready->setTotalFrames(2);
  ready->onFrameChanged = [](plat::Clip& c, int frame) { c.visible = frame == 2; };
  ready->visible = false;
  parts.getready = ready;
}

// Over everything: the shield glow (by alpha) and the full-screen flashes.
void addOverlays(plat::Clip& hud, HudParts& parts) {
  auto glow = child(hud, "pGlow", 0, 0);
  glow->graphics().lineStyle(10, style::kPlayerGlow, 0.5);
  glow->graphics().drawRect(5, 5, kW - 10, kH - 10);
  glow->alpha = 0;
  parts.pGlow = glow;

  parts.fastFlash = addFlash(hud, "fastFlash", 0xFF2030, 10, 0.5);
  parts.fadeInFast = addFlash(hud, "fadeInFast", 0xFFFFFF, 10, 0.6);
  parts.purpleFlash = addFlash(hud, "purpleFlash", 0xB040FF, 8, 0.35);
}

// The groups in stacking order: a later one draws over an earlier one.
HudParts buildHud(plat::Clip& hud) {
  HudParts parts;
  for (auto add : {addScoreStrip, addLeftGroup, addAdrenalineBar, addWeaponStats, addComboCircle, addLives,
                   addPauseButton, addBossBar, addMiniBossNotice, addMessage, addLevelBanner, addCountdownPrompt,
                   addOverlays})
    add(hud, parts);
  return parts;
}

plat::ClipClass hudClass(std::function<void(plat::Clip&)> build) {
  return {"thehud", kW, kH, 0, 0, 1, false, std::move(build)};
}

void registerHud(plat::ClipLibrary& lib) { lib.add(hudClass([](plat::Clip& c) { buildHud(c); })); }
}  // namespace

assets::Hud assets::makeHud() {
  Hud made;
  made.clip = plat::ClipLibrary::instantiate(hudClass([&made](plat::Clip& c) { made.parts = buildHud(c); }));
  return made;
}

LD_REGISTER_CLIPS(registerHud);

// The level tally: a panel over the still-running level, one line per result. The game fills
// the six value fields one by one, so each starts empty.
#include <array>
#include "assets/menus_ui.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

using namespace assets::menu_ui;
using plat::Clip;
using plat::TextAlign;

struct Line {
  const char* field;
  const char* label;
  std::uint32_t rgb;
};

constexpr std::array<Line, 6> kLines = {{
    {"scoreText", "SCORE", style::kText},
    {"difText", "DIFFICULTY BONUS", style::kAccent},
    {"coinText", "COINS", style::kGold},
    {"enemyText", "ENEMIES DESTROYED", style::kText},
    {"comboText", "BEST COMBO", style::kWingman},
    {"multText", "MULTIPLIER", style::kPlayerGlow},
}};

void buildEndMenu(Clip& c) {
  // It has no buttons, and the level under it stays playable: the pause button must still
  // take the finger through the dimmed screen.
  c.mouseEnabled = false;
  auto& g = c.graphics();
  // Dim the level underneath without hiding it: it keeps moving during the tally.
  g.lineStyle(0);
  g.beginFill(style::kSpaceDeep, 0.55);
  g.drawRect(0, 0, kW, kH);
  g.endFill();
  // Kept high on the screen: the ship starts near the bottom and keeps flying under it.
  drawInfoPanel(g, 40, 60, 420, 356);
  addText(c, "", 0, 78, kW, 40, "LEVEL COMPLETE", 30, style::kPlayerTrim, TextAlign::Center, true);
  addText(c, "", 0, 76, kW, 40, "LEVEL COMPLETE", 30, style::kText, TextAlign::Center, true);
  g.beginFill(style::kAccent, 0.8);
  g.drawRect(150, 124, 200, 3);
  g.endFill();
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    double y = 146 + static_cast<double>(i) * 44;
    g.beginFill(0xFFFFFF, i % 2 == 0 ? 0.04 : 0.0);
    g.drawRoundRect(56, y - 6, 388, 38, 8);
    g.endFill();
    addText(c, "", 70, y + 4, 200, 26, kLines[i].label, 16, style::kTextDim, TextAlign::Left, true);
    addText(c, kLines[i].field, 250, y - 2, 180, 30, "", 22, kLines[i].rgb, TextAlign::Right, true);
  }
}

void registerEndMenu(plat::ClipLibrary& lib) {
  plat::ClipClass k;
  k.name = "endMenu";
  k.width = kW;
  k.height = kH;
  k.build = buildEndMenu;
  lib.add(std::move(k));
}

}  // namespace

LD_REGISTER_CLIPS(registerEndMenu);

// In-game screens: the black play-field backdrop, the pause menu and the two end screens.
#include "assets/menus_ui.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {
using namespace assets::menu_ui;

// A full-screen black veil that fades out from frame 2 (the screen appears through it).
plat::ClipPtr makeFade() {
  constexpr int kFrames = 15;
  auto f = plat::Clip::make();
  f->name = "fade";
  f->mouseEnabled = false;
  f->graphics().beginFill(0x000000);
  f->graphics().drawRect(0, 0, kW, kH);
  f->graphics().endFill();
  f->setTotalFrames(kFrames);
  f->onFrameChanged = [](plat::Clip& c, int frame) { c.alpha = frame <= 1 ? 0 : 1.0 - double(frame - 1) / (kFrames - 1); };
  f->addFrameScript(kFrames, [raw = f.get()] { raw->stop(); });
  f->alpha = 0;
  return f;
}

void drawPanel(plat::Graphics& g, double x, double y, double w, double h) {
  g.lineStyle(0);
  g.beginFill(0x000000, 0.5);
  g.drawRoundRect(x + 4, y + 6, w, h, 18);
  g.endFill();
  g.lineStyle(2, style::kPanelEdge);
  g.beginFill(style::kPanel, 0.96);
  g.drawRoundRect(x, y, w, h, 18);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(style::kAccent, 0.8);
  g.drawRect(x + 24, y + 62, w - 48, 2);
  g.endFill();
}

void buildBlackBackground(plat::Clip& c) {
  c.graphics().beginFill(0x000000);
  c.graphics().drawRect(0, 0, kW, kH);
  c.graphics().endFill();
  c.mouseEnabled = false;
}

// The hidden controls sit at x -200; quit and cancel trade places with confirm. The controls
// line up on the left edge of cancel (x 187) and the right edge of quit (x 466), so the panel
// stands to the right of the field's centre.
void buildPauseMenu(plat::Clip& c) {
  auto& g = c.graphics();
  g.beginFill(0x000000, 0.55);  // dim the frozen field behind
  g.drawRect(0, 0, kW, kH);
  g.endFill();
  drawPanel(g, 163, 170, 327, 256);
  addText(c, "title", 163, 186, 327, 40, "PAUSED", 30, style::kAccent, plat::TextAlign::Center, true);
  addButton(c, "resume", 187, 250, 279, 54, "RESUME", style::kHealth, 22);
  addText(c, "quitTitle", 190, 341, 104, 22, "Leave game?", 14, style::kTextDim);  // under cancelB when asked
  addButton(c, "quit", 356, 330, 110, 44, "QUIT", style::kTension, 18);
  addButton(c, "confirmB", -200, 330, 110, 44, "YES, QUIT", style::kTension, 15);
  addButton(c, "cancelB", -200, 330, 110, 44, "NO", style::kTextDim, 18);
  addText(c, "hint", 163, 392, 327, 22, "Resume, then get ready", 13, style::kTextDim, plat::TextAlign::Center);
}

void buildEndScreen(plat::Clip& c, const char* title, std::uint32_t titleRgb, std::uint32_t nebula, bool withTime) {
  drawBackdrop(c.graphics(), withTime ? 911u : 377u, nebula);
  drawPanel(c.graphics(), 50, 150, 400, withTime ? 220 : 175);
  addText(c, "title", 50, 166, 400, 44, title, 34, titleRgb, plat::TextAlign::Center, true);
  addText(c, "scoreTitle", 50, 230, 400, 22, "FINAL SCORE", 15, style::kTextDim, plat::TextAlign::Center, true);
  addText(c, "scoreText", 50, 254, 400, 44, "", 36, style::kGold, plat::TextAlign::Center, true);
  if (withTime) {
    addText(c, "timeTitleText", 60, 318, 220, 26, "", 18, style::kTextDim, plat::TextAlign::Right);
    addText(c, "timeText", 290, 318, 150, 26, "", 18, style::kText, plat::TextAlign::Left, true);
  }
  addBackButton(c, 20, 530);
  addButton(c, "gocombtn", 330, 530, 150, 44, "RATE US", style::kGold, 18);
  c.addChild(makeFade());
}

void registerInGameMenus(plat::ClipLibrary& lib) {
  lib.add({"blackBackground", kW, kH, 0, 0, 1, false, buildBlackBackground});
  lib.add({"pauseMenu", kW, kH, 0, 0, 1, false, buildPauseMenu});
  lib.add({"gameoverMenu", kW, kH, 0, 0, 1, false,
           [](plat::Clip& c) { buildEndScreen(c, "GAME OVER", style::kTension, style::kEnemyHull, true); }});
  lib.add({"gamewonMenu", kW, kH, 0, 0, 1, false,
           [](plat::Clip& c) { buildEndScreen(c, "VICTORY", style::kGold, style::kPlayerTrim, false); }});
}
}  // namespace

LD_REGISTER_CLIPS(registerInGameMenus);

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

// The game moves the controls to fixed x positions: quit to 356, confirm to 355, cancel to
// 187, and the hidden ones to -200. Each draws its panel where it belongs in the centred panel,
// measured from that x: the left slot (cancel, or the question while it is not asked) and the
// right slot (quit, then confirm) mirror each other about the field's centre.
void buildPauseMenu(plat::Clip& c) {
  constexpr double kPanelX = 50, kPanelW = 400, kSlotW = 130, kLeftSlot = 105, kRightSlot = 265;
  constexpr double kQuitX = 356, kConfirmX = 355, kCancelX = 187, kHiddenX = -200;
  auto& g = c.graphics();
  g.beginFill(0x000000, 0.55);  // dim the frozen field behind
  g.drawRect(0, 0, kW, kH);
  g.endFill();
  auto panel = plat::Clip::make();
  panel->name = "panel";
  panel->mouseEnabled = false;
  drawPanel(panel->graphics(), kPanelX, 170, kPanelW, 256);
  c.addChild(panel);
  addText(c, "title", kPanelX, 186, kPanelW, 40, "PAUSED", 30, style::kAccent, plat::TextAlign::Center, true);
  addButton(c, "resume", kLeftSlot, 250, kRightSlot + kSlotW - kLeftSlot, 54, "RESUME", style::kHealth, 22);
  addText(c, "quitTitle", kLeftSlot, 341, kSlotW, 22, "Leave game?", 14, style::kTextDim,
          plat::TextAlign::Center);  // under cancelB when asked
  addButton(c, "quit", kQuitX, 330, kSlotW, 44, "QUIT", style::kTension, 18, -1, kRightSlot - kQuitX);
  addButton(c, "confirmB", kHiddenX, 330, kSlotW, 44, "YES, QUIT", style::kTension, 15, -1, kRightSlot - kConfirmX);
  addButton(c, "cancelB", kHiddenX, 330, kSlotW, 44, "NO", style::kTextDim, 18, -1, kLeftSlot - kCancelX);
  addText(c, "hint", kPanelX, 392, kPanelW, 22, "Resume, then get ready", 13, style::kTextDim, plat::TextAlign::Center);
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

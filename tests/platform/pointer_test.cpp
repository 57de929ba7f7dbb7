/*
 * Sends taps, presses, releases and moves to a headless stage and counts which handlers run, then
 * checks the mapping between window and stage coordinates. Later children lie above earlier ones,
 * so the order in which the tests add clips decides which one is offered the press first. A click
 * takes a press and a release on the same button, and the button must still be there at the
 * release.
 */
#include <gtest/gtest.h>
#include <functional>
#include "platform/viewport.hpp"
#include "support/headless_fixture.hpp"

using plat::Clip;
using plat::ClipPtr;

class StagePointer : public HeadlessFixture {};

TEST_F(StagePointer, ScreenHandlersAlwaysRunAndClickNeedsTheSameButton) {
  int presses = 0, releases = 0, aClicks = 0, bClicks = 0;
  hp.stage.onPress = [&] { ++presses; };
  hp.stage.onRelease = [&] { ++releases; };
  auto a = addButton("a", 10, 10, 100, 50, &aClicks);
  addButton("b", 10, 100, 100, 50, &bClicks);

  hp.tap(50, 30);
  EXPECT_EQ(aClicks, 1);
  hp.tap(300, 300);  // empty space
  hp.press(50, 30);
  hp.release(50, 120);  // pressed on a, released on b
  EXPECT_EQ(aClicks, 1);
  EXPECT_EQ(bClicks, 0);
  // Two taps and the separate press make three, including the one on empty space: the stage
  // handlers do not depend on hitting a button.
  EXPECT_EQ(presses, 3);
  EXPECT_EQ(releases, 3);

  a->enabled = false;  // still dispatched: the game decides
  hp.tap(50, 30);
  EXPECT_EQ(aClicks, 2);
  a->visible = false;
  hp.tap(50, 30);
  EXPECT_EQ(aClicks, 2);
}

TEST_F(StagePointer, TopmostButtonWinsThroughTransforms) {
  int under = 0, over = 0;
  addButton("under", 0, 0, 200, 200, &under);
  addButton("top", 50, 50, 50, 50, &over);
  hp.tap(60, 60);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  hp.tap(150, 150);
  EXPECT_EQ(under, 1);

  // Nested, transformed: a button inside a scaled, moved container.
  auto box = Clip::make();
  box->x = 300;
  box->y = 300;
  box->scaleX = 2;
  root().addChild(box);
  int inner = 0;
  auto b = Clip::make();
  b->graphics().drawRect(0, 0, 10, 10);
  b->onClick([&] { ++inner; });
  box->addChild(b);
  // The box doubles x, so the 10 wide button spans 300 to 320 on the stage. 318 maps back to local
  // 9, a hit, and 322 to 11, a miss. Without the scale 318 would miss too.
  hp.tap(318, 305);
  EXPECT_EQ(inner, 1);
  hp.tap(322, 305);
  EXPECT_EQ(inner, 1);
}

// A screen drawn over a live button: only what the screen means to block takes the finger.
TEST_F(StagePointer, OnlyBlockersAndLiveButtonsTakeAPress) {
  struct Case {
    const char* what;
    // A function and not a finished clip, so the cover is built inside the loop, when its case
    // runs.
    std::function<ClipPtr()> make;
    bool blocks;
  };
  auto sheet = [](double alpha) {
    auto c = Clip::make();
    c->graphics().beginFill(0x000000, alpha);
    c->graphics().drawRect(0, 0, 500, 600);
    c->graphics().endFill();
    return c;
  };
  const Case cases[] = {
      {"a full-screen dim", [&] { return sheet(0.55); }, false},
      {"a text field", [] { return Clip::makeText("label", 100, 30); }, false},
      {"a button with nothing to do", [&] { auto c = sheet(0); c->buttonMode = true; return c; }, false},
      {"a transparent button", [&] { auto c = sheet(1); c->alpha = 0; c->onClick([] {}); return c; }, false},
      {"a blocking panel", [&] { auto c = sheet(1); c->blocksPointer = true; return c; }, true},
      {"a blocker switched off", [&] { auto c = sheet(1); c->blocksPointer = true; c->mouseEnabled = false; return c; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int clicks = 0;
    auto button = addButton("live", 100, 100, 50, 50, &clicks);
    auto cover = c.make();
    // The text is only 100 by 30, so at the origin it would not reach the tap at 120, 120. Moved
    // to 110, 110 it covers that point.
    cover->x = cover->isText ? 110 : 0;
    cover->y = cover->isText ? 110 : 0;
    root().addChild(cover);
    hp.tap(120, 120);
    EXPECT_EQ(clicks, c.blocks ? 0 : 1);
    // A button the covering screen shows itself is always live.
    int own = 0;
    addButton("own", 300, 300, 50, 50, &own);
    hp.tap(320, 320);
    EXPECT_EQ(own, 1);
    // Clears the buttons and cover of this case, which would otherwise lie under the next one and
    // could take its taps.
    root().removeAllChildren();
  }
}

TEST_F(StagePointer, OverAndOutFollowThePointer) {
  int clicks = 0;
  auto b = addButton("b", 0, 0, 50, 50, &clicks);
  std::string log;
  b->onOver([&] { log += "o"; });
  b->onOut([&] { log += "x"; });
  // The first move enters and logs o, the second stays inside and logs nothing, the third leaves
  // and logs x. The press then enters again, giving oxo.
  hp.move(10, 10);
  hp.move(20, 20);
  hp.move(100, 100);
  hp.press(10, 10);  // a touch is also an arrival
  hp.release(10, 10);
  EXPECT_EQ(log, "oxo");
  EXPECT_EQ(clicks, 1);
  EXPECT_DOUBLE_EQ(hp.stage.pointerX(), 10);
  EXPECT_FALSE(hp.stage.pointerIsDown());
}

TEST_F(StagePointer, ClickedButtonRemovedBeforeReleaseDoesNotFire) {
  int clicks = 0;
  auto b = addButton("b", 0, 0, 50, 50, &clicks);
  hp.press(10, 10);
  b->removeFromParent();
  hp.release(10, 10);
  EXPECT_EQ(clicks, 0);
}

TEST(ExactFitMapping, PointerInvertsTheStretch) {
  // Window size, a point in the window, and the same point on the 500 by 600 stage. In the 1000
  // wide case, x 500 becomes 500 * 500 / 1000 = 250, while y is unchanged.
  struct Case { double w, h, wx, wy, sx, sy; };
  const Case cases[] = {
      {500, 600, 250, 300, 250, 300},
      {1000, 600, 500, 150, 250, 150},   // wide: x squeezed back
      {400, 900, 400, 900, 500, 600},    // tall: bottom-right corner
      {333, 777, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    plat::ExactFit fit{c.w, c.h};
    double sx, sy, wx, wy;
    fit.toStage(c.wx, c.wy, sx, sy);
    EXPECT_NEAR(sx, c.sx, 1e-9);
    EXPECT_NEAR(sy, c.sy, 1e-9);
    // Feeds the computed stage point back, so the two mappings must be inverses of each other as
    // well as match the table.
    fit.toWindow(sx, sy, wx, wy);
    EXPECT_NEAR(wx, c.wx, 1e-9);
    EXPECT_NEAR(wy, c.wy, 1e-9);
  }
}

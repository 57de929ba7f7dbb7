// The self-animating effect clips: one-shot scripts, strokes, the electric arc, particle
// streams, the warning and the title animation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "assets/effects.hpp"
#include "assets/registry.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

using Op = plat::Graphics::Op;

// Each test gets its own headless platform with all clips and sounds registered, and a layer under
// the stage root. A clip runs its scripts only as frames advance, so a test makes it by class
// name, advances hp.time, then reads its frame, children or drawing commands.
struct EffectClips : ::testing::Test {
  plat::HeadlessPlatform hp;
  plat::ClipPtr layer = plat::Clip::make();

  void SetUp() override {
    assets::registerAllClips(hp.library);
    assets::registerAllSounds(hp.sound);
    hp.stage.root()->addChild(layer);
  }
  plat::ClipPtr make(const std::string& cls) {
    auto c = hp.library.create(cls);
    layer->addChild(c);
    return c;
  }
  // A new clip stands on frame 1, so after frames(n) a clip that has kept playing is on frame n +
  // 1. The counts in the tests below rest on this.
  void frames(int n) {
    for (int i = 0; i < n; ++i) hp.time.advanceFrame();
  }
  static int count(const plat::Graphics& g, Op op) {
    int n = 0;
    for (const auto& c : g.commands()) n += c.op == op;
    return n;
  }
};

TEST_F(EffectClips, OneShotClipsDropTheirChildrenAtTheirScriptFrame) {
  struct Case {
    const char* cls;
    int frame;
    std::vector<std::string> removed;
  };
  const Case cases[] = {{"spark_2", 50, {"spk"}},        {"bossDeathFx", 45, {"bob"}},
                        {"coreDeath", 20, {"bob"}},      {"teleportArrive", 30, {"flash", "cir"}},
                        {"playerHitFx", 15, {"cir"}},    {"reflectHit", 12, {"bob"}},
                        {"alliesBomb", 192, {"ally", "bg"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    auto clip = make(c.cls);
    for (const auto& n : c.removed) EXPECT_TRUE(clip->getChildByName(n)) << n;
    // For spark_2, 48 frames lead from frame 1 to frame 49, the last one with its child in place.
    // One more reaches frame 50, whose script drops the child and stops the clip.
    frames(c.frame - 2);
    EXPECT_EQ(clip->currentFrame(), c.frame - 1);
    for (const auto& n : c.removed) EXPECT_TRUE(clip->getChildByName(n)) << n;
    frames(1);
    EXPECT_EQ(clip->currentFrame(), c.frame);
    for (const auto& n : c.removed) EXPECT_FALSE(clip->getChildByName(n)) << n;
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(layer->contains(clip));  // its owner removes it
    // A clip that was still playing would have moved on or wrapped round by now.
    frames(3);
    EXPECT_EQ(clip->currentFrame(), c.frame);
  }
}

TEST_F(EffectClips, WarningRemovesItselfAtFrame110) {
  auto w = make("warningClip");
  // 108 frames bring it to frame 109, still on the layer; the next one runs the script of frame
  // 110.
  frames(108);
  EXPECT_TRUE(layer->contains(w));
  frames(1);
  EXPECT_FALSE(layer->contains(w));
  // The layer has let go of the clip, but w still owns it, so its frame can be read after the
  // removal.
  EXPECT_EQ(w->currentFrame(), 110);
  EXPECT_EQ(hp.sound.calls().size(), 0u);
}

TEST_F(EffectClips, BurstsAreBoundedAndANonPositiveReachDrawsNothing) {
  struct Case {
    const char* what;
    double step, reach;
    int limit;
    bool draws;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The second and third rows would run without end, or for 1e18 steps, if only the reach could
  // stop a stroke. The last three must be turned away before a line is drawn, and a NaN reach
  // needs care because every ordering comparison with it is false.
  const Case cases[] = {
      {"ordinary", 3, 40, 3, true},
      {"a step that never leaves", 0, 40, 3, true},
      {"a reach never met", 1e-9, 1e9, 2, true},
      {"zero reach", 3, 0, 3, false},
      {"negative reach", 3, -5, 3, false},
      {"not a number", 3, nan, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::Graphics g;
    assets::StrokeRun run;
    run.stepLength = [&] { return c.step; };
    run.reach = [&] { return c.reach; };
    run.limit = c.limit;
    run.styles = [](int) { return std::vector<assets::StrokeStyle>{{1, 0xFFFFFF, 1}}; };
    assets::drawBurst(g, run);
    int lines = count(g, Op::LineTo);
    if (!c.draws) {
      EXPECT_EQ(lines, 0);
      continue;
    }
    // The bounds allow for limit + 1 strokes, each with at least one line and at most
    // kMaxStrokeSteps. A limit of 3 thus gives between 4 lines and 4 * kMaxStrokeSteps.
    EXPECT_GE(lines, c.limit + 1);
    EXPECT_LE(lines, (c.limit + 1) * assets::kMaxStrokeSteps);
  }
}

TEST_F(EffectClips, FadingStrokesNeverDrawBelowTransparent) {
  plat::Graphics g;
  assets::StrokeRun run;
  run.stepLength = [] { return 5.0; };
  run.reach = [] { return 30.0; };
  run.limit = 8;
  // The alpha falls by 0.05 for each stroke drawn: 0.05 when drawn is 3, zero at 4 and negative
  // from 5 on. The limit of 8 lets the run go past that point.
  run.styles = [](int drawn) { return std::vector<assets::StrokeStyle>{{1, 0, 0.2 - 0.05 * drawn}}; };
  assets::drawBurst(g, run);
  int styles = 0;
  for (const auto& cmd : g.commands())
    if (cmd.op == Op::LineStyle) {
      ++styles;
      // A faded style has to be left out altogether; clamping its alpha to zero would fail here
      // too.
      EXPECT_GT(cmd.alpha, 0);
      EXPECT_GT(cmd.a, 0);
    }
  EXPECT_GT(styles, 0);
}

TEST_F(EffectClips, ElectricArcReadsItsHostDrawsOnceAndLeaves) {
  struct Case {
    double wingDist;
    int wingCount;
    int strokes;
  };
  const Case cases[] = {{120, 0, 1}, {120, 2, 3}, {60, 2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wingCount);
    // The arc takes its numbers from the props of its parent, so they must be set before the first
    // frame runs.
    layer->props["wingDist"] = c.wingDist;
    layer->props["wingCount"] = c.wingCount;
    auto arc = make("electric");
    frames(1);  // first shown: takes its numbers
    EXPECT_TRUE(arc->graphics().empty());
    // The checks below still use c.wingDist, so an arc that read its host again on the drawing
    // frame would fail them.
    layer->props["wingDist"] = 999;  // later changes are not seen
    frames(1);
    const auto& cmds = arc->graphics().commands();
    ASSERT_FALSE(cmds.empty());
    int fromOrigin = 0;
    for (const auto& cmd : cmds)
      if (cmd.op == Op::MoveTo && cmd.a == 0 && cmd.b == 0) ++fromOrigin;
    // each stroke starts at the origin in both of its line styles; two arcs start there too
    EXPECT_EQ(fromOrigin, 2 * c.strokes + 2);
    ASSERT_EQ(count(arc->graphics(), Op::CurveTo), 2);
    for (const auto& cmd : cmds)
      if (cmd.op == Op::CurveTo) {
        EXPECT_DOUBLE_EQ(cmd.c, c.wingDist - 20);
        EXPECT_DOUBLE_EQ(std::abs(cmd.b), 50);
      }
    for (const auto& cmd : cmds)
      if (cmd.op == Op::LineTo) {
        // A stroke may end up to a tenth beyond wingDist, for example at 132 when wingDist is 120.
        // The 1e-9 absorbs rounding.
        EXPECT_LE(std::hypot(cmd.a, cmd.b), c.wingDist + c.wingDist * 0.1 + 1e-9);
      }
    EXPECT_TRUE(layer->contains(arc));
    frames(1);
    EXPECT_FALSE(layer->contains(arc));
  }
}

// The arc must leave on its third frame even when it has drawn nothing; otherwise empty clips
// would gather on the layer.
TEST_F(EffectClips, ElectricArcWithNoReachDrawsNothing) {
  layer->props["wingDist"] = 0;
  layer->props["wingCount"] = 2;
  auto arc = make("electric");
  frames(2);
  EXPECT_TRUE(arc->graphics().empty());
  frames(1);
  EXPECT_FALSE(layer->contains(arc));
}

TEST_F(EffectClips, StrokeClipsRedrawEveryFrame) {
  for (const char* cls : {"coreElectric_440", "spawnElectric_433", "plasmaBall_245"}) {
    SCOPED_TRACE(cls);
    auto c = make(cls);
    frames(1);
    size_t first = c->graphics().commands().size();
    EXPECT_GT(first, 0u);
    frames(5);
    EXPECT_GT(c->graphics().commands().size(), 0u);
    EXPECT_LT(c->graphics().commands().size(), first * 20);  // cleared each run, not piled up
    layer->removeChild(c);
  }
}

TEST_F(EffectClips, PlasmaPulseFlashesOnlyInItsWindow) {
  auto c = make("plasmaBall2_55");
  auto flsh = c->find("flsh");
  ASSERT_TRUE(flsh);
  frames(31);
  EXPECT_EQ(flsh->currentFrame(), 1);
  bool flashed = false;
  // The flash has no exact frame here: the loop ends as soon as flsh leaves its first frame, and
  // 60 further frames without that are a failure.
  for (int i = 0; i < 60 && !flashed; ++i) {
    frames(1);
    flashed = flsh->currentFrame() > 1;
  }
  EXPECT_TRUE(flashed);
}

TEST_F(EffectClips, BlackHoleStreamSpawnsOnlyOnRuns37To129AndDrains) {
  auto s = make("blackholeparticles_58");
  // Runs are counted in frames advanced. 36 make nothing, the 37th makes five particles at once,
  // 92 more reach run 129, and the next 200 leave time for the last ones to go.
  frames(36);
  EXPECT_EQ(s->numChildren(), 0);
  frames(1);
  EXPECT_EQ(s->numChildren(), 5);
  EXPECT_EQ(s->childAt(0)->className, "blackHoleParticle");
  frames(129 - 37);
  int atEnd = s->numChildren();
  EXPECT_GT(atEnd, 0);
  frames(200);
  EXPECT_EQ(s->numChildren(), 0);
}

TEST_F(EffectClips, StreamParticlesFlowIntoTheCentre) {
  for (const char* cls : {"laserparticles_479", "vortexparticles_475"}) {
    SCOPED_TRACE(cls);
    auto s = make(cls);
    frames(1);
    ASSERT_EQ(s->numChildren(), 1);
    auto p = s->childAt(0);
    double d0 = std::hypot(p->x, p->y);
    double a0 = p->alpha;
    frames(1);
    // The particle may already have been spent on its second frame. It is then off the stream and
    // there is nothing to compare.
    if (s->contains(p)) {
      EXPECT_LT(std::hypot(p->x, p->y), d0);
      EXPECT_GT(p->alpha, a0);
    }
    frames(60);
    EXPECT_LT(s->numChildren(), 40);  // spent particles leave
    EXPECT_GT(s->numChildren(), 0);
    layer->removeChild(s);
  }
}

TEST_F(EffectClips, TitleAnimationBoomsOnceAtFrame42UnlessEffectsAreOff) {
  auto t = make("titleAnimationMain_302");
  // 40 frames bring the title to frame 41, one short of the boom.
  frames(40);
  EXPECT_EQ(hp.sound.count("s_Boom"), 0);
  frames(1);
  ASSERT_EQ(hp.sound.count("s_Boom"), 1);
  const auto& call = hp.sound.calls().back();
  EXPECT_DOUBLE_EQ(call.startMs, 50);
  EXPECT_DOUBLE_EQ(call.volume, 0.3);
  frames(20);
  // 61 frames have passed, so a title that kept playing would be past 50. It rests there, which is
  // also why the boom is not heard again.
  EXPECT_EQ(t->currentFrame(), 50);
  EXPECT_EQ(hp.sound.count("s_Boom"), 1);

  hp.stage.root()->props["muteS"] = 1;  // the game mirrors its effects switch here
  make("titleAnimationMain_302");
  frames(60);
  // The sound log was not cleared, so the count of 1 is still the first title's boom and the
  // second title added none.
  EXPECT_EQ(hp.sound.count("s_Boom"), 1);
}

TEST_F(EffectClips, TitleAnimationPlaysOnItsOwnPlatform) {
  // This platform registers after SetUp has registered hp, so anything that registration kept in
  // shared state would now refer to the platform that is about to be destroyed.
  auto other = std::make_unique<plat::HeadlessPlatform>();
  assets::registerAllClips(other->library);
  assets::registerAllSounds(other->sound);
  make("titleAnimationMain_302");
  other.reset();  // a later platform going away must not take this one's sound with it
  frames(45);
  EXPECT_EQ(hp.sound.count("s_Boom"), 1);
}

TEST_F(EffectClips, EffectClipsCanBeMadeWithoutTheLibrary) {
  auto c = assets::effectClip("coreElectric_440");
  EXPECT_EQ(c->className, "coreElectric_440");
  // A clip made directly still has to hang on the stage before a frame can run its drawing script.
  layer->addChild(c);
  frames(1);
  EXPECT_FALSE(c->graphics().empty());
}

}  // namespace

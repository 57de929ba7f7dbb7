// The effects pass: lifetimes, delayed explosions, reduced effects, request slots.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "support/game_harness.hpp"

namespace {

// Drives the effects pass by hand, one loopFx call per tick, and checks what ends up on the effect
// layer. Requests queued in fxSpawn turn into entries of fx, each with a clip on fxClip, while
// delayBoom holds explosions that wait their turn. SetUp empties the layer so that its child count
// reflects what the test itself asked for. The game reference is bound to the harness, so the
// harness has to be declared first.
struct EffectsPass : ::testing::Test {
  GameHarness h;
  GameRoot& g = h.game();

  void SetUp() override { g.fxClip->removeAllChildren(); }

  EffectRequest request(EffectKind kind, double x = 100, double y = 200) {
    EffectRequest rq;
    rq.fxKind = kind;
    rq.posX = x;
    rq.posY = y;
    return rq;
  }
  DelayedBoom boom(double delay) {
    DelayedBoom d;
    d.posX = 50;
    d.posY = 60;
    d.boomDelay = delay;
    return d;
  }
  int effectsOnLayer() const { return g.fxClip->numChildren(); }
};

// The pass that makes an effect already ages it to 1, and it is removed when its age reaches its
// life. A spark of life 20 is therefore on the layer after 19 passes and gone after the twentieth.
TEST_F(EffectsPass, EachKindLivesItsLifeMinusOneTicks) {
  struct Case {
    EffectKind kind;
    const char* clipClass;
    int life;
  };
  constexpr Case cases[] = {{EffectKind::spark, "spark_1", 20},          {EffectKind::etail, "eRocketT", 37},
                        {EffectKind::ptail, "bombRocketTrail", 37},  {EffectKind::ctail, "bombCometTrail", 37},
                        {EffectKind::teleport, "teleportArrive", 27}, {EffectKind::phit, "playerHitFx", 13},
                        {EffectKind::refhit, "reflectHit", 10},       {EffectKind::coredeath, "coreDeath", 20},
                        {EffectKind::boom1, "explode_1", 10},         {EffectKind::coin, "spark_2", 50},
                        {EffectKind::bossdeath, "bossDeathFx", 35}};
  static_assert(std::size(cases) == std::size(kEffectKinds), "a case for every kind");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    g.fxSpawn.push_back(request(c.kind));
    g.loopFx();
    ASSERT_EQ(effectsOnLayer(), 1);
    EXPECT_EQ(g.fxClip->childAt(0)->className, c.clipClass);
    ASSERT_EQ(g.fx.size(), 1u);
    EXPECT_EQ(g.fx[0].fxLife, c.life);
    EXPECT_EQ(g.fx[0].fxAge, 1);
    EXPECT_EQ(g.fx[0].fxKind, c.kind);
    EXPECT_TRUE(g.fxSpawn.empty());
    int shown = 1;
    // Counts passes after which the clip is still there; the limit of 100 ends the loop if an
    // effect is not removed.
    while (effectsOnLayer() == 1 && shown < 100) {
      g.loopFx();
      if (effectsOnLayer() == 1) ++shown;
    }
    EXPECT_EQ(shown, c.life - 1);
    EXPECT_TRUE(g.fx.empty());
    // The removal list and its offset must be back at rest, since the next kind runs on the same
    // game.
    EXPECT_TRUE(g.fx_Splice.empty());
    EXPECT_EQ(g.fxOff, 0);
  }
}

// With extraFx off, nine kinds are dropped without a clip or a sound. An explosion stays at alpha
// 0.4 and queues one sound; a ship hit is shown in full.
TEST_F(EffectsPass, ReducedEffectsKeepOnlyFaintExplosionsAndShipHits) {
  g.extraFx = false;
  g.soundsList.clear();
  for (EffectKind k : {EffectKind::spark, EffectKind::etail, EffectKind::ptail, EffectKind::ctail, EffectKind::teleport,
                       EffectKind::refhit, EffectKind::coredeath, EffectKind::coin, EffectKind::bossdeath})
    g.fxSpawn.push_back(request(k));
  g.loopFx();
  EXPECT_EQ(effectsOnLayer(), 0);
  EXPECT_TRUE(g.soundsList.empty());

  g.fxSpawn.push_back(request(EffectKind::boom1));
  g.fxSpawn.push_back(request(EffectKind::phit));
  g.loopFx();
  ASSERT_EQ(effectsOnLayer(), 2);
  EXPECT_EQ(g.fxClip->childAt(0)->className, "explode_1");
  EXPECT_DOUBLE_EQ(g.fxClip->childAt(0)->alpha, 0.4);
  EXPECT_EQ(g.fxClip->childAt(1)->className, "playerHitFx");
  EXPECT_DOUBLE_EQ(g.fxClip->childAt(1)->alpha, 1.0);
  EXPECT_EQ(g.soundsList, std::vector<std::string>{"boomq"});

  // With every effect on, an explosion is full strength and silent itself.
  g.extraFx = true;
  g.soundsList.clear();
  g.fxSpawn.push_back(request(EffectKind::boom1));
  g.loopFx();
  // The two earlier effects are still on the layer, so the new explosion is its last child.
  EXPECT_DOUBLE_EQ(g.fxClip->childAt(g.fxClip->numChildren() - 1)->alpha, 1.0);
  EXPECT_TRUE(g.soundsList.empty());
}

// A request names its kind from the list: text, a misspelling included, does not compile.
template <class Kind>
concept NamesAnEffect = requires(Kind k) { effectAt(k, 0.0, 0.0); };
// This one must hold for the three denials to mean anything: if effectAt could not be called this
// way at all, the concept would be false for each type and they would pass regardless.
static_assert(NamesAnEffect<EffectKind>);
static_assert(!NamesAnEffect<const char*>);
static_assert(!NamesAnEffect<std::string>);
static_assert(!NamesAnEffect<int>);

TEST_F(EffectsPass, RequestSlotsPlaceRotateScaleAndDress) {
  auto plain = request(EffectKind::phit, 120, 340);
  auto turned = request(EffectKind::phit);
  // Rotation is wrapped into the half turn either side of zero: 210 reads back as 210 - 360 =
  // -150.
  turned.fxRotation = 210;
  auto half = request(EffectKind::phit, 10, 20);
  half.fxScale = 0.5;
  auto spark = request(EffectKind::spark);
  spark.fxParam.frame = 6;
  auto text = request(EffectKind::coin);
  text.fxParam.textColor = 0xFF9900;
  text.fxParam.text = "$50";
  // The order here becomes the child order on the layer, which the indices below rely on: the
  // turned one is last, at 4.
  g.fxSpawn = {plain, half, spark, text, turned};
  g.loopFx();
  ASSERT_EQ(effectsOnLayer(), 5);
  EXPECT_DOUBLE_EQ(g.fxClip->childAt(4)->rotation(), -150);
  auto a = g.fxClip->childAt(0), b = g.fxClip->childAt(1);
  EXPECT_DOUBLE_EQ(a->x, 120);
  EXPECT_DOUBLE_EQ(a->y, 340);
  EXPECT_DOUBLE_EQ(a->scaleX, 1);
  // Without a real width, the half size comparison would hold for 0 and 0.
  EXPECT_GT(a->width(), 0);
  EXPECT_NEAR(b->width(), a->width() / 2, 1e-9);
  EXPECT_NEAR(b->height(), a->height() / 2, 1e-9);
  auto spk = g.fxClip->childAt(2)->find("spk");
  ASSERT_TRUE(spk);
  EXPECT_EQ(spk->currentFrame(), 6);
  // The requested frame selects a look, so the inner clip must be stopped there and not play on.
  EXPECT_FALSE(spk->isPlaying());
  auto label = g.fxClip->childAt(3)->find("spk.displayText");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "$50");
  EXPECT_EQ(label->textFormat.rgb, 0xFF9900u);
}

// An explosion fires on the first pass whose count is greater than its delay: 5.0 waits through
// pass 5 and fires on 6, 5.5 also fires on 6, and 14.99 fires on 15.
TEST_F(EffectsPass, DelayedExplosionsFireAfterTheirOwnDelay) {
  struct Case {
    double delay;
    int firesOnPass;
  };
  const Case cases[] = {{5.0, 6}, {5.5, 6}, {9.0, 10}, {14.99, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    // The explosion of the case before is still alive, so both the layer and the list are cleared
    // to keep the counts at one.
    g.fxClip->removeAllChildren();
    g.fx.clear();
    g.delayBoom = {boom(c.delay)};
    int pass = 0;
    while (!g.delayBoom.empty() && pass < 30) {
      ++pass;
      g.loopFx();
      // Checked only while the explosion is waiting, because the pass that takes it off the list
      // also puts its clip on the layer.
      if (!g.delayBoom.empty()) {
        EXPECT_EQ(effectsOnLayer(), 0);
      }
    }
    EXPECT_EQ(pass, c.firesOnPass);
    ASSERT_EQ(effectsOnLayer(), 1);
    auto clip = g.fxClip->childAt(0);
    EXPECT_EQ(clip->className, "explode_1");
    EXPECT_LE(std::abs(clip->x - 50), 10);  // nudged by up to 10 each way
    EXPECT_LE(std::abs(clip->y - 60), 10);
    EXPECT_GE(clip->scaleX, 0.8);
    EXPECT_LT(clip->scaleX, 1.3);
    EXPECT_TRUE(g.delayBoom_Splice.empty());
    EXPECT_EQ(g.delayBoomOff, 0);
  }
}

TEST_F(EffectsPass, ExplosionsDueTogetherAllFireAndLeaveInOrder) {
  // After six passes 5 and 5.2 are due, while 6 needs a seventh. The two that leave are not
  // neighbours, so removing one shifts the index of the other.
  g.delayBoom = {boom(5), boom(12), boom(5.2), boom(6)};
  for (int i = 0; i < 6; ++i) g.loopFx();
  EXPECT_EQ(effectsOnLayer(), 2);
  ASSERT_EQ(g.delayBoom.size(), 2u);
  EXPECT_DOUBLE_EQ(g.delayBoom[0].boomDelay, 12);  // the survivors keep their order
  EXPECT_DOUBLE_EQ(g.delayBoom[1].boomDelay, 6);
  EXPECT_EQ(g.delayBoom[0].boomWait, 6);
}

// The ship hit sits between two shorter effects. After ten passes in all, the refhits have reached
// their life of 10 and the ship hit, with 13, is still up.
TEST_F(EffectsPass, TheRemovalOfOneEffectLeavesTheOthersOnTheLayer) {
  g.fxSpawn = {request(EffectKind::refhit), request(EffectKind::phit), request(EffectKind::refhit)};
  g.loopFx();
  for (int i = 0; i < 9; ++i) g.loopFx();  // both refhits (life 10) are gone
  ASSERT_EQ(g.fx.size(), 1u);
  EXPECT_EQ(g.fx[0].fxKind, EffectKind::phit);
  ASSERT_EQ(effectsOnLayer(), 1);
  EXPECT_EQ(g.fxClip->childAt(0), g.fx[0].clip);
}

}  // namespace

namespace {
// What a clip shows over its frames, its children included.
std::string describe(const plat::Clip& c) {
  // Two clips that differ in any of these give different strings. Numbers are printed to six
  // decimals, and drawing commands are compared by kind and colour, not by position.
  std::string s = c.className + "|" + c.name + "|" + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                  std::to_string(c.rotation()) + "," + std::to_string(c.scaleX) + "," + std::to_string(c.scaleY) +
                  "," + std::to_string(c.alpha) + "," + std::to_string(c.visible) + "," +
                  std::to_string(c.currentFrame()) + "/" + std::to_string(c.totalFrames()) +
                  (c.isPlaying() ? "p" : "s") + "," + std::to_string(c.graphics().commands().size()) + "[";
  for (const auto& cmd : c.graphics().commands()) s += std::to_string(static_cast<int>(cmd.op)) + std::to_string(cmd.rgb) + ";";
  for (const auto& k : c.children()) s += describe(*k);
  return s + "]";
}
}  // namespace

// A finished spark's clip may come back as a new spark: it must look and play exactly as a
// new clip would, and one that something else still holds must never come back.
TEST_F(EffectsPass, ASparkShownAgainLooksAndPlaysLikeANewOne) {
  // A second game whose spark has no earlier use serves as the model to compare against.
  GameHarness fresh;
  GameRoot& f = fresh.game();
  f.fxClip->removeAllChildren();
  // Both layers are put on their own stage, because the test plays the clips by advancing it.
  for (GameHarness* k : {&h, &fresh}) k->platform().stage.root()->addChild(k->game().fxClip);
  auto spark = [this](int frame, double rot, double scale) {
    EffectRequest rq = request(EffectKind::spark, 120, 340);
    rq.fxParam.frame = frame;
    rq.fxRotation = rot;
    rq.fxScale = scale;
    return rq;
  };
  g.fxSpawn.push_back(spark(3, 40, 1.5));
  g.loopFx();
  // Held weakly on purpose: a strong pointer here would count as another holder and keep the clip
  // from being used again.
  std::weak_ptr<plat::Clip> first = g.fx.at(0).clip;
  plat::ClipPtr held;
  for (int i = 0; i < 30 && !g.fx.empty(); ++i) {
    // Playing the clip through its life moves it away from its first frames, so that a state
    // carried over into the next use would show.
    h.platform().stage.advanceFrame();
    g.loopFx();
  }
  ASSERT_TRUE(g.fx.empty());

  // Frame, rotation and scale all differ from the first spark, so none of its values can pass for
  // the new ones.
  g.fxSpawn.push_back(spark(5, -30, 0.8));
  g.loopFx();
  f.fxSpawn.push_back(spark(5, -30, 0.8));
  f.loopFx();
  ASSERT_EQ(g.fx.size(), 1u);
  ASSERT_EQ(f.fx.size(), 1u);
  EXPECT_EQ(g.fx[0].clip, first.lock());  // the finished one came back
  // The stage alone is advanced here, without loopFx, so neither spark ages out while they are
  // compared.
  for (int i = 0; i < 22; ++i) {
    ASSERT_EQ(describe(*g.fx[0].clip), describe(*f.fx[0].clip)) << "frame " << i;
    h.platform().stage.advanceFrame();
    fresh.platform().stage.advanceFrame();
  }

  // Held elsewhere when it ends: the next spark gets a clip of its own.
  while (!g.fx.empty()) g.loopFx();
  g.fxSpawn.push_back(spark(2, 0, 1));
  g.loopFx();
  // Taken while the spark is still alive, so that the clip has a second holder at the moment its
  // effect ends.
  held = g.fx.at(0).clip;
  while (!g.fx.empty()) g.loopFx();
  g.fxSpawn.push_back(spark(2, 0, 1));
  g.loopFx();
  EXPECT_NE(g.fx.at(0).clip, held);
  // The held clip has left the layer and was not put back by the new spark.
  EXPECT_EQ(held->parent(), nullptr);
}

#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "support/headless_fixture.hpp"

using plat::Clip;
using plat::ClipPtr;

namespace {
ClipPtr named(const std::string& n) {
  auto c = Clip::make();
  c->name = n;
  return c;
}
std::string order(const Clip& c) {
  std::string s;
  for (const auto& k : c.children()) s += k->name;
  return s;
}
}  // namespace

TEST(ClipChildren, OrderInsertMoveAndReparent) {
  auto p = Clip::make();
  auto a = named("a"), b = named("b"), c = named("c");
  p->addChild(a);
  p->addChild(b);
  p->addChildAt(c, 0);
  EXPECT_EQ(order(*p), "cab");
  p->moveToTop(c);
  EXPECT_EQ(order(*p), "abc");
  p->addChild(a);  // adding a child again lifts it to the top
  EXPECT_EQ(order(*p), "bca");
  p->setChildIndex(a, 0);
  EXPECT_EQ(order(*p), "abc");

  auto q = Clip::make();
  q->addChild(b);  // re-parenting takes it out of the old parent
  EXPECT_EQ(order(*p), "ac");
  EXPECT_EQ(b->parent(), q.get());
  p->removeChild(b);  // not a child any more: nothing happens
  EXPECT_EQ(order(*p), "ac");
  p->removeChildAt(0);
  EXPECT_EQ(order(*p), "c");
  EXPECT_EQ(a->parent(), nullptr);

  c->addChild(p);  // would make a cycle: refused
  EXPECT_EQ(p->numChildren(), 1);
  EXPECT_EQ(c->numChildren(), 0);
}

// Removing a set of children at once must do what removing them one by one does: the rest keep
// their order, strangers and repeats are ignored, and each leaves the display in the order given.
TEST(ClipChildren, BatchRemovalMatchesOneAtATime) {
  for (bool onStage : {true, false}) {
    SCOPED_TRACE(onStage ? "on the stage" : "off the stage");
    struct Twin {
      plat::HeadlessPlatform hp;
      ClipPtr layer = Clip::make();
      std::vector<ClipPtr> kids;
      std::string left;
    };
    auto build = [onStage](Twin& t) {
      if (onStage) t.hp.stage.root()->addChild(t.layer);
      for (char n : std::string("abcdefgh")) {
        auto k = named(std::string(1, n));
        k->own({[&t, n] { t.left += n; }, {}, {}});
        k->onEnterFrame([] {});
        t.layer->addChild(k);
        t.kids.push_back(k);
      }
      t.left.clear();  // what a clip off the display owns pauses at once
    };
    Twin batch, single;
    build(batch);
    build(single);
    auto stranger = named("x");
    const std::vector<int> gone = {5, 1, 3, 1};
    std::vector<Clip*> list{batch.kids[5].get(), batch.kids[1].get(), stranger.get(), batch.kids[3].get(),
                            batch.kids[1].get(), nullptr};
    batch.layer->removeChildren(list);
    for (int i : gone) single.layer->removeChild(single.kids[static_cast<std::size_t>(i)]);

    EXPECT_EQ(order(*batch.layer), "acegh");
    EXPECT_EQ(order(*batch.layer), order(*single.layer));
    EXPECT_EQ(batch.left, single.left);
    EXPECT_EQ(batch.left, onStage ? "fbd" : "");
    for (std::size_t i = 0; i < batch.kids.size(); ++i) {
      EXPECT_EQ(batch.kids[i]->parent() == nullptr, single.kids[i]->parent() == nullptr) << i;
      EXPECT_EQ(batch.kids[i]->hasEnterFrame(), single.kids[i]->hasEnterFrame()) << i;
    }
    // A clip taken out can go back in.
    batch.layer->addChild(batch.kids[1]);
    EXPECT_EQ(order(*batch.layer), "aceghb");
  }
}

TEST(ClipChildren, DottedFindAndNeverNullChild) {
  plat::HeadlessPlatform hp;
  auto diag = named("diag"), in = named("inClip"), txt = Clip::makeText("inText", 100, 20);
  in->addChild(txt);
  diag->addChild(in);
  hp.stage.root()->addChild(diag);
  EXPECT_EQ(hp.stage.root()->find("diag.inClip.inText"), txt);
  EXPECT_EQ(diag->find("inClip.nope"), nullptr);
  EXPECT_EQ(diag->find(""), nullptr);
  EXPECT_EQ(in->childNamed("inText"), txt.get());
  EXPECT_EQ(in->childNamed("inTex"), nullptr);

  auto missing = diag->child("inClip.nope");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->parent(), nullptr);
  missing->x = 5;  // harmless: it is not in the tree
  EXPECT_EQ(in->numChildren(), 1);
  std::string dbg = hp.debugText();
  EXPECT_NE(dbg.find("inClip.nope"), std::string::npos);
  EXPECT_EQ(std::count(dbg.begin(), dbg.end(), '\n'), 1);
}

TEST(ClipTransform, RotationReadsBackNormalised) {
  struct Case { double set, get; };
  const Case cases[] = {{0, 0},      {90, 90},    {180, 180},   {-180, 180}, {181, -179},
                        {270, -90},  {360, 0},    {-190, 170},  {540, 180},  {-540, 180},
                        {725.5, 5.5}, {-0.25, -0.25}, {1e9 + 10, std::fmod(1e9 + 10, 360.0) - 360}};
  auto c = Clip::make();
  for (const auto& k : cases) {
    c->setRotation(k.set);
    EXPECT_NEAR(c->rotation(), k.get, 1e-9) << "set " << k.set;
    EXPECT_GT(c->rotation(), -180);
    EXPECT_LE(c->rotation(), 180);
  }
  c->setRotation(std::nan(""));
  EXPECT_EQ(c->rotation(), 0);
}

TEST(ClipTransform, WidthAndHeightRescaleFromOwnBounds) {
  auto c = Clip::make();
  c->graphics().beginFill(0xFF0000);
  c->graphics().drawRect(-10, -5, 40, 20);
  c->graphics().endFill();
  EXPECT_DOUBLE_EQ(c->width(), 40);
  EXPECT_DOUBLE_EQ(c->height(), 20);
  c->setWidth(100);
  EXPECT_DOUBLE_EQ(c->scaleX, 2.5);
  EXPECT_DOUBLE_EQ(c->width(), 100);
  EXPECT_DOUBLE_EQ(c->height(), 20);  // the other axis keeps its scale
  c->setHeight(10);
  EXPECT_DOUBLE_EQ(c->scaleY, 0.5);

  // A child's offset counts in the parent's bounds.
  auto p = Clip::make();
  auto k = Clip::make();
  k->graphics().drawRect(0, 0, 10, 10);
  k->x = 30;
  p->addChild(k);
  p->graphics().drawRect(0, 0, 10, 10);
  EXPECT_DOUBLE_EQ(p->width(), 40);
  p->setWidth(20);
  EXPECT_DOUBLE_EQ(p->scaleX, 0.5);

  // A stroke widens the bounds by half its width on each side.
  auto s = Clip::make();
  s->graphics().lineStyle(4, 0xFFFFFF);
  s->graphics().moveTo(0, 0);
  s->graphics().lineTo(10, 0);
  EXPECT_DOUBLE_EQ(s->width(), 14);
  EXPECT_DOUBLE_EQ(s->height(), 4);

  // Nothing drawn: setting a size changes nothing (no division by zero).
  auto e = Clip::make();
  e->setWidth(50);
  EXPECT_EQ(e->scaleX, 1);

  // Rotated a quarter turn, width reads the local height.
  c->scaleX = c->scaleY = 1;
  c->setRotation(90);
  EXPECT_NEAR(c->width(), 20, 1e-9);
  EXPECT_NEAR(c->height(), 40, 1e-9);
}

TEST(ClipTimeline, FrameScriptsRunOncePerEntry) {
  plat::HeadlessPlatform hp;
  plat::ClipClass cls;
  cls.name = "anim";
  cls.frames = 4;
  cls.playing = true;
  int enter1 = 0, enter3 = 0;
  cls.build = [&](Clip& c) {
    c.addFrameScript(1, [&] { ++enter1; });
    c.addFrameScript(3, [&] { ++enter3; });
  };
  hp.library.add(cls);
  auto c = hp.library.create("anim");
  EXPECT_EQ(enter1, 1);  // created: entered frame 1
  EXPECT_EQ(c->currentFrame(), 1);
  hp.tick(1);  // not on the stage: the timeline waits
  EXPECT_EQ(c->currentFrame(), 1);

  hp.stage.root()->addChild(c);
  hp.tick(2);
  EXPECT_EQ(c->currentFrame(), 3);
  EXPECT_EQ(enter3, 1);
  c->gotoAndStop(3);  // already there: no new entry
  EXPECT_EQ(enter3, 1);
  hp.tick(5);  // stopped
  EXPECT_EQ(c->currentFrame(), 3);
  c->gotoAndPlay(1);
  EXPECT_EQ(enter1, 2);
  hp.tick(4);  // 2, 3, 4, wraps to 1
  EXPECT_EQ(c->currentFrame(), 1);
  EXPECT_EQ(enter3, 2);
  EXPECT_EQ(enter1, 3);
}

TEST(ClipTimeline, ScriptThatJumpsEndsTheOldEntry) {
  auto c = Clip::make();
  c->setTotalFrames(10);
  int after = 0, at7 = 0;
  c->addFrameScript(2, [&] { c->gotoAndStop(7); });
  c->addFrameScript(2, [&] { ++after; });  // belongs to the abandoned entry
  c->addFrameScript(7, [&] { ++at7; });
  c->gotoAndPlay(2);
  EXPECT_EQ(c->currentFrame(), 7);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(at7, 1);
  EXPECT_EQ(after, 0);
  c->gotoAndStop(99);  // clamped
  EXPECT_EQ(c->currentFrame(), 10);
}

// A clip made once and shown again (the HUD, a layer) must work again: what it owns pauses
// while it is off the display and picks up where it stood when it rejoins.
TEST(ClipLifetime, OwnedHandlersTimersAndTimelinesPauseOffTheDisplayAndRunOnWhenItRejoins) {
  plat::HeadlessPlatform hp;
  auto layer = Clip::make();
  hp.stage.root()->addChild(layer);
  auto fx = Clip::make();
  auto inner = Clip::make();
  fx->addChild(inner);
  layer->addChild(fx);

  int frames = 0, innerFrames = 0, ticks = 0, delayed = 0, scripts = 0;
  fx->onEnterFrame([&] { ++frames; });
  inner->onEnterFrame([&] { ++innerFrames; });
  inner->setTotalFrames(100);
  inner->addFrameScript(6, [&] { ++scripts; });
  inner->play();
  auto timer = hp.time.createTimer(10, 0);
  timer->onTick = [&] { ++ticks; };
  timer->start();
  std::weak_ptr<plat::Timer> weakTimer = timer;
  plat::ownTimer(*fx, timer);
  timer.reset();  // the clip keeps it now
  // 150 ms: due in the middle of the fifth tick.
  plat::ownDelayedCall(*inner, hp.time, hp.time.delayedCall(150, [&] { ++delayed; }));

  hp.tick(3);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(innerFrames, 3);
  EXPECT_EQ(inner->currentFrame(), 4);
  EXPECT_EQ(ticks, 10);  // 100 ms / 10 ms

  hp.stage.root()->addChild(fx);  // moving within the stage is not leaving it
  hp.tick(1);
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(ticks, 13);

  layer->addChild(fx);
  hp.stage.root()->removeChild(layer);  // the whole branch leaves
  hp.tick(30);                          // long past the call's deadline
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(innerFrames, 4);
  EXPECT_EQ(inner->currentFrame(), 5);
  EXPECT_EQ(scripts, 0);
  EXPECT_EQ(ticks, 13);
  EXPECT_EQ(delayed, 0);
  EXPECT_FALSE(weakTimer.expired());

  hp.stage.root()->addChild(layer);  // back: everything runs on from where it stood
  hp.tick(1);
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(innerFrames, 5);
  EXPECT_EQ(inner->currentFrame(), 6);
  EXPECT_EQ(scripts, 1);
  EXPECT_EQ(ticks, 16);
  EXPECT_EQ(delayed, 1);  // 133 ms on the display before, 17 more now

  // Only dropping the clip ends what it owns.
  layer->removeChild(fx);
  fx.reset();
  EXPECT_TRUE(weakTimer.expired());
  inner.reset();
  hp.tick(3);
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(ticks, 16);
}

TEST(ClipLifetime, WhatAClipOffTheDisplayOwnsWaitsForItAndEndsWithIt) {
  auto clip = Clip::make();
  int ticks = 0, delayed = 0;
  {
    plat::HeadlessPlatform hp;
    auto timer = hp.time.createTimer(10, 0);
    timer->onTick = [&] { ++ticks; };
    timer->start();
    plat::ownTimer(*clip, timer);
    plat::ownDelayedCall(*clip, hp.time, hp.time.delayedCall(20, [&] { ++delayed; }));
    hp.tick(2);
    EXPECT_EQ(ticks, 0);  // made for a clip not shown yet
    EXPECT_EQ(delayed, 0);
    hp.stage.root()->addChild(clip);
    hp.advance(25);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(delayed, 1);
    hp.stage.root()->removeChild(clip);
    plat::ownDelayedCall(*clip, hp.time, hp.time.delayedCall(5, [&] { ++delayed; }));
  }
  clip.reset();  // its time service is gone first: ending what it owned must still be safe
  EXPECT_EQ(delayed, 1);
}

TEST(ClipLifetime, EnterFrameHandlerMayRemoveItsClip) {
  plat::HeadlessPlatform hp;
  auto a = Clip::make(), b = Clip::make();
  hp.stage.root()->addChild(a);
  hp.stage.root()->addChild(b);
  int bRuns = 0;
  a->onEnterFrame([&] { hp.stage.root()->removeChild(b); a->removeFromParent(); });
  b->onEnterFrame([&] { ++bRuns; });
  hp.tick(2);
  EXPECT_EQ(bRuns, 0);  // removed before its turn in the same frame
  EXPECT_EQ(hp.stage.root()->numChildren(), 0);
}

TEST(ClipLibrary, UnknownClassGivesAnEmptyClipAndOneLine) {
  plat::HeadlessPlatform hp;
  auto c = hp.library.create("nope_7");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->numChildren(), 0);
  EXPECT_TRUE(c->graphics().empty());
  EXPECT_EQ(hp.debugText(), "unknown clip class 'nope_7'\n");

  plat::ClipClass cls;
  cls.name = "box";
  cls.width = 30;
  cls.height = 20;
  cls.originX = -15;
  cls.originY = -10;
  cls.build = [](Clip& c) {
    auto k = Clip::make();
    k->name = "part";
    c.addChild(k);
  };
  hp.library.add(cls);
  auto a = hp.library.create("box"), b = hp.library.create("box");
  EXPECT_NE(a, b);
  EXPECT_EQ(a->className, "box");
  EXPECT_NE(a->getChildByName("part"), b->getChildByName("part"));
  EXPECT_DOUBLE_EQ(a->width(), 30);
  EXPECT_DOUBLE_EQ(a->localBounds().x, -15);
}

// Shared art: a copy of a drawing shares it (same commands, same version) until either side
// draws, and then only that side changes.
TEST(GraphicsSharing, CopiesShareUntilOneSideDraws) {
  plat::Graphics art;
  art.beginFill(0xFF0000);
  art.drawCircle(0, 0, 5);
  art.endFill();
  plat::Graphics a = art, b = art;
  EXPECT_EQ(a.version(), art.version());
  EXPECT_EQ(&a.commands(), &art.commands());  // one list, not a copy

  a.lineStyle(2, 0xFFFFFF);
  a.drawCircle(0, 0, 9);
  EXPECT_NE(a.version(), art.version());
  EXPECT_EQ(a.commands().size(), 5u);
  EXPECT_EQ(art.commands().size(), 3u);
  EXPECT_EQ(b.commands().size(), 3u);
  EXPECT_DOUBLE_EQ(a.bounds().width, 20);  // the new circle and half its stroke
  EXPECT_DOUBLE_EQ(art.bounds().width, 10);

  b.clear();
  EXPECT_TRUE(b.empty());
  EXPECT_NE(b.version(), art.version());
  EXPECT_EQ(art.commands().size(), 3u);
  EXPECT_DOUBLE_EQ(art.bounds().width, 10);
}

TEST(ClipLibrary, SharedArtIsDrawnOnceAndBuildStillRunsPerInstance) {
  plat::HeadlessPlatform hp;
  int drawn = 0, built = 0;
  plat::ClipClass cls;
  cls.name = "shot";
  cls.art = [&drawn](Clip& c) {
    ++drawn;
    c.graphics().beginFill(0x00FF00);
    c.graphics().drawRect(-2, -4, 4, 8);
    c.graphics().endFill();
  };
  cls.build = [&built](Clip& c) {
    ++built;
    c.name = "shot" + std::to_string(built);
  };
  hp.library.add(cls);
  auto a = hp.library.create("shot"), b = hp.library.create("shot");
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(b->name, "shot2");
  EXPECT_EQ(a->graphics().version(), b->graphics().version());
  EXPECT_DOUBLE_EQ(a->width(), 4);

  a->graphics().clear();  // one instance redrawn: the others and the next keep the art
  EXPECT_EQ(b->graphics().commands().size(), 3u);
  EXPECT_EQ(hp.library.create("shot")->graphics().commands().size(), 3u);
  EXPECT_EQ(drawn, 1);
}

// The display frame walks only branches that hold a clip of many frames or a handler, so the
// counts behind it must follow every change of the tree; and no such clip may be missed.
TEST(StageFrames, BranchCountsFollowTheTreeAndNoAnimatedClipIsMissed) {
  plat::HeadlessPlatform hp;
  std::vector<ClipPtr> pool;
  std::vector<int> runs(24, 0);
  for (int i = 0; i < 24; ++i) pool.push_back(named(std::string(1, static_cast<char>('A' + i))));
  auto count = [](const Clip& c, auto& self, bool handlers) -> int {
    int n = handlers ? c.hasEnterFrame() : c.totalFrames() > 1;
    for (const auto& k : c.children()) n += self(*k, self, handlers);
    return n;
  };
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int step = 0; step < 400; ++step) {
    ClipPtr& c = pool[static_cast<std::size_t>(next(24))];
    const int i = c->name[0] - 'A';
    switch (next(6)) {
      case 0: {
        const int p = next(25);
        (p == 24 ? hp.stage.root() : pool[static_cast<std::size_t>(p)])->addChild(c);
        break;
      }
      case 1: c->removeFromParent(); break;
      case 2:
        c->setTotalFrames(next(2) ? 5 : 1);
        c->play();
        break;
      case 3: c->onEnterFrame([&runs, i] { ++runs[static_cast<std::size_t>(i)]; }); break;
      case 4: c->clearEnterFrame(); break;
      case 5:
        if (c->parent()) c->parent()->removeChildren({c.get()});
        break;
    }
    for (const auto& k : pool) {
      ASSERT_EQ(k->multiFrameInBranch(), count(*k, count, false)) << "step " << step << " clip " << k->name;
      ASSERT_EQ(k->handlersInBranch(), count(*k, count, true)) << "step " << step << " clip " << k->name;
    }
    if (step % 20 != 19) continue;
    std::vector<int> frames, before = runs;
    for (const auto& k : pool) frames.push_back(k->currentFrame());
    hp.tick(1);
    for (std::size_t k = 0; k < pool.size(); ++k) {
      const Clip& clip = *pool[k];
      const bool animated = clip.onStage() && clip.totalFrames() > 1;
      EXPECT_EQ(clip.currentFrame(), animated ? frames[k] % 5 + 1 : frames[k]) << "step " << step << " " << clip.name;
      EXPECT_EQ(runs[k], before[k] + (clip.onStage() && clip.hasEnterFrame())) << "step " << step << " " << clip.name;
    }
  }
}

TEST(ClipIdentity, AClipMadeWhereAFreedOneStoodGetsANewId) {
  std::set<std::uint64_t> ids;
  for (int i = 0; i < 64; ++i) {
    auto c = plat::Clip::make("Shot");  // freed at once: the allocator offers its place again
    EXPECT_TRUE(ids.insert(c->id()).second) << "id " << c->id() << " given twice";
  }
}

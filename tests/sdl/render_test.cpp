#include <gtest/gtest.h>
#include <SDL_image.h>
#include <cmath>
#include <filesystem>
#include <vector>
#include "platform/sdl/offscreen.hpp"
#include "platform/sdl/tessellate.hpp"

using plat::Clip;

namespace {
plat::ClipPtr box(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1) {
  auto c = Clip::make();
  c->x = x;
  c->y = y;
  c->graphics().beginFill(rgb, alpha);
  c->graphics().drawRect(0, 0, w, h);
  c->graphics().endFill();
  return c;
}
}  // namespace

TEST(SoftwareRenderer, DrawsTheTreeWithTransformsAlphaAndTint) {
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  ASSERT_TRUE(r.ok()) << r.error();
  stage.root()->addChild(box(10, 10, 40, 40, 0xFF0000));
  // Parent moved and doubled; the child's square lands at 100..140.
  auto parent = Clip::make();
  parent->x = 100;
  parent->y = 100;
  parent->scaleX = parent->scaleY = 2;
  parent->addChild(box(0, 0, 20, 20, 0x00FF00));
  stage.root()->addChild(parent);
  auto half = box(200, 10, 40, 40, 0xFFFFFF);
  half->alpha = 0.5;
  stage.root()->addChild(half);
  auto hidden = box(300, 10, 40, 40, 0xFFFFFF);
  hidden->visible = false;
  stage.root()->addChild(hidden);
  auto tinted = box(400, 10, 40, 40, 0x000000);
  tinted->tintRgb = 0xFFFFFF;
  tinted->tintAmount = 1;
  stage.root()->addChild(tinted);
  // A quarter turn about the clip's origin puts the bar to the left of x = 250.
  auto turned = box(250, 300, 60, 10, 0x0000FF);
  turned->setRotation(90);
  stage.root()->addChild(turned);

  r.render(stage);
  EXPECT_EQ(r.pixel(30, 30), 0xFF0000u);
  EXPECT_EQ(r.pixel(5, 5), 0x000000u);
  EXPECT_EQ(r.pixel(120, 120), 0x00FF00u);
  EXPECT_EQ(r.pixel(145, 120), 0x000000u);
  std::uint32_t grey = r.pixel(220, 30);
  EXPECT_NEAR(static_cast<int>(grey >> 16), 128, 3);
  EXPECT_EQ(r.pixel(320, 30), 0x000000u);
  EXPECT_EQ(r.pixel(420, 30), 0xFFFFFFu);
  EXPECT_EQ(r.pixel(245, 330), 0x0000FFu);
  EXPECT_EQ(r.pixel(255, 330), 0x000000u);
}

TEST(SoftwareRenderer, TextAndStrokesShowAndPngsAreWritten) {
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_TRUE(r.scene()->fontsReady());
  plat::TextFormat f;
  f.size = 40;
  f.rgb = 0xFFFF00;
  auto t = Clip::makeText("t", 300, 60, f, "MMMM");
  t->x = 20;
  t->y = 20;
  stage.root()->addChild(t);
  auto line = Clip::make();
  line->graphics().lineStyle(6, 0x00FFFF);
  line->graphics().moveTo(20, 200);
  line->graphics().lineTo(480, 200);
  line->graphics().curveTo(480, 300, 300, 300);
  stage.root()->addChild(line);
  r.render(stage);

  int yellow = 0;
  for (int y = 20; y < 80; ++y)
    for (int x = 20; x < 320; ++x) yellow += r.pixel(x, y) == 0xFFFF00u;
  EXPECT_GT(yellow, 300);
  EXPECT_EQ(r.pixel(250, 200), 0x00FFFFu);
  EXPECT_EQ(r.pixel(250, 206), 0x000000u);

  // Redrawing the unchanged text reuses its texture.
  int cached = r.scene()->textTexturesCached();
  r.render(stage);
  EXPECT_EQ(r.scene()->textTexturesCached(), cached);

  auto path = std::filesystem::temp_directory_path() / ("ld-render-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(r.savePng(path.string())) << r.error();
  SDL_Surface* back = IMG_Load(path.string().c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 500);
  EXPECT_EQ(back->h, 600);
  SDL_FreeSurface(back);
  std::filesystem::remove(path);
}

TEST(SoftwareRenderer, ConcaveOutlinesFillOnlyInside) {
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  // An L shape: the notch at the top right must stay empty.
  auto l = Clip::make();
  auto& g = l->graphics();
  g.beginFill(0xFF00FF);
  g.moveTo(100, 100);
  g.lineTo(200, 100);
  g.lineTo(200, 150);
  g.lineTo(150, 150);
  g.lineTo(150, 200);
  g.lineTo(100, 200);
  g.lineTo(100, 100);
  g.endFill();
  stage.root()->addChild(l);
  r.render(stage);
  EXPECT_EQ(r.pixel(120, 180), 0xFF00FFu);
  EXPECT_EQ(r.pixel(180, 120), 0xFF00FFu);
  EXPECT_EQ(r.pixel(180, 180), 0x000000u);
}

namespace {
int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 255); }

// A bullet drawn the way the game draws one: stacked discs, the top one translucent.
plat::ClipPtr bullet(double x, double y, std::uint32_t core) {
  auto c = Clip::make();
  c->x = x;
  c->y = y;
  auto& g = c->graphics();
  g.beginFill(0xFFFFFF);
  g.drawCircle(0, 0, 6);
  g.endFill();
  g.beginFill(core);
  g.drawCircle(0, 0, 4);
  g.endFill();
  g.beginFill(0xFFFFFF, 0.5);
  g.drawCircle(0, 0, 2);
  g.endFill();
  return c;
}
}  // namespace

TEST(SoftwareRenderer, IdenticalClipsShareOnePictureAndARedrawShowsAtOnce) {
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  ASSERT_TRUE(r.ok()) << r.error();
  std::vector<plat::ClipPtr> shots;
  for (int i = 0; i < 600; ++i) {
    shots.push_back(bullet(10 + (i % 30) * 16, 10 + (i / 30) * 16, 0xFF0000));
    stage.root()->addChild(shots.back());
  }
  r.render(stage);
  EXPECT_EQ(r.scene()->spritesCached(), 1);
  EXPECT_EQ(r.pixel(10 + 5 * 16 + 3, 10 + 7 * 16), 0xFF0000u);  // the core, beside the highlight
  EXPECT_EQ(r.pixel(10 + 5 * 16 + 5, 10 + 7 * 16), 0xFFFFFFu);  // the rim

  // One bullet redrawn green: it alone changes, in the very next frame.
  auto& g = shots[37]->graphics();
  g.clear();
  g.beginFill(0x00FF00);
  g.drawCircle(0, 0, 6);
  g.endFill();
  r.render(stage);
  EXPECT_EQ(r.pixel(10 + 7 * 16 + 3, 10 + 1 * 16), 0x00FF00u);
  EXPECT_EQ(r.pixel(10 + 8 * 16 + 3, 10 + 1 * 16), 0xFF0000u);
  EXPECT_EQ(r.scene()->spritesCached(), 2);
}

TEST(SoftwareRenderer, TranslucentShapesBlendOnceWhateverTheyLieOn) {
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  ASSERT_TRUE(r.ok()) << r.error();
  stage.root()->addChild(box(0, 300, 500, 300, 0x0000FF));  // blue lower half
  struct Case {
    const char* what;
    double x, y;
    int red, green, blue;  // expected
  };
  // Two half-white squares stacked in one clip, and an opaque red clip at half alpha, each
  // over black and over blue.
  auto stacked = [](double x, double y) {
    auto c = Clip::make();
    c->x = x;
    c->y = y;
    auto& g = c->graphics();
    g.beginFill(0xFFFFFF, 0.5);
    g.drawRect(0, 0, 40, 40);
    g.drawRect(20, 0, 40, 40);
    g.endFill();
    g.lineStyle(0);
    g.beginFill(0x00FF00, 0.25);
    g.drawCircle(80, 20, 10);  // not a lone rectangle: drawn from a picture
    g.endFill();
    return c;
  };
  stage.root()->addChild(stacked(20, 100));
  stage.root()->addChild(stacked(20, 400));
  auto faded = box(300, 100, 40, 40, 0xFF0000);
  faded->graphics().drawCircle(0, 0, 1);  // not a lone rectangle either
  faded->alpha = 0.5;
  stage.root()->addChild(faded);
  auto fadedOnBlue = box(300, 400, 40, 40, 0xFF0000);
  fadedOnBlue->graphics().drawCircle(0, 0, 1);
  fadedOnBlue->alpha = 0.5;
  stage.root()->addChild(fadedOnBlue);
  r.render(stage);
  const Case cases[] = {
      {"one layer over black", 30, 120, 128, 128, 128},  {"two layers over black", 50, 120, 191, 191, 191},
      {"one layer over blue", 30, 420, 128, 128, 255},   {"two layers over blue", 50, 420, 191, 191, 255},
      {"quarter green over black", 100, 120, 0, 64, 0},   {"half red over black", 320, 120, 128, 0, 0},
      {"half red over blue", 320, 420, 128, 0, 128},
  };
  for (const Case& c : cases) {
    std::uint32_t p = r.pixel(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_NEAR(channel(p, 16), c.red, 4) << c.what;
    EXPECT_NEAR(channel(p, 8), c.green, 4) << c.what;
    EXPECT_NEAR(channel(p, 0), c.blue, 4) << c.what;
  }
}

TEST(SoftwareRenderer, TurnedScaledAndTintedPicturesLandWhereTheShapesWould) {
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  ASSERT_TRUE(r.ok()) << r.error();
  // A 60 x 10 bar turned 30 degrees about its left end.
  auto bar = box(100, 100, 60, 10, 0xFFFF00);
  bar->graphics().drawCircle(0, 0, 1);
  bar->setRotation(30);
  stage.root()->addChild(bar);
  // A disc scaled to three times its size.
  auto disc = Clip::make();
  disc->x = 300;
  disc->y = 100;
  disc->scaleX = disc->scaleY = 3;
  disc->graphics().beginFill(0x00FFFF);
  disc->graphics().drawCircle(0, 0, 10);
  disc->graphics().endFill();
  stage.root()->addChild(disc);
  // Half a tint toward white on a red disc, set on its parent.
  auto flash = Clip::make();
  flash->tintRgb = 0xFFFFFF;
  flash->tintAmount = 0.5;
  flash->addChild(bullet(100, 300, 0xFF0000));
  stage.root()->addChild(flash);
  r.render(stage);
  // Along the turned bar: 40 units out is (100 + 40 cos 30, 100 + 40 sin 30) = (134.6, 120).
  EXPECT_EQ(r.pixel(134, 122), 0xFFFF00u);
  EXPECT_EQ(r.pixel(150, 100), 0x000000u);  // where it would lie unturned
  EXPECT_EQ(r.pixel(300 + 27, 100), 0x00FFFFu);
  EXPECT_EQ(r.pixel(300 + 33, 100), 0x000000u);
  std::uint32_t tinted = r.pixel(103, 300);
  EXPECT_EQ(channel(tinted, 16), 255);
  EXPECT_NEAR(channel(tinted, 8), 128, 2);
}

TEST(SoftwareRenderer, CachedSubtreeIsMadeAgainOnlyWhenSomethingInsideChanges) {
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  ASSERT_TRUE(r.ok()) << r.error();
  auto body = Clip::make();
  body->x = 100;
  body->y = 100;
  body->cacheAsBitmap = true;
  auto hull = box(0, 0, 80, 40, 0x0000FF);
  auto hatch = box(10, 10, 20, 20, 0xFF0000);
  body->addChild(hull);
  body->addChild(hatch);
  stage.root()->addChild(body);
  r.render(stage);
  EXPECT_EQ(r.scene()->bitmapsMade(), 1);
  EXPECT_EQ(r.pixel(120, 120), 0xFF0000u);
  EXPECT_EQ(r.pixel(160, 120), 0x0000FFu);

  // Moving, fading or redrawing the root alone reuses its picture.
  body->x = 200;
  body->alpha = 0.5;
  r.render(stage);
  EXPECT_EQ(r.scene()->bitmapsMade(), 1);
  EXPECT_EQ(r.pixel(120, 120), 0x000000u);
  EXPECT_NEAR(channel(r.pixel(220, 120), 16), 128, 3);

  // A child that moves or turns colour shows at once.
  body->alpha = 1;
  hatch->x = 50;
  r.render(stage);
  EXPECT_EQ(r.scene()->bitmapsMade(), 2);
  EXPECT_EQ(r.pixel(220, 120), 0x0000FFu);
  EXPECT_EQ(r.pixel(260, 120), 0xFF0000u);
  hatch->tintRgb = 0x00FF00;
  hatch->tintAmount = 1;
  r.render(stage);
  EXPECT_EQ(r.pixel(260, 120), 0x00FF00u);
}

TEST(SoftwareRenderer, CachedSubtreeLooksAsItsClipsDrawnOneByOne) {
  // Text between shapes keeps its place in the stack; translucent, faded, tinted and turned
  // children come out as they do drawn on their own.
  auto build = [](plat::Stage& stage, bool cached) {
    auto body = Clip::make();
    body->x = 120;
    body->y = 150;
    body->setRotation(12);
    body->cacheAsBitmap = cached;
    body->addChild(box(0, 0, 200, 120, 0x3050A0));
    plat::TextFormat f;
    f.size = 24;
    f.rgb = 0xFFFFFF;
    body->addChild(Clip::makeText("t", 200, 40, f, "WWWWWW"));
    auto glass = Clip::make();
    glass->graphics().beginFill(0xFF4000, 0.5);
    glass->graphics().drawCircle(60, 20, 45);  // over the text
    glass->graphics().endFill();
    body->addChild(glass);
    auto faded = box(120, 60, 60, 50, 0x00FF80);
    faded->alpha = 0.4;
    faded->setRotation(-20);
    body->addChild(faded);
    auto tinted = box(20, 80, 50, 30, 0xFFFFFF);
    tinted->tintRgb = 0xFF0000;
    tinted->tintAmount = 0.5;
    body->addChild(tinted);
    stage.root()->addChild(body);
  };
  plat::Stage cachedStage, plainStage;
  plat::sdl::OffscreenRenderer cachedR, plainR;
  ASSERT_TRUE(cachedR.ok() && plainR.ok()) << cachedR.error() << plainR.error();
  build(cachedStage, true);
  build(plainStage, false);
  cachedR.render(cachedStage);
  plainR.render(plainStage);
  ASSERT_EQ(cachedR.scene()->bitmapsMade(), 1);
  int shown = 0, differ = 0;
  for (int y = 100; y < 350; ++y)
    for (int x = 60; x < 380; ++x) {
      std::uint32_t a = cachedR.pixel(x, y), b = plainR.pixel(x, y);
      shown += b != 0;
      differ += std::abs(channel(a, 16) - channel(b, 16)) > 3 || std::abs(channel(a, 8) - channel(b, 8)) > 3 ||
                std::abs(channel(a, 0) - channel(b, 0)) > 3;
    }
  EXPECT_GT(shown, 20000);
  EXPECT_LT(differ, shown / 100);  // an outline pixel here and there where the turn rounds
}

TEST(SoftwareRenderer, ArtRedrawnEveryFrameFollowsItsValue) {
  // A rounded bar whose length changes every frame, as the HUD's bars do.
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  ASSERT_TRUE(r.ok()) << r.error();
  auto fill = Clip::make();
  fill->x = 50;
  fill->y = 50;
  stage.root()->addChild(fill);
  for (int len : {100, 180, 60, 140, 20, 200, 100}) {
    auto& g = fill->graphics();
    g.clear();
    g.beginFill(0x00FF00);
    g.drawRoundRect(0, 0, len, 20, 6);
    g.endFill();
    r.render(stage);
    EXPECT_EQ(r.pixel(50 + len - 5, 60), 0x00FF00u) << len;
    EXPECT_EQ(r.pixel(50 + len + 3, 60), 0x000000u) << len;
  }
}

TEST(SoftwareRenderer, LongBeamRedrawnEveryFrameLooksAsASteadyOneDoes) {
  // A turned beam longer than the stage, redrawn every frame (filled row by row), against the
  // same beam left alone (a picture): opaque, translucent, and translucent over blue.
  struct Case {
    const char* what;
    std::uint32_t rgb;
    double alpha, turn;
    bool onBlue;
  };
  const Case cases[] = {
      {"opaque", 0xFF8020, 1.0, 20, false},
      {"translucent", 0x40FFC0, 0.5, -35, false},
      {"translucent over blue", 0xFF2020, 0.6, 55, true},
  };
  auto beam = [](plat::Graphics& g, const Case& c, double length) {
    g.clear();
    g.lineStyle(8, c.rgb, c.alpha);
    g.moveTo(0, 0);
    g.lineTo(0, length);
  };
  for (const Case& c : cases) {
    plat::Stage steadyStage, redrawnStage;
    plat::sdl::OffscreenRenderer steadyR, redrawnR;
    ASSERT_TRUE(steadyR.ok() && redrawnR.ok()) << steadyR.error() << redrawnR.error();
    auto steady = Clip::make(), redrawn = Clip::make();
    for (const auto& [stage, k] : {std::pair{&steadyStage, steady}, std::pair{&redrawnStage, redrawn}}) {
      if (c.onBlue) stage->root()->addChild(box(0, 0, 500, 600, 0x0000FF));
      k->x = 250;
      k->y = -40;
      k->setRotation(c.turn);
      stage->root()->addChild(k);
    }
    beam(steady->graphics(), c, 905);
    for (int f = 0; f <= 5; ++f) {
      beam(redrawn->graphics(), c, 900 + f);
      steadyR.render(steadyStage);
      redrawnR.render(redrawnStage);
    }
    int covered = 0, differ = 0;
    const std::uint32_t ground = c.onBlue ? 0x0000FFu : 0u;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 500; ++x) {
        std::uint32_t a = steadyR.pixel(x, y), b = redrawnR.pixel(x, y);
        covered += b != ground;
        bool near = std::abs(channel(a, 16) - channel(b, 16)) <= 3 && std::abs(channel(a, 8) - channel(b, 8)) <= 3 &&
                    std::abs(channel(a, 0) - channel(b, 0)) <= 3;
        differ += !near;
      }
    EXPECT_GT(covered, 1500) << c.what;
    EXPECT_LT(differ, covered / 100) << c.what;  // an edge pixel here and there where the turn rounds
  }
}

TEST(SoftwareRenderer, PicturesNotDrawnForAFewSecondsAreDropped) {
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  ASSERT_TRUE(r.ok()) << r.error();
  auto shot = bullet(100, 100, 0xFF0000);
  stage.root()->addChild(shot);
  stage.root()->addChild(bullet(200, 100, 0x00FF00));
  r.render(stage);
  EXPECT_EQ(r.scene()->spritesCached(), 2);
  shot->removeFromParent();
  for (int i = 0; i < 400; ++i) r.render(stage);
  EXPECT_EQ(r.scene()->spritesCached(), 1);
}

TEST(SoftwareRenderer, PicturesStayWithinTheirBoundTheLeastRecentlyUsedGoingFirst) {
  plat::Stage stage;
  plat::sdl::OffscreenRenderer r;
  ASSERT_TRUE(r.ok()) << r.error();
  constexpr std::size_t kBound = 64 << 10;
  r.scene()->setCacheBudget(kBound);
  stage.root()->addChild(bullet(30, 30, 0x00FF00));  // on every frame: never the one to go
  // A new drawing every frame, each shown on two frames, ten times the bound in all.
  for (int i = 0; i < 200; ++i) {
    auto shot = bullet(100 + i % 300, 200, 0x010101u * static_cast<std::uint32_t>(i % 200) + 0x400000u);
    shot->scaleX = shot->scaleY = 2 + (i % 13) * 0.1;
    stage.root()->addChild(shot);
    r.render(stage);
    r.render(stage);
    EXPECT_LE(r.scene()->cacheBytes(), kBound) << "frame " << i;
    shot->removeFromParent();
  }
  EXPECT_GT(r.scene()->picturesMade(), 150);
  const long made = r.scene()->picturesMade();
  r.render(stage);
  EXPECT_EQ(r.scene()->picturesMade(), made) << "the bullet drawn all along was still there";
  EXPECT_EQ(r.pixel(30 + 3, 30), 0x00FF00u);
}

TEST(SoftwareRenderer, LargerOutputStretchesTheStageInOneBlit) {
  plat::Stage stage;
  stage.root()->addChild(bullet(100.5, 100.25, 0xFF0000));
  auto bar = box(10, 300, 300, 7, 0xFFFF00, 0.5);
  stage.root()->addChild(bar);
  plat::TextFormat f;
  f.size = 20;
  auto t = Clip::makeText("t", 200, 30, f, "Score 1234");
  t->x = 200;
  t->y = 400;
  stage.root()->addChild(t);
  plat::sdl::OffscreenRenderer small, large(1000, 1200);
  ASSERT_TRUE(small.ok() && large.ok());
  small.render(stage);
  large.render(stage);
  EXPECT_FALSE(small.scene()->stretchesStage());
  EXPECT_TRUE(large.scene()->stretchesStage());
  int differ = 0;
  for (int y = 0; y < 600; y += 3)
    for (int x = 0; x < 500; x += 3)
      differ += large.pixel(2 * x, 2 * y) != small.pixel(x, y) || large.pixel(2 * x + 1, 2 * y + 1) != small.pixel(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(large.pixel(207, 200), 0xFF0000u);
}

TEST(PaintTriangles, TranslucentFanCoversEachPixelOnce) {
  // Eight triangles around a centre, half opaque: a pixel on a shared edge blended twice
  // would show as a seam.
  std::vector<plat::sdl::MeshVertex> fan;
  const float cx = 16.3f, cy = 15.7f;
  for (int k = 0; k < 8; ++k) {
    double a0 = k * 3.14159265358979 / 4, a1 = (k + 1) * 3.14159265358979 / 4;
    fan.push_back({cx, cy, 255, 255, 255, 128});
    fan.push_back({static_cast<float>(cx + 14 * std::cos(a0)), static_cast<float>(cy + 14 * std::sin(a0)), 255, 255, 255, 128});
    fan.push_back({static_cast<float>(cx + 14 * std::cos(a1)), static_cast<float>(cy + 14 * std::sin(a1)), 255, 255, 255, 128});
  }
  std::vector<std::uint32_t> px(32 * 32, 0);
  plat::sdl::paintTriangles(fan, {}, px.data(), 32, 32, 32);
  int covered = 0;
  for (std::uint32_t p : px) {
    if (p == 0) continue;
    ++covered;
    EXPECT_EQ(p >> 24, 128u) << "a pixel blended more than once";
  }
  EXPECT_GT(covered, 400);  // most of a disc of radius 14
  EXPECT_EQ(px[16 * 32 + 16] >> 24, 128u);
  EXPECT_EQ(px[0], 0u);
}

TEST(PaintTriangles, CoversExactlyTheCentresInsideEachTriangle) {
  // Every pixel is checked against the rule itself: corners on whole pixels, a centre inside
  // every edge, a centre on an edge taken only by edges running down or right along a row.
  // Whole-pixel corners put many centres on edges, and some triangles reach past the target.
  constexpr int kW = 24, kH = 20;
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / (1u << 24);
  };
  auto expected = [&](const double (&vx)[3], const double (&vy)[3], int px, int py) {
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) x[k] = std::floor(vx[k]), y[k] = std::floor(vy[k]);
    double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0) return false;
    if (area < 0) std::swap(x[1], x[2]), std::swap(y[1], y[2]);
    for (int k = 0; k < 3; ++k) {
      int n = (k + 1) % 3;
      double ex = x[n] - x[k], ey = y[n] - y[k];
      double f = ex * (py + 0.5 - y[k]) - ey * (px + 0.5 - x[k]);
      if (f < 0 || (f == 0 && !(ey > 0 || (ey == 0 && ex > 0)))) return false;
    }
    return true;
  };
  int covered = 0;
  for (int t = 0; t < 400; ++t) {
    double vx[3], vy[3];
    for (int k = 0; k < 3; ++k) {
      vx[k] = -6 + next() * (kW + 12);
      vy[k] = -6 + next() * (kH + 12);
      if (t % 2 == 0) vx[k] = std::round(vx[k]), vy[k] = std::round(vy[k]);
    }
    if (t % 5 == 0) vy[1] = vy[0];  // a level edge
    std::vector<plat::sdl::MeshVertex> tri;
    for (int k = 0; k < 3; ++k) tri.push_back({static_cast<float>(vx[k]), static_cast<float>(vy[k]), 255, 255, 255, 255});
    for (int k = 0; k < 3; ++k) vx[k] = tri[static_cast<std::size_t>(k)].x, vy[k] = tri[static_cast<std::size_t>(k)].y;
    // Half a pixel on, so the transform is exercised as well.
    const plat::sdl::Affine shift{1, 0, 0, 1, 0.5, 0.5};
    double sx[3], sy[3];
    for (int k = 0; k < 3; ++k) sx[k] = vx[k] + 0.5, sy[k] = vy[k] + 0.5;
    std::vector<std::uint32_t> px(kW * kH, 0);
    plat::sdl::paintTriangles(tri, shift, px.data(), kW, kH, kW);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        bool in = px[static_cast<std::size_t>(y * kW + x)] != 0;
        covered += in;
        ASSERT_EQ(in, expected(sx, sy, x, y)) << "triangle " << t << " at " << x << "," << y;
      }
  }
  EXPECT_GT(covered, 5000);
  // Corners out of all reach, or not numbers at all, paint nothing and stay safe.
  const float nan = std::nanf("");
  std::vector<plat::sdl::MeshVertex> wild = {{0, 0, 255, 255, 255, 255},     {1e12f, 0, 255, 255, 255, 255},
                                             {0, 1e12f, 255, 255, 255, 255}, {0, 0, 255, 255, 255, 255},
                                             {nan, 5, 255, 255, 255, 255},   {5, 20, 255, 255, 255, 255}};
  std::vector<std::uint32_t> px(kW * kH, 0);
  plat::sdl::paintTriangles(wild, {}, px.data(), kW, kH, kW);
  for (std::uint32_t p : px) ASSERT_EQ(p, 0u);
}

TEST(PaintTriangles, UnpremultiplyDividesEveryColourBackExactly) {
  // Every alpha with every channel value, against the division itself.
  auto divided = [](std::uint32_t c, std::uint32_t a) {
    return a == 255 ? c : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
  };
  for (std::uint32_t a = 1; a < 256; ++a)
    for (std::uint32_t c = 0; c < 256; ++c) {
      const std::uint32_t g = 255 - c, b = c / 2;
      ASSERT_EQ(plat::sdl::unpremultiply(a << 24 | c << 16 | g << 8 | b),
                a << 24 | divided(c, a) << 16 | divided(g, a) << 8 | divided(b, a))
          << "alpha " << a << " colour " << c;
    }
  EXPECT_EQ(plat::sdl::unpremultiply(0x00123456u), 0u);  // nothing there: no colour either
}

TEST(BlendPicture, MatchesSdlsBlitWhereverThePictureLands) {
  // Every alpha against varied colours, placed inside and across each edge of the target:
  // the result must be SDL's own blit, bit for bit, and nothing outside the picture changes.
  constexpr int kW = 40, kH = 30, kPw = 16, kPh = 16;
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, kPw, kPh, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(pic, nullptr);
  std::uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int y = 0; y < kPh; ++y)
    for (int x = 0; x < kPw; ++x)
      static_cast<std::uint32_t*>(pic->pixels)[y * pic->pitch / 4 + x] =
          static_cast<std::uint32_t>(y * kPw + x) << 24 | (next() >> 8);
  struct Case {
    const char* name;
    int x, y;
  } cases[] = {{"inside", 12, 7}, {"off the left", -5, 3}, {"off the top", 9, -11}, {"off the right", 31, 10},
               {"off the bottom", 20, 22}, {"past a corner", -15, -15}, {"wholly outside", 41, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(sdl, nullptr);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) static_cast<std::uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x] = next() >> 8;
    std::vector<std::uint32_t> ours(static_cast<std::size_t>(kW * kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ours[y * kW + x] = static_cast<std::uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x];
    SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_BLEND);
    SDL_Rect at{c.x, c.y, kPw, kPh};
    SDL_BlitSurface(pic, nullptr, sdl, &at);
    plat::sdl::blendPicture(static_cast<const std::uint32_t*>(pic->pixels), kPw, kPh, pic->pitch / 4, c.x, c.y,
                            ours.data(), kW, kH, kW);
    int differ = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        differ += ((ours[y * kW + x] ^ static_cast<std::uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x]) & 0xFFFFFF) != 0;
    EXPECT_EQ(differ, 0);
    SDL_FreeSurface(sdl);
  }
  SDL_FreeSurface(pic);
}

TEST(BlendPicture, OneColourFillAndScaledAlphaMatchTheirPictures) {
  // A fill is the picture of its one colour; a picture blended at alpha m is the same picture
  // with each alpha scaled by m / 255, rounded. Widths with and without a tail of odd pixels.
  std::uint32_t seed = 11;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int w : {3, 8, 13}) {
    for (std::uint32_t a : {0u, 1u, 77u, 128u, 254u, 255u}) {
      SCOPED_TRACE("width " + std::to_string(w) + ", alpha " + std::to_string(a));
      const int h = 4;
      std::vector<std::uint32_t> ground(static_cast<std::size_t>(w * h));
      for (auto& p : ground) p = next() >> 8;
      const std::uint32_t colour = a << 24 | (next() >> 8);
      std::vector<std::uint32_t> pic(ground.size(), colour), byPicture = ground, byFill = ground;
      plat::sdl::blendPicture(pic.data(), w, h, w, 0, 0, byPicture.data(), w, h, w);
      plat::sdl::blendFill(colour, byFill.data(), w, h, w);
      EXPECT_EQ(byFill, byPicture);

      std::vector<std::uint32_t> varied(ground.size()), prescaled(ground.size());
      for (std::size_t i = 0; i < varied.size(); ++i) {
        varied[i] = next();
        std::uint32_t scaled = ((varied[i] >> 24) * a * 2 + 255) / 510;  // round(alpha * a / 255)
        prescaled[i] = scaled << 24 | (varied[i] & 0xFFFFFF);
      }
      std::vector<std::uint32_t> modulated = ground, plain = ground;
      plat::sdl::blendPicture(varied.data(), w, h, w, 0, 0, modulated.data(), w, h, w, static_cast<int>(a));
      plat::sdl::blendPicture(prescaled.data(), w, h, w, 0, 0, plain.data(), w, h, w);
      for (std::size_t i = 0; i < ground.size(); ++i) EXPECT_EQ(modulated[i] & 0xFFFFFF, plain[i] & 0xFFFFFF) << i;
    }
  }
}

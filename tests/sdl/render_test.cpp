#include <gtest/gtest.h>
#include <SDL_image.h>
#include <filesystem>
#include "platform/sdl/offscreen.hpp"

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

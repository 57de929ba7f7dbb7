// The desktop game tells the player, over the stage, while progress is not being saved; with
// saves working nothing of it is drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/sdl/desktop.hpp"

namespace fs = std::filesystem;

namespace {
std::vector<Uint32> pixels(plat::sdl::DesktopPlatform& d) {
  d.renderNow();
  SDL_Renderer* r = SDL_GetRenderer(d.window());
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  std::vector<Uint32> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0) << SDL_GetError();
  return px;
}
}  // namespace

// The save folder's path comes to run through a file (a real reason root meets too), then is
// clear again.
TEST(DesktopSaveNotice, ShownWhileSavesFailAndGoneWhenOneWorks) {
  char tmpl[] = "/tmp/ld-notice-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  std::ostringstream report;
  plat::sdl::DesktopPlatform::Options o;
  o.saveDir = (dir / "saves").string();
  o.settingsPath = (dir / "empty.conf").string();
  std::ofstream(o.settingsPath).close();
  o.report = &report;
  o.audio = false;
  o.windowW = 500;
  o.windowH = 600;
  {
    plat::sdl::DesktopPlatform d(o);
    ASSERT_TRUE(d.ok()) << d.error();
    auto field = plat::Clip::make();
    field->graphics().beginFill(0x204060);
    field->graphics().drawRect(0, 0, 500, 600);
    field->graphics().endFill();
    d.stage.root()->addChild(field);
    plat::Record& rec = d.platform().store.open("rec");
    ASSERT_TRUE(rec.set("k", plat::Value::ofWhole(1)));
    const std::vector<Uint32> saving = pixels(d);
    EXPECT_EQ(d.saveNotice().root()->numChildren(), 0);

    fs::remove_all(dir / "saves");
    std::ofstream(dir / "saves") << "in the way";
    EXPECT_FALSE(rec.set("k", plat::Value::ofWhole(2)));
    const std::vector<Uint32> failing = pixels(d);
    ASSERT_EQ(failing.size(), saving.size());
    // Drawn along the bottom of the field only.
    const std::size_t stripStart = static_cast<std::size_t>(600 - plat::sdl::DesktopPlatform::kNoticeHeight) * 500;
    std::size_t changedAbove = 0, changedIn = 0;
    for (std::size_t i = 0; i < saving.size(); ++i)
      if (saving[i] != failing[i]) ++(i < stripStart ? changedAbove : changedIn);
    EXPECT_EQ(changedAbove, 0u);
    EXPECT_GT(changedIn, 500u * 20);
    EXPECT_GT(d.saveNotice().root()->numChildren(), 0);

    fs::remove(dir / "saves");
    ASSERT_TRUE(rec.set("k", plat::Value::ofWhole(3))) << rec.lastError();
    EXPECT_EQ(pixels(d), saving);
    EXPECT_EQ(d.saveNotice().root()->numChildren(), 0);
    d.stage.root()->removeAllChildren();
  }
  fs::remove_all(dir);
}

// The PNG writer: what SDL_image reads back is every pixel as rendered, and a write that
// fails says why and leaves no file.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/sdl/offscreen.hpp"

namespace fs = std::filesystem;

namespace {

fs::path tempPath(const std::string& name) {
  return fs::temp_directory_path() / ("ld-png-" + std::to_string(::getpid()) + "-" + name);
}

// Runs of flat colour (what deflate packs), noise over every byte value (what the filter wraps
// around), and the unused top byte set, which must not reach the file.
void paint(SDL_Surface* s) {
  std::uint32_t seed = 12345;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = y % 3 == 0 ? 0xFF000000u | static_cast<std::uint32_t>(x / 7) * 0x030201u : seed;
    }
  }
}

TEST(PngWriter, ReadsBackAsEveryPixelRendered) {
  for (const auto& [w, h] : {std::pair{500, 600}, std::pair{37, 5}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    plat::sdl::OffscreenRenderer r(w, h);
    ASSERT_TRUE(r.ok()) << r.error();
    paint(r.surface());
    const fs::path path = tempPath("back.png");
    // Twice: the second picture goes through the buffers the first left.
    for (int round = 0; round < 2; ++round) ASSERT_TRUE(r.savePng(path.string())) << r.error();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->w, w);
    ASSERT_EQ(back->h, h);
    int differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint32_t v;
        std::memcpy(&v, static_cast<const std::uint8_t*>(back->pixels) + y * back->pitch + x * 4, 4);
        differ += (v & 0xFFFFFFu) != r.pixel(x, y);
      }
    EXPECT_EQ(differ, 0);
    SDL_FreeSurface(back);
    fs::remove(path);
  }
}

TEST(PngWriter, AFailedWriteSaysWhyAndLeavesNoFile) {
  const fs::path full = tempPath("full.png"), missing = tempPath("none") / "a.png";
  fs::create_symlink("/dev/full", full);
  struct Case {
    const char* name;
    fs::path path;
    const char* why;
  };
  const Case cases[] = {{"a full disk", full, "No space left on device"},
                        {"a folder that is not there", missing, "No such file or directory"}};
  plat::sdl::OffscreenRenderer r(40, 30);
  ASSERT_TRUE(r.ok()) << r.error();
  paint(r.surface());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(r.savePng(c.path.string()));
    EXPECT_EQ(r.error(), c.why);
    EXPECT_FALSE(fs::exists(fs::symlink_status(c.path))) << "no partial file";
  }
}

}  // namespace

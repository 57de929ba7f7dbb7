// Every row blend this processor runs, not only the one picked at start-up, against SDL's blit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/tessellate.hpp"

namespace {
constexpr int kPw = 37, kPh = 8, kW = 48, kH = 12;  // 37 = four blocks of eight, one of four, one

std::uint32_t at(const SDL_Surface* s, int x, int y) {
  return static_cast<const std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
}

// Rows of alphas that take each way through a blend: blocks wholly clear or wholly opaque
// (skipped or copied whole), the two mixed within a block, ramps and near-extremes.
SDL_Surface* testPicture() {
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, kPw, kPh, 32, SDL_PIXELFORMAT_ARGB8888);
  std::uint32_t seed = 29;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int y = 0; y < kPh; ++y)
    for (int x = 0; x < kPw; ++x) {
      const std::uint32_t random = next() >> 24;
      const std::uint32_t alpha[kPh] = {random,
                                        0,
                                        255,
                                        x < 16 ? 0u : x < 32 ? 255u : random,
                                        x % 2 ? 255u : 0u,
                                        static_cast<std::uint32_t>(x * 7 % 256),
                                        x % 3 ? random : 0u,
                                        x % 2 ? 254u : 1u};
      static_cast<std::uint32_t*>(pic->pixels)[y * pic->pitch / 4 + x] = alpha[y] << 24 | (next() >> 8);
    }
  return pic;
}
}  // namespace

TEST(RowBlends, EachMatchesSdlsBlitAtEveryPlacementAndAlpha) {
  const auto ways = plat::sdl::rowBlends();
  ASSERT_FALSE(ways.empty());
  SDL_Surface* pic = testPicture();
  ASSERT_NE(pic, nullptr);
  // A picture blended at alpha m should look as SDL blits the picture with each alpha scaled
  // by m / 255, rounded (SDL's own alpha modulation rounds otherwise).
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, kPw, kPh, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(scaled, nullptr);
  SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_BLEND);
  std::uint32_t seed = 3;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  // Placements that cut the rows to every kind of length and start (one pixel, a block and a
  // tail, whole) and the picture's rows at the top and bottom edges.
  const int xs[] = {-36, -33, -29, -24, -9, -1, 0, 3, 5, 11, 40, 47};
  const int ys[] = {-3, 0, 6};
  for (const std::uint32_t alpha : {255u, 200u, 128u, 1u}) {
    for (int y = 0; y < kPh; ++y)
      for (int x = 0; x < kPw; ++x) {
        const std::uint32_t v = at(pic, x, y);
        static_cast<std::uint32_t*>(scaled->pixels)[y * scaled->pitch / 4 + x] =
            ((v >> 24) * alpha * 2 + 255) / 510 << 24 | (v & 0xFFFFFF);
      }
    for (const auto& way : ways) {
      for (int y : ys) {
        for (int x : xs) {
          SCOPED_TRACE(std::string(way.name) + ", alpha " + std::to_string(alpha) + ", at " + std::to_string(x) +
                       "," + std::to_string(y));
          SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
          ASSERT_NE(sdl, nullptr);
          std::vector<std::uint32_t> ours(static_cast<std::size_t>(kW * kH));
          for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px) {
              const std::uint32_t ground = next() >> 8;
              static_cast<std::uint32_t*>(sdl->pixels)[py * sdl->pitch / 4 + px] = ground;
              ours[py * kW + px] = ground;
            }
          SDL_Rect to{x, y, kPw, kPh};
          ASSERT_EQ(SDL_BlitSurface(scaled, nullptr, sdl, &to), 0);
          plat::sdl::blendPictureBy(way.blend, static_cast<const std::uint32_t*>(pic->pixels), kPw, kPh,
                                    pic->pitch / 4, x, y, ours.data(), kW, kH, kW, static_cast<int>(alpha));
          int differ = 0;
          for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px)
              if (((ours[py * kW + px] ^ at(sdl, px, py)) & 0xFFFFFF) != 0 && differ++ == 0)
                ADD_FAILURE() << "first at " << px << "," << py << std::hex << ": ours " << ours[py * kW + px]
                              << ", SDL's " << at(sdl, px, py);
          EXPECT_EQ(differ, 0);
          SDL_FreeSurface(sdl);
        }
      }
    }
  }
  SDL_FreeSurface(scaled);
  SDL_FreeSurface(pic);
}

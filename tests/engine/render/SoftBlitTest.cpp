// The software target's own pixel loops against SDL's software renderer doing the same job: a
// picture of every kind of alpha (and a width that is not a multiple of the four-pixel step)
// copied, blended and faded onto a busy background, and flat colours blended over it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/SoftBlit.h"

namespace {

constexpr int kW = 37, kH = 9;

struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  uint8_t* pixels() const { return static_cast<uint8_t*>(surface->pixels); }
};

// Random colours over every alpha class: clear, solid and partial, in runs and alone.
std::vector<uint8_t> Picture(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>(rng());
    const int kind = static_cast<int>(rng() % 4);
    px[i + 3] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
  }
  // A run of solid pixels and one of clear ones, so that the four-at-once shortcuts are taken.
  for (int x = 0; x < 12; ++x) px[static_cast<size_t>(x) * 4 + 3] = 255;
  for (int x = 12; x < 24; ++x) px[static_cast<size_t>(x) * 4 + 3] = 0;
  return px;
}

void Background(Target& t, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      reinterpret_cast<uint32_t*>(t.pixels() + y * t.surface->pitch)[x] = rng() & 0xFFFFFFu;
}

int WorstDifference(const Target& a, const Target& b) {
  int worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c) {
        const int pa = a.pixels()[y * a.surface->pitch + x * 4 + c], pb = b.pixels()[y * b.surface->pitch + x * 4 + c];
        worst = std::max(worst, std::abs(pa - pb));
      }
  return worst;
}

enum class Op { Copy, Blend, Fade, Fill };

struct Case {
  const char* name;
  Op op;
  uint8_t alpha;  // the fade's or the fill's
};

class SoftBlitTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoftBlitTest, RoundsAsSdlDoes) {
  const Case c = GetParam();
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Target sdl, ours;
    Background(sdl, seed * 7);
    Background(ours, seed * 7);
    std::vector<uint8_t> pic = Picture(seed);
    if (c.op == Op::Fill) {
      SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(sdl.renderer, 200, 90, 30, c.alpha);
      SDL_RenderFillRect(sdl.renderer, nullptr);
      engine::softblit::FillBlend(ours.pixels(), ours.surface->pitch, kW, kH, 200, 90, 30, c.alpha);
    } else {
      // Uploaded as the renderer uploads pictures for SDL to draw: ARGB8888.
      std::vector<uint8_t> argb(pic.size());
      SDL_ConvertPixels(kW, kH, SDL_PIXELFORMAT_RGBA32, pic.data(), kW * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), kW * 4);
      SDL_Texture* tex = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
      ASSERT_NE(tex, nullptr);
      SDL_UpdateTexture(tex, nullptr, argb.data(), kW * 4);
      SDL_SetTextureBlendMode(tex, c.op == Op::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      if (c.op == Op::Fade) SDL_SetTextureAlphaMod(tex, c.alpha);
      SDL_RenderCopy(sdl.renderer, tex, nullptr, nullptr);
      SDL_DestroyTexture(tex);
      if (c.op == Op::Copy) engine::softblit::CopyRgba(pic.data(), kW * 4, ours.pixels(), ours.surface->pitch, kW, kH);
      if (c.op == Op::Blend) engine::softblit::BlendRgba(pic.data(), kW * 4, ours.pixels(), ours.surface->pitch, kW, kH);
      if (c.op == Op::Fade)
        engine::softblit::BlendRgbaModulated(pic.data(), kW * 4, ours.pixels(), ours.surface->pitch, kW, kH, c.alpha);
    }
    SDL_RenderFlush(sdl.renderer);
    EXPECT_EQ(WorstDifference(sdl, ours), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Ops, SoftBlitTest,
                         ::testing::Values(Case{"copy", Op::Copy, 255}, Case{"blend", Op::Blend, 255},
                                           Case{"fade_quarter", Op::Fade, 64}, Case{"fade_most", Op::Fade, 235},
                                           Case{"fade_out", Op::Fade, 0}, Case{"fill_half", Op::Fill, 128},
                                           Case{"fill_most", Op::Fill, 235}, Case{"fill_faint", Op::Fill, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

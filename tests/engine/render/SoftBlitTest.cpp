// The software target's own pixel loops against SDL's software renderer doing the same job: a
// picture of every kind of alpha (and a width that is not a multiple of the four-pixel step)
// copied, blended and faded onto a busy background, and flat colours blended over it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/SoftBlit.h"

namespace {

// The odd pixel matters: 37 is nine steps of four plus one, so each row also runs through whatever
// handles the remainder.
constexpr int kW = 37, kH = 9;

// A 32-bit target without alpha and SDL's software renderer drawing straight into it. The surface
// is declared first because the renderer's initialiser uses it, and the destructor goes the other
// way round. Pass it by reference: a copy would release both handles twice.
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
  // The seed alone decides the picture, so a failing seed can be run again with the same pixels.
  std::mt19937 rng(seed);
  std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    // Colours stay random even where alpha becomes 0: a plain copy ignores alpha, so those pixels
    // still have something to compare.
    for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>(rng());
    // About a quarter of the pixels are clear and a quarter solid; kinds 2 and 3 both take a
    // random alpha.
    const int kind = static_cast<int>(rng() % 4);
    px[i + 3] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
  }
  // A run of solid pixels and one of clear ones, so that the four-at-once shortcuts are taken.
  for (int x = 0; x < 12; ++x) px[static_cast<size_t>(x) * 4 + 3] = 255;
  // Both runs lie in the first row: pixels 0 to 11 are solid and 12 to 23 clear, three whole steps
  // of four each. The rest of the row stays mixed.
  for (int x = 12; x < 24; ++x) px[static_cast<size_t>(x) * 4 + 3] = 0;
  return px;
}

// The same seed gives the same pixels, which is how two targets start out equal. Rows are stepped
// by the pitch in bytes before the cast to pixels, and the mask leaves the unused top byte at
// zero.
void Background(Target& t, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) reinterpret_cast<uint32_t*>(t.pixels() + y * t.surface->pitch)[x] = rng() & 0xFFFFFFu;
}

// Returns the largest difference in any one colour channel. The fourth byte of a pixel carries no
// colour in this format, so the two sides may leave different values there.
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
  // Copy and Blend do not read it; their table entries merely hold 255.
  uint8_t alpha;  // the fade's or the fill's
};

class SoftBlitTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoftBlitTest, RoundsAsSdlDoes) {
  const Case c = GetParam();
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Target sdl, ours;
    // The factor keeps the background's seeds (7, 14, 21, 28) apart from the picture's (1 to 4);
    // with equal seeds both would be drawn from the same random sequence.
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
      // RGBA32 means the bytes R, G, B, A in memory on any machine, which is how the picture is
      // laid out. The conversion only reorders channels, so it adds no rounding of its own.
      SDL_ConvertPixels(kW, kH, SDL_PIXELFORMAT_RGBA32, pic.data(), kW * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                        kW * 4);
      SDL_Texture* tex = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
      ASSERT_NE(tex, nullptr);
      SDL_UpdateTexture(tex, nullptr, argb.data(), kW * 4);
      SDL_SetTextureBlendMode(tex, c.op == Op::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      // A new texture has an alpha modulation of 255, so Copy and Blend need no call here.
      if (c.op == Op::Fade) SDL_SetTextureAlphaMod(tex, c.alpha);
      SDL_RenderCopy(sdl.renderer, tex, nullptr, nullptr);
      SDL_DestroyTexture(tex);
      if (c.op == Op::Copy) engine::softblit::CopyRgba(pic.data(), kW * 4, ours.pixels(), ours.surface->pitch, kW, kH);
      if (c.op == Op::Blend)
        engine::softblit::BlendRgba(pic.data(), kW * 4, ours.pixels(), ours.surface->pitch, kW, kH);
      if (c.op == Op::Fade)
        engine::softblit::BlendRgbaModulated(pic.data(), kW * 4, ours.pixels(), ours.surface->pitch, kW, kH, c.alpha);
    }
    // SDL may hold drawing commands in a queue, so they are flushed before the surface's pixels
    // are read directly.
    SDL_RenderFlush(sdl.renderer);
    // No tolerance: being off by a single level in one channel fails, since rounding is the thing
    // under test.
    EXPECT_EQ(WorstDifference(sdl, ours), 0);
  }
}

// The extremes test the rounding most. A fade of 0 has to leave the background as it was, and a
// fill at alpha 1 adds less than one level of red (200 × 1 / 255 is about 0.78). The names become
// part of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ops, SoftBlitTest,
                         ::testing::Values(Case{"copy", Op::Copy, 255}, Case{"blend", Op::Blend, 255},
                                           Case{"fade_quarter", Op::Fade, 64}, Case{"fade_most", Op::Fade, 235},
                                           Case{"fade_out", Op::Fade, 0}, Case{"fill_half", Op::Fill, 128},
                                           Case{"fill_most", Op::Fill, 235}, Case{"fill_faint", Op::Fill, 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace

namespace {

// Rotated pictures: two triangles of a quad turned by `degrees` about (cx, cy), both windings,
// partly off the target, with and without a colour and a fade, rasterised by SDL and by ours.
struct TriangleCase {
  const char* name;
  // Centre and size are in target pixels; `half` is half the quad's width, and its half height is
  // 0.8 of that. With y pointing down, positive degrees turn clockwise.
  float degrees, cx, cy, half;
  SDL_Color colour;
  bool reversed;        // the other winding
  bool banded = false;  // clear, solid and translucent bands across the picture, as art has
};

class SoftTriangleTest : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(SoftTriangleTest, RasterisesAndSamplesAsSdlDoes) {
  const TriangleCase c = GetParam();
  constexpr int kTw = 23, kTh = 17, kSize = 64;
  std::vector<uint8_t> pic(static_cast<size_t>(kTw) * kTh * 4);
  std::mt19937 rng(11);
  for (size_t i = 0; i < pic.size(); i += 4) {
    for (int k = 0; k < 3; ++k) pic[i + k] = static_cast<uint8_t>(rng());
    pic[i + 3] = static_cast<uint8_t>(rng() % 3 == 0 ? 255 : rng());
    // Columns 0 to 7 give band 0 (7 × 3 / 23 = 0), 8 to 15 band 1, and 16 to 22 keep their random
    // alpha. The alpha is overwritten after the draw from the generator, so every case gets the
    // same background.
    if (const int band = static_cast<int>(i / 4 % kTw) * 3 / kTw; c.banded && band < 2)
      pic[i + 3] = band == 0 ? 0 : 255;
  }
  SDL_Surface* sdlTarget = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* ourTarget = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGB888);
  std::vector<uint32_t> background(kSize * kSize);
  for (int i = 0; i < kSize * kSize; ++i) {
    background[static_cast<size_t>(i)] = rng() & 0xFFFFFFu;
    // Indexing straight through the surface relies on rows without padding: 64 pixels of four
    // bytes make a pitch of 256.
    static_cast<uint32_t*>(sdlTarget->pixels)[i] = background[static_cast<size_t>(i)];
    static_cast<uint32_t*>(ourTarget->pixels)[i] = background[static_cast<size_t>(i)];
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdlTarget);
  std::vector<uint8_t> argb(pic.size());
  SDL_ConvertPixels(kTw, kTh, SDL_PIXELFORMAT_RGBA32, pic.data(), kTw * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                    kTw * 4);
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTw, kTh);
  SDL_UpdateTexture(tex, nullptr, argb.data(), kTw * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);

  const float r = c.degrees * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
  // Corners and texture coordinates share one order around the quad: top left, top right, bottom
  // right, bottom left.
  const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, tc[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corner[i][0] * c.half, y = corner[i][1] * c.half * 0.8f;
    v[i].position = {c.cx + x * cs - y * sn, c.cy + x * sn + y * cs};
    v[i].color = c.colour;
    v[i].tex_coord = {tc[i][0], tc[i][1]};
  }
  // Both lists cut the quad along the diagonal from 0 to 2 and draw the same two triangles in the
  // same order; only the direction around each differs.
  const int forward[6] = {0, 1, 2, 2, 3, 0}, backward[6] = {0, 2, 1, 0, 3, 2};
  const int* idx = c.reversed ? backward : forward;
  ASSERT_EQ(SDL_RenderGeometry(renderer, tex, v, 4, idx, 6), 0) << SDL_GetError();
  SDL_RenderFlush(renderer);

  const int clip[4] = {0, 0, kSize, kSize};
  const uint8_t rgba[4] = {c.colour.r, c.colour.g, c.colour.b, c.colour.a};
  for (int t = 0; t < 6; t += 3) {
    engine::softblit::TrianglePoint uv[3], dst[3];
    for (int k = 0; k < 3; ++k) {
      const SDL_Vertex& p = v[idx[t + k]];
      // Corners are truncated to whole pixels and texels. In the first case corner 0 lands at
      // about (10.98, 16.50) and becomes (10, 16); a texture coordinate of 1 becomes 23, one past
      // the last column.
      dst[k] = {static_cast<int>(p.position.x), static_cast<int>(p.position.y)};
      uv[k] = {static_cast<int>(p.tex_coord.x * kTw), static_cast<int>(p.tex_coord.y * kTh)};
    }
    engine::softblit::BlendTriangle(pic.data(), kTw * 4, kTw, kTh, uv, dst, static_cast<uint8_t*>(ourTarget->pixels),
                                    ourTarget->pitch, clip, rgba);
  }
  int worst = 0;
  long changedBySdl = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize * 4; ++x) {
      if (x % 4 == 3) continue;
      const int a = static_cast<uint8_t*>(sdlTarget->pixels)[y * sdlTarget->pitch + x];
      const int b = static_cast<uint8_t*>(ourTarget->pixels)[y * ourTarget->pitch + x];
      worst = std::max(worst, std::abs(a - b));
    }
  // Two untouched targets would agree as well, so the pixels SDL changed are counted against the
  // saved background, leaving out the unused byte.
  for (int i = 0; i < kSize * kSize; ++i)
    changedBySdl += (static_cast<uint32_t*>(sdlTarget->pixels)[i] & 0xFFFFFFu) != background[static_cast<size_t>(i)];
  EXPECT_EQ(worst, 0);
  EXPECT_GT(changedBySdl, 300);  // the picture was drawn at all
  // The texture goes first because destroying a renderer also frees its textures.
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(sdlTarget);
  SDL_FreeSurface(ourTarget);
}

// The fourth case, centred at (4, 58) in a 64-pixel target, crosses the left and bottom edges and
// so needs clipping. The fifth multiplies colour and alpha, and the last one alone turns on the
// bands.
INSTANTIATE_TEST_SUITE_P(
    Turns, SoftTriangleTest,
    ::testing::Values(TriangleCase{"sway_left", -5, 32.3f, 30.7f, 20, {255, 255, 255, 255}, false},
                      TriangleCase{"sway_right", 5, 31.6f, 33.2f, 22, {255, 255, 255, 255}, false},
                      TriangleCase{"steep_other_winding", 37, 30, 30, 18, {255, 255, 255, 255}, true},
                      TriangleCase{"half_off_the_edge", 20, 4, 58, 25, {255, 255, 255, 255}, false},
                      TriangleCase{"tinted_and_faded", -12, 33, 29, 20, {200, 120, 255, 150}, true},
                      TriangleCase{"clear_solid_and_soft_bands", 4, 32, 31, 24, {255, 255, 255, 255}, false, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace

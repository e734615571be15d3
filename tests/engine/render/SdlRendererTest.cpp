#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

Rgba PixelOf(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b, a;
  const Uint32 v = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
  SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

class SdlRendererTest : public ::testing::Test {
protected:
  Runtime runtime;
  SdlRenderer renderer{40, 20};

  Rgba At(int x, int y) {
    SDL_Surface* s = renderer.ReadPixels();
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    Rgba c = PixelOf(s, x, y);
    SDL_FreeSurface(s);
    return c;
  }
  // An axis-aligned quad in screen pixels.
  void Quad(const Texture* tex, float x0, float y0, float x1, float y1, Color c) {
    const Vertex v[4] = {{{x0, y0}, c, {0, 0}}, {{x1, y0}, c, {1, 0}}, {{x1, y1}, c, {1, 1}}, {{x0, y1}, c, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawTriangles(tex, v, 4, idx, 6);
  }
};

TEST_F(SdlRendererTest, ClearsAndBlendsPlainColour) {
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  EXPECT_EQ(renderer.width(), 40);
  EXPECT_EQ(renderer.height(), 20);
  renderer.Clear({0, 0, 1, 1});
  EXPECT_EQ(At(5, 5), (Rgba{0, 0, 255, 255}));
  Quad(nullptr, 0, 0, 20, 20, {1, 0, 0, 0.5f});
  const Rgba blended = At(10, 10);
  EXPECT_NEAR(blended.r, 128, 2);
  EXPECT_EQ(blended.g, 0);
  EXPECT_NEAR(blended.b, 127, 2);
  EXPECT_EQ(At(30, 10), (Rgba{0, 0, 255, 255})) << "outside the quad";
}

TEST_F(SdlRendererTest, TexturesAreModulatedCachedAndReuploadedOnChange) {
  auto tex = Texture::Create(4, 4, Color::white());
  renderer.Clear(Color::black());
  Quad(tex.get(), 0, 0, 20, 20, {0, 1, 0, 1});  // white texture × green vertices
  EXPECT_EQ(At(10, 10), (Rgba{0, 255, 0, 255}));
  Quad(tex.get(), 20, 0, 40, 20, Color::white());
  EXPECT_EQ(renderer.cachedTextureCount(), 1u);
  EXPECT_EQ(At(30, 10), (Rgba{255, 255, 255, 255}));

  // Pixels edited in place show only after the version changes.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, {1, 0, 0, 1});
  Quad(tex.get(), 20, 0, 40, 20, Color::white());
  EXPECT_EQ(At(30, 10), (Rgba{255, 255, 255, 255}));
  tex->MarkChanged();
  Quad(tex.get(), 20, 0, 40, 20, Color::white());
  EXPECT_EQ(At(30, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(renderer.cachedTextureCount(), 1u);

  // Transparent texels leave what is underneath.
  auto clear = Texture::Create(2, 2, Color::clear());
  Quad(clear.get(), 0, 0, 40, 20, Color::white());
  EXPECT_EQ(At(30, 10), (Rgba{255, 0, 0, 255}));
}

TEST_F(SdlRendererTest, UnusedTexturesLeaveTheCache) {
  {
    auto tex = Texture::Create(2, 2, Color::white());
    Quad(tex.get(), 0, 0, 4, 4, Color::white());
  }
  EXPECT_EQ(renderer.cachedTextureCount(), 1u);
  for (uint64_t i = 0; i < SdlRenderer::kKeepUnused + SdlRenderer::kSweepEvery; ++i) renderer.Present();
  EXPECT_EQ(renderer.cachedTextureCount(), 0u);
}

TEST_F(SdlRendererTest, ClipLimitsDrawingAndAnEmptyClipDrawsNothing) {
  renderer.Clear(Color::black());
  renderer.SetClip(Rect{0, 0, 10.5f, 20});
  Quad(nullptr, 0, 0, 40, 20, Color::white());
  EXPECT_EQ(At(5, 5), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(At(10, 5), (Rgba{255, 255, 255, 255})) << "a partly covered pixel is inside";
  EXPECT_EQ(At(11, 5), (Rgba{0, 0, 0, 255}));

  renderer.SetClip(Rect{30, 5, 0, 10});
  Quad(nullptr, 0, 0, 40, 20, {0, 1, 0, 1});
  EXPECT_EQ(At(5, 5), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(At(30, 10), (Rgba{0, 0, 0, 255}));

  renderer.SetClip(Rect{100, 100, 10, 10});  // wholly off the target
  Quad(nullptr, 0, 0, 40, 20, {0, 1, 0, 1});
  EXPECT_EQ(At(30, 10), (Rgba{0, 0, 0, 255}));

  renderer.SetClip(std::nullopt);
  EXPECT_FALSE(renderer.clip().has_value());
  Quad(nullptr, 0, 0, 40, 20, {0, 1, 0, 1});
  EXPECT_EQ(At(30, 10), (Rgba{0, 255, 0, 255}));
}

TEST_F(SdlRendererTest, BadIndicesSkipOnlyTheirTriangles) {
  Log::SetEcho(false);
  renderer.Clear(Color::black());
  const Color w = Color::white();
  const Vertex v[4] = {{{0, 0}, w, {}}, {{20, 0}, w, {}}, {{20, 20}, w, {}}, {{0, 20}, w, {}}};
  const int idx[7] = {0, 1, 2, 0, 2, 9, 1};  // second triangle names vertex 9; the 7th index is a stray
  renderer.DrawTriangles(nullptr, v, 4, idx, 7);
  EXPECT_EQ(At(15, 3), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(At(3, 15), (Rgba{0, 0, 0, 255}));
  EXPECT_TRUE(Log::Contains("index out of range"));
  Log::SetEcho(true);
}

TEST_F(SdlRendererTest, ScreenshotIsAnOpaquePngOfTheTarget) {
  renderer.Clear({0.2f, 0.4f, 0.6f, 1});
  Quad(nullptr, 0, 0, 10, 10, {1, 1, 0, 1});
  renderer.Present();  // software targets keep their pixels after present
  const std::string path = (std::filesystem::temp_directory_path() / "rr_renderer_shot.png").string();
  std::string error;
  ASSERT_TRUE(renderer.SaveScreenshotPNG(path, &error)) << error;
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(rgba->w, 40);
  EXPECT_EQ(rgba->h, 20);
  EXPECT_EQ(PixelOf(rgba, 5, 5), (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(PixelOf(rgba, 30, 15), (Rgba{51, 102, 153, 255}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  std::remove(path.c_str());
  EXPECT_FALSE(renderer.SaveScreenshotPNG("/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(SdlRendererTest, ResizeKeepsWorking) {
  ASSERT_TRUE(renderer.ResizeOffscreen(64, 32));
  EXPECT_EQ(renderer.width(), 64);
  EXPECT_EQ(renderer.height(), 32);
  renderer.Clear(Color::white());
  EXPECT_EQ(At(63, 31), (Rgba{255, 255, 255, 255}));
}

}  // namespace
}  // namespace engine

#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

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
  renderer.SetShortcuts(false);  // SDL draws the rectangles, from uploads
  auto tex = Texture::Create(4, 4, Color::white());
  renderer.Clear(Color::black());
  Quad(tex.get(), 0, 0, 20, 20, {0, 1, 0, 1});  // white texture × green vertices
  EXPECT_EQ(At(10, 10), (Rgba{0, 255, 0, 255}));
  Quad(tex.get(), 20, 0, 40, 20, Color::white());
  EXPECT_EQ(renderer.cachedTextureCount(), 1u);
  EXPECT_EQ(At(30, 10), (Rgba{255, 255, 255, 255}));

  // Pixels edited behind the texture's back show only once its version changes.
  SDL_Surface* surf = tex->surface();
  SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 255, 0, 0, 255));
  Quad(tex.get(), 20, 0, 40, 20, Color::white());
  EXPECT_EQ(At(30, 10), (Rgba{255, 255, 255, 255}));
  tex->MarkChanged();
  Quad(tex.get(), 20, 0, 40, 20, Color::white());
  EXPECT_EQ(At(30, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(renderer.cachedTextureCount(), 1u);

  // New pixels of another size replace the upload.
  SDL_Surface* bigger = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(bigger, nullptr, SDL_MapRGBA(bigger->format, 0, 0, 255, 255));
  tex->Replace(bigger);
  Quad(tex.get(), 20, 0, 40, 20, Color::white());
  EXPECT_EQ(At(30, 10), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(renderer.cachedTextureCount(), 1u);

  // Transparent texels leave what is underneath.
  auto clear = Texture::Create(2, 2, Color::clear());
  Quad(clear.get(), 0, 0, 40, 20, Color::white());
  EXPECT_EQ(At(30, 10), (Rgba{0, 0, 255, 255}));
}

TEST_F(SdlRendererTest, PicturesAreDrawnFromTheTexturesOwnPixelsWithoutUploads) {
  auto tex = Texture::Create(4, 4, Color{1, 0, 0, 1});
  renderer.Clear(Color::black());
  Quad(tex.get(), 0, 0, 20, 20, Color::white());
  EXPECT_EQ(At(10, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(renderer.cachedTextureCount(), 0u);
  // With nothing uploaded there is nothing to go stale: an edit shows at once.
  SDL_Surface* surf = tex->surface();
  SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 0, 255, 0, 255));
  Quad(tex.get(), 20, 0, 24, 4, Color::white());  // unscaled
  EXPECT_EQ(At(22, 2), (Rgba{0, 255, 0, 255}));
  // A turned one too; plain colour lands over it in order.
  const Vertex v[4] = {{{30, 2}, Color::white(), {0, 0}},
                       {{38, 10}, Color::white(), {1, 0}},
                       {{30, 18}, Color::white(), {1, 1}},
                       {{22, 10}, Color::white(), {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  renderer.DrawTriangles(tex.get(), v, 4, idx, 6);
  EXPECT_EQ(renderer.cachedTextureCount(), 0u);
  EXPECT_EQ(At(30, 10), (Rgba{0, 255, 0, 255}));
  Quad(nullptr, 28, 8, 32, 12, Color{0, 0, 1, 1});
  EXPECT_EQ(At(30, 10), (Rgba{0, 0, 255, 255}));
  // The long way, SDL draws from an upload, in the same order.
  renderer.SetShortcuts(false);
  renderer.DrawTriangles(tex.get(), v, 4, idx, 6);
  EXPECT_EQ(renderer.cachedTextureCount(), 1u);
  EXPECT_EQ(At(30, 10), (Rgba{0, 255, 0, 255}));
  Quad(nullptr, 28, 8, 32, 12, Color{0, 0, 1, 1});
  EXPECT_EQ(At(30, 10), (Rgba{0, 0, 255, 255}));
}

TEST_F(SdlRendererTest, UnusedTexturesLeaveTheCache) {
  renderer.SetShortcuts(false);
  {
    auto tex = Texture::Create(2, 2, Color::white());
    Quad(tex.get(), 0, 0, 4, 4, Color::white());
  }
  EXPECT_EQ(renderer.cachedTextureCount(), 1u);
  for (uint64_t i = 0; i < SdlRenderer::kKeepUnused + SdlRenderer::kSweepEvery; ++i) renderer.Present();
  EXPECT_EQ(renderer.cachedTextureCount(), 0u);
}

// The benchmark's yardstick replays the listed rectangles with plain SDL calls: replayed so, they
// must draw the very frame the renderer drew (the part of a prepared copy, a sprite cut by the
// edge, an alpha-modulated one, a blended fill), or the yardstick measures another picture.
TEST_F(SdlRendererTest, RecordedRectanglesReplayedWithSdlDrawTheSameFrame) {
  std::vector<Renderer::DrawnRect> rects;
  renderer.RecordRects(&rects);
  renderer.Clear({0.1f, 0.2f, 0.3f, 1});
  auto bg = Texture::Create(20, 10, Color::white());
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) bg->SetPixel(x, y, {x / 19.f, y / 9.f, 0.5f, 1});
  auto sprite = Texture::Create(8, 8, Color::clear());
  for (int y = 1; y < 7; ++y)
    for (int x = 1; x < 7; ++x) sprite->SetPixel(x, y, {1, 0.5f, 0, (x == 1 || y == 1) ? 0.5f : 1.f});
  Quad(bg.get(), 0, 0, 40, 20, Color::white());  // stretched: drawn from its prepared copy
  Quad(sprite.get(), -3, 10, 5, 18, Color::white());
  Quad(sprite.get(), 10, 2, 18, 10, {1, 1, 1, 0.5f});
  Quad(nullptr, 5, 5, 25, 15, {0, 0, 1, 0.5f});
  renderer.RecordRects(nullptr);
  ASSERT_EQ(rects.size(), 5u);

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(sdl, nullptr);
  std::vector<SDL_Texture*> made;
  for (const Renderer::DrawnRect& r : rects) {
    const SDL_Rect to{r.dx, r.dy, r.w, r.h};
    if (!r.pixels) {
      SDL_SetRenderDrawBlendMode(
          sdl, r.kind == Renderer::DrawnRect::Kind::FillBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(sdl, r.color[0], r.color[1], r.color[2], r.color[3]);
      SDL_RenderFillRect(sdl, &to);
      continue;
    }
    // In the target's channel order, as the yardstick uploads them: SDL's blending rounds
    // differently from other orders.
    SDL_Texture* t =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.sourceWidth, r.sourceHeight);
    made.push_back(t);
    std::vector<Uint8> argb(static_cast<size_t>(r.sourceWidth) * r.sourceHeight * 4);
    SDL_ConvertPixels(r.sourceWidth, r.sourceHeight, SDL_PIXELFORMAT_RGBA32, r.pixels, r.pitch,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), r.sourceWidth * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), r.sourceWidth * 4);
    SDL_SetTextureBlendMode(t, r.kind == Renderer::DrawnRect::Kind::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(t, r.alpha);
    const SDL_Rect from{r.sx, r.sy, r.w, r.h};
    SDL_RenderCopy(sdl, t, &from, &to);
  }
  SDL_RenderFlush(sdl);
  SDL_Surface* drawn = renderer.ReadPixels();
  ASSERT_NE(drawn, nullptr);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      Rgba replayed = PixelOf(target, x, y), shown = PixelOf(drawn, x, y);
      replayed.a = shown.a = 255;
      ASSERT_EQ(replayed, shown) << "pixel " << x << "," << y;
    }
  SDL_FreeSurface(drawn);
  for (SDL_Texture* t : made) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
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

// Left half red, right half blue.
std::shared_ptr<Texture> TwoTone(int w, int h) {
  auto t = Texture::Create(w, h, {1, 0, 0, 1});
  SDL_Surface* s = t->surface();
  SDL_Rect right{w / 2, 0, w - w / 2, h};
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  t->MarkChanged();
  return t;
}

TEST_F(SdlRendererTest, RectanglesKeepTheirTextureMapping) {
  auto tex = TwoTone(8, 8);
  const Color w = Color::white();
  auto quad = [&](float x0, float x1, float u0, float u1) {
    const Vertex v[4] = {{{x0, 0}, w, {u0, 0}}, {{x1, 0}, w, {u1, 0}}, {{x1, 20}, w, {u1, 1}}, {{x0, 20}, w, {u0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawTriangles(tex.get(), v, 4, idx, 6);
  };
  renderer.Clear(Color::black());
  quad(0, 20, 1, 0);  // mirrored
  EXPECT_EQ(At(3, 10), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(At(17, 10), (Rgba{255, 0, 0, 255}));
  quad(20, 40, 0, 0.5f);  // the left half of the texture only
  EXPECT_EQ(At(22, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(At(38, 10), (Rgba{255, 0, 0, 255}));
}

TEST_F(SdlRendererTest, StretchedPicturesAreStretchedOnceAndDrawnRight) {
  auto tex = TwoTone(10, 10);
  renderer.Clear(Color::black());
  for (int frame = 0; frame < 3; ++frame) {
    Quad(tex.get(), 0, 0, 40, 20, Color::white());
    renderer.Present();
  }
  EXPECT_EQ(renderer.prescaledCount(), 1u);
  EXPECT_EQ(At(5, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(At(35, 10), (Rgba{0, 0, 255, 255}));
  // Tinted and half transparent over white: the tint still applies to the stretched copy.
  renderer.Clear(Color::white());
  Quad(tex.get(), 0, 0, 40, 20, {0, 1, 1, 0.5f});
  const Rgba left = At(5, 10);
  EXPECT_NEAR(left.r, 128, 2);
  EXPECT_NEAR(left.g, 128, 2);
  EXPECT_NEAR(left.b, 128, 2);
  // A new version of the texture is stretched anew.
  tex->MarkChanged();
  Quad(tex.get(), 0, 0, 40, 20, Color::white());
  EXPECT_EQ(renderer.prescaledCount(), 3u);  // the tinted copy is one of its own
  // Frames that draw nothing (a still scene) do not age the copies; frames that draw other
  // things do.
  for (uint64_t i = 0; i < 2 * (SdlRenderer::kKeepUnused + SdlRenderer::kSweepEvery); ++i) renderer.Present();
  EXPECT_EQ(renderer.prescaledCount(), 3u);
  for (uint64_t i = 0; i < SdlRenderer::kKeepUnused + SdlRenderer::kSweepEvery; ++i) {
    renderer.Clear(Color::black());
    renderer.Present();
  }
  EXPECT_EQ(renderer.prescaledCount(), 0u);
}

// Preparing makes the stretched copy a picture will be drawn from, and nothing else: no pixel
// changes, a picture at its own size or off the target needs none, and drawing it later finds it.
TEST_F(SdlRendererTest, PreparingMakesTheStretchedCopyWithoutDrawing) {
  auto tex = TwoTone(10, 10);
  renderer.Clear(Color::black());
  auto prepare = [&](float x0, float y0, float x1, float y1) {
    const Color c = Color::white();
    const Vertex v[4] = {{{x0, y0}, c, {0, 0}}, {{x1, y0}, c, {1, 0}}, {{x1, y1}, c, {1, 1}}, {{x0, y1}, c, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    renderer.PrepareTriangles(tex.get(), v, 4, idx, 6);
  };
  prepare(0, 0, 10, 10);   // its own size
  prepare(50, 0, 90, 20);  // off the target
  EXPECT_EQ(renderer.prescaledCount(), 0u);
  prepare(0, 0, 40, 20);
  EXPECT_EQ(renderer.prescaledCount(), 1u);
  EXPECT_EQ(At(5, 10), (Rgba{0, 0, 0, 255}));
  Quad(tex.get(), 0, 0, 40, 20, Color::white());
  EXPECT_EQ(renderer.prescaledCount(), 1u);
  EXPECT_EQ(At(5, 10), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(At(35, 10), (Rgba{0, 0, 255, 255}));
}

// A large copy made ahead is stretched on a worker: drawing it waits for that copy rather than
// making another, and shows the same pixels as one made on the spot, tinted or mirrored alike.
// A picture never edited in place (one read from a file) is stretched from its own pixels, held
// while the worker reads them: the texture may be replaced or go meanwhile.
std::shared_ptr<Texture> TwoTonePicture(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_Rect right{w / 2, 0, w - w / 2, h};
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  return std::make_shared<Texture>(s, "picture");
}

TEST_F(SdlRendererTest, LargeCopiesMadeAheadOnAWorkerDrawTheSame) {
  auto edited = TwoTone(10, 10);
  auto picture = TwoTonePicture(10, 10);
  ASSERT_TRUE(edited->editedInPlace());
  ASSERT_FALSE(picture->editedInPlace());
  struct Case {
    const char* what;
    Color color;
    float u0, u1;
    const Texture* tex;
  };
  const Case cases[] = {{"plain", Color::white(), 0, 1, edited.get()},
                        {"tinted", {0.5f, 1, 1, 1}, 0, 1, edited.get()},
                        {"mirrored", Color::white(), 1, 0, edited.get()},
                        {"a picture", Color::white(), 0, 1, picture.get()},
                        {"a picture, tinted", {0.5f, 1, 1, 1}, 0, 1, picture.get()}};
  constexpr int kW = 800, kH = 600;  // well over SdlRenderer::kStretchOnWorker
  static_assert(static_cast<size_t>(kW) * kH * 4 >= SdlRenderer::kStretchOnWorker);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vertex v[4] = {{{0, 0}, c.color, {c.u0, 0}},
                         {{kW, 0}, c.color, {c.u1, 0}},
                         {{kW, kH}, c.color, {c.u1, 1}},
                         {{0, kH}, c.color, {c.u0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SdlRenderer ahead(kW, kH), onTheSpot(kW, kH);
    EXPECT_EQ(ahead.PrepareTriangles(c.tex, v, 4, idx, 6), 1);
    for (SdlRenderer* r : {&ahead, &onTheSpot}) {
      r->Clear(Color::black());
      r->DrawTriangles(c.tex, v, 4, idx, 6);
      EXPECT_EQ(r->prescaledCount(), 1u);
    }
    SDL_Surface* a = ahead.ReadPixels();
    SDL_Surface* b = onTheSpot.ReadPixels();
    ASSERT_TRUE(a && b);
    long differ = 0;
    for (int y = 0; y < kH; y += 7)
      for (int x = 0; x < kW; x += 7) differ += !(PixelOf(a, x, y) == PixelOf(b, x, y));
    EXPECT_EQ(differ, 0);
    EXPECT_NE(PixelOf(a, 10, 300), PixelOf(a, kW - 10, 300)) << "the two halves show";
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
  }
  // Going away while a copy is still being made waits for it instead of freeing under it; so
  // does a picture whose pixels the worker reads, replaced or gone while it does.
  const Color w = Color::white();
  const Vertex v[4] = {{{0, 0}, w, {0, 0}}, {{kW, 0}, w, {1, 0}}, {{kW, kH}, w, {1, 1}}, {{0, kH}, w, {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 3; ++i) {
    SdlRenderer gone(kW, kH);
    EXPECT_EQ(gone.PrepareTriangles(edited.get(), v, 4, idx, 6), 1);
  }
  for (const bool replaced : {true, false}) {
    SCOPED_TRACE(replaced ? "a picture replaced" : "a picture gone");
    SdlRenderer r(kW, kH);
    auto shown = TwoTonePicture(10, 10);
    EXPECT_EQ(r.PrepareTriangles(shown.get(), v, 4, idx, 6), 1);
    if (replaced) shown->Replace(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    else shown.reset();
    r.Present();  // gives back the copies of a texture gone
  }
}

// A stretched picture laid out at another place (a scene prepared ahead, then shown panned) may
// reach a width a rounding error short of the same whole pixels: it is the same copy.
TEST_F(SdlRendererTest, ASizeARoundingErrorShortOfAPixelFindsTheSameCopy) {
  auto tex = TwoTone(10, 10);
  const Color w = Color::white();
  auto quad = [&](float x0, float x1, bool prepare) {
    const Vertex v[4] = {{{x0, 0}, w, {0, 0}}, {{x1, 0}, w, {1, 0}}, {{x1, 20}, w, {1, 1}}, {{x0, 20}, w, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (prepare) renderer.PrepareTriangles(tex.get(), v, 4, idx, 6);
    else renderer.DrawTriangles(tex.get(), v, 4, idx, 6);
  };
  quad(0.0025f, 29.9975f, true);  // 29.995 wide
  ASSERT_EQ(renderer.prescaledCount(), 1u);
  renderer.Clear(Color::black());
  quad(5, 35, false);  // 30 wide
  EXPECT_EQ(renderer.prescaledCount(), 1u);
  EXPECT_EQ(At(34, 10), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(At(35, 10), (Rgba{0, 0, 0, 255}));
}

TEST_F(SdlRendererTest, AnythingButARectangleIsRasterised) {
  renderer.Clear(Color::black());
  const Color g{0, 1, 0, 1};
  // A diamond: two triangles that do not make an axis-aligned box.
  const Vertex v[4] = {{{20, 0}, g, {}}, {{30, 10}, g, {}}, {{20, 20}, g, {}}, {{10, 10}, g, {}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  renderer.DrawTriangles(nullptr, v, 4, idx, 6);
  EXPECT_EQ(At(20, 10), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(At(11, 1), (Rgba{0, 0, 0, 255}));
  // Four corners but overlapping triangles (no shared diagonal) leave a corner bare, as drawn.
  renderer.Clear(Color::black());
  const Vertex r[4] = {{{0, 0}, g, {}}, {{20, 0}, g, {}}, {{20, 20}, g, {}}, {{0, 20}, g, {}}};
  const int overlap[6] = {0, 1, 2, 1, 3, 0};  // they share the top edge, not a diagonal
  renderer.DrawTriangles(nullptr, r, 4, overlap, 6);
  EXPECT_EQ(At(15, 5), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(At(3, 15), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(At(15, 18), (Rgba{0, 0, 0, 255}));
}

TEST_F(SdlRendererTest, PicturesOutsideTheClipCostNothing) {
  auto tex = TwoTone(10, 10);
  renderer.Clear(Color::black());
  renderer.SetClip(Rect{0, 0, 10, 10});
  Quad(tex.get(), 20, 0, 40, 20, Color::white());
  EXPECT_EQ(renderer.prescaledCount(), 0u);
  renderer.SetClip(std::nullopt);
  EXPECT_EQ(At(30, 10), (Rgba{0, 0, 0, 255}));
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

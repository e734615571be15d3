// The canvas renderer leaves out what would not show and the renderer takes cheaper paths for the
// same pixels: each case is drawn the long way (shortcuts off) and the short way, and compared.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/SdlRenderer.h"
#include "engine/ui/CanvasRenderer.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

// A w × h picture, opaque except for transparent corners of `corner` pixels and, with `rim`, a
// half-transparent one-pixel rim (a panel's soft edge).
std::shared_ptr<Sprite> Panel(int w, int h, int corner, bool rim, Color fill) {
  auto tex = Texture::Create(w, h, fill);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inCorner = (x < corner || x >= w - corner) && (y < corner || y >= h - corner);
      const bool onRim = rim && (x == 0 || y == 0 || x == w - 1 || y == h - 1);
      if (inCorner) tex->SetPixel(x, y, Color::clear());
      else if (onRim) tex->SetPixel(x, y, Color{fill.r, fill.g, fill.b, 0.5f});
    }
  auto s = std::make_shared<Sprite>();
  s->texture = tex;
  s->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  return s;
}

class DrawShortcutsTest : public UiFixture {
protected:
  DrawShortcutsTest() : UiFixture(320, 200) {}
  void SetUp() override {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->referenceResolution = {320, 200};
    canvas->GetComponent<CanvasScaler>()->Refresh();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  // Largest difference of a colour channel between the long and the short way.
  int Difference() {
    const Color back{0.2f, 0.3f, 0.4f, 1};
    target.SetShortcuts(false);
    CanvasRenderer::Draw(target, rt, back);
    SDL_Surface* reference = target.ReadPixels();
    target.SetShortcuts(true);
    CanvasRenderer::Draw(target, rt, back);
    SDL_Surface* fast = target.ReadPixels();
    int worst = 255;
    if (reference && fast) {
      worst = 0;
      for (int y = 0; y < reference->h; ++y)
        for (int x = 0; x < reference->w * 4; ++x) {
          const int a = static_cast<Uint8*>(reference->pixels)[y * reference->pitch + x];
          const int b = static_cast<Uint8*>(fast->pixels)[y * fast->pitch + x];
          worst = std::max(worst, std::abs(a - b));
        }
    }
    SDL_FreeSurface(reference);
    SDL_FreeSurface(fast);
    return worst;
  }

  SceneObject* canvas = nullptr;
  SdlRenderer target{320, 200};
};

TEST_F(DrawShortcutsTest, AnOpaqueBackgroundHidesWhatLiesUnderItAndTheClear) {
  MakeImage(canvas, "under", {0, 0}, {50, 50}, Color{1, 0, 0, 1});
  Image* back = MakeImage(canvas, "back", {0, 0}, {320, 200});
  back->sprite = Panel(64, 40, 0, false, Color{0.1f, 0.6f, 0.2f, 1});  // stretched fivefold
  MakeImage(canvas, "over", {10, 0}, {30, 30}, Color{0, 0, 1, 0.5f});
  EXPECT_EQ(Difference(), 0);
  EXPECT_FALSE(CanvasRenderer::Get().clearedLast());
  EXPECT_EQ(CanvasRenderer::Get().graphicsHidden(), 1);
  EXPECT_EQ(CanvasRenderer::Get().graphicsDrawn(), 2);
}

TEST_F(DrawShortcutsTest, APanelHidesOnlyWhatLiesWhollyInsideItsSolidPart) {
  struct Case {
    const char* what;
    Vector2 pos, size;
    bool hidden;
  };
  const Case cases[] = {
      {"in the middle", {0, 0}, {60, 40}, true},
      {"over a transparent corner", {-95, 55}, {20, 20}, false},
      {"across the soft rim", {0, 70}, {40, 20}, false},
      {"mostly outside", {150, 0}, {80, 40}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (canvas->childCount() > 0) DestroyImmediate(canvas->children().front().get());
    MakeImage(canvas, "under", c.pos, c.size, Color{1, 0.5f, 0, 1});
    // 200 × 150 canvas units from a 100 × 75 picture with rounded corners and a soft rim.
    MakeImage(canvas, "panel", {0, 0}, {200, 150})->sprite = Panel(100, 75, 12, true, Color{0.9f, 0.9f, 0.7f, 1});
    EXPECT_EQ(Difference(), 0);
    EXPECT_TRUE(CanvasRenderer::Get().clearedLast());
    EXPECT_EQ(CanvasRenderer::Get().graphicsHidden(), c.hidden ? 1 : 0);
  }
}

TEST_F(DrawShortcutsTest, OffScreenAndTransparentPicturesAreLeftOutAndTintsLookTheSame) {
  MakeImage(canvas, "off", {400, 0}, {40, 40}, Color{1, 0, 0, 1});
  MakeImage(canvas, "placeholder", {0, 0}, {150, 150})->sprite = Panel(8, 8, 4, false, Color::clear());
  for (int i = 0; i < 4; ++i) {
    Image* tile =
        MakeImage(canvas, "tile", {-120.f + 70 * i, 40}, {60, 60}, Color{0.45f, 0.45f, 0.45f, i == 3 ? 0.6f : 1});
    tile->sprite = Panel(60, 60, 8, true, Color{1, 0.8f, 0.3f, 1});
  }
  // Tints are applied to a cached copy, rounded as the renderer's modulation is, then blended on
  // the renderer's plain path: a step of one or two where blending rounds differently.
  EXPECT_LE(Difference(), 2);
  EXPECT_EQ(CanvasRenderer::Get().graphicsHidden(), 1);
  EXPECT_LE(target.counters().pixels, 4u * 60 * 60);  // the placeholder drew nothing
}

TEST_F(DrawShortcutsTest, AStretchedPictureKeepsItsTint) {
  // Stretched twofold, with transparent corners (so it is blended), at full alpha.
  Image* tile = MakeImage(canvas, "tile", {0, 0}, {60, 60}, Color{0.5f, 0.5f, 0.5f, 1});
  tile->sprite = Panel(30, 30, 5, false, Color{1, 0.8f, 0.4f, 1});
  CanvasRenderer::Draw(target, rt, Color::black());
  SDL_Surface* s = target.ReadPixels();
  ASSERT_TRUE(s);
  const Uint8* p = static_cast<Uint8*>(s->pixels) + 100 * s->pitch + 160 * 4;  // the middle
  EXPECT_NEAR(p[0], 128, 2);
  EXPECT_NEAR(p[1], 102, 2);
  EXPECT_NEAR(p[2], 51, 2);
  SDL_FreeSurface(s);
}

}  // namespace

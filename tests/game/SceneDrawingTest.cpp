// Every scene of the game looks the same drawn the short way (what lies under opaque pictures
// left out, no clear under a full-screen one, pre-tinted copies) as drawn the long way.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include <string>

#include "engine/ui/Camera.h"
#include "engine/ui/CanvasRenderer.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

struct Comparison {
  int worst = 0;     // largest channel difference
  long changed = 0;  // pixels that differ at all
};

Comparison CompareWays(shelltest::World& w) {
  engine::SdlRenderer& r = w.backend.sdlRenderer();
  const engine::Color back = engine::Camera::main() ? engine::Camera::main()->backgroundColor : engine::Color::black();
  r.SetShortcuts(false);
  engine::CanvasRenderer::Draw(r, w.runtime, back);
  SDL_Surface* reference = r.ReadPixels();
  r.SetShortcuts(true);
  engine::CanvasRenderer::Draw(r, w.runtime, back);
  SDL_Surface* fast = r.ReadPixels();
  Comparison c;
  if (const char* dir = std::getenv("RR_DRAW_DUMP"); dir && reference && fast) {
    IMG_SavePNG(reference, (std::string(dir) + "/reference.png").c_str());
    IMG_SavePNG(fast, (std::string(dir) + "/fast.png").c_str());
  }
  if (!reference || !fast) c.worst = 255;
  for (int y = 0; reference && fast && y < reference->h; ++y)
    for (int x = 0; x < reference->w; ++x) {
      const Uint8* a = static_cast<Uint8*>(reference->pixels) + y * reference->pitch + x * 4;
      const Uint8* b = static_cast<Uint8*>(fast->pixels) + y * fast->pitch + x * 4;
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(a[k] - b[k]));
      c.worst = std::max(c.worst, d);
      c.changed += d > 0;
    }
  SDL_FreeSurface(reference);
  SDL_FreeSurface(fast);
  return c;
}

// Blending a pre-tinted copy rounds a step differently from the renderer's modulation; nothing
// else may differ.
void ExpectSame(shelltest::World& w) {
  const Comparison c = CompareWays(w);
  EXPECT_LE(c.worst, 3);
  EXPECT_LT(c.changed, 1136L * 640 / 20);
}

TEST(SceneDrawing, TitleAndGrid) {
  shelltest::World w;
  ASSERT_EQ(w.Run("frames 2\nexpect frame MainFrame"), "");
  {
    SCOPED_TRACE("title");
    ExpectSame(w);
  }
  ASSERT_EQ(w.Run("tap startBtn\nframes 1\ntap btnClose\nframes 30"), "");
  {
    SCOPED_TRACE("grid");
    ExpectSame(w);
    EXPECT_GT(engine::CanvasRenderer::Get().graphicsHidden(), 0);  // the title under the panel
  }
  ASSERT_EQ(w.Run("tap 1\nframes 1"), "");
  SCOPED_TRACE("grid, a tile selected");
  ExpectSame(w);
}

// Frames that would draw what the screen shows are not drawn; whatever moves is drawn every frame.
TEST(SceneDrawing, StillScreensAreNotDrawnAgainAndMovingOnesAre) {
  auto shownDuring = [](shelltest::World& w, const std::string& script) {
    const uint64_t before = w.backend.sdlRenderer().framesShown();
    EXPECT_EQ(w.Run(script), "") << script;
    return w.backend.sdlRenderer().framesShown() - before;
  };
  constexpr uint64_t kFiveSeconds = 300, kAtMost = kFiveSeconds / 20;
  {
    SCOPED_TRACE("title");
    shelltest::World w;
    ASSERT_EQ(w.Run("frames 2\nwait 2\nexpect frame MainFrame"), "");
    EXPECT_LE(shownDuring(w, "wait 5"), kAtMost);
  }
  SCOPED_TRACE("level 5");
  leveltest::LevelWorld lw(5);
  shelltest::World& w = *lw.world;
  // Past the opening and the banner's arrival.
  lw.Run("wait 6");
  EXPECT_LE(shownDuring(w, "wait 5"), kAtMost);
  // A tap that opens a panel; then the pig's meal, a clip, is drawn frame by frame.
  EXPECT_GE(shownDuring(w, "tap d_pg\nexpect active trueBtn"), 1u);
  lw.Run("frames 30\ntap trueBtn\nframes 30\ndrag goods:d_pg sw_zhu\nexpect active sw_zhuAnim");
  EXPECT_EQ(shownDuring(w, "frames 20\nexpect active sw_zhuAnim"), 20u);
}

class LevelDrawing : public ::testing::TestWithParam<int> {};

TEST_P(LevelDrawing, LooksTheSame) {
  leveltest::LevelWorld lw(GetParam());
  if (leveltest::LevelWorld::NodeShown("GuideNode")) lw.Run("tap btnClose\nframes 1\n");
  lw.Run("frames 60");
  ExpectSame(*lw.world);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDrawing, ::testing::Range(1, 31));

}  // namespace

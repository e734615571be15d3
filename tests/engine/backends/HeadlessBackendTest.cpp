#include "engine/backends/headless/HeadlessBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "engine/host/AppScene.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/StopSignals.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenOutput.h"

namespace engine {
namespace {

TEST(HeadlessBackend, VirtualClockAdvancesExactlyOneSixtiethPerFrame) {
  Runtime rt;
  HeadlessBackend b(rt);
  ASSERT_TRUE(b.ok()) << b.error();
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(b.StepFrame());
  EXPECT_EQ(Time::frameCount(), 600);
  // 600 frames of 1/60 s add up to 10 s, however long the test really takes.
  EXPECT_NEAR(rt.clock().realtimeSinceStartup, 10.0, 1e-9);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 60.f);
  rt.quitRequested = true;
  EXPECT_FALSE(b.StepFrame());
}

// SDL turned the signals into a quit event that a headless run never read, so nothing but SIGKILL
// stopped one. The frame in progress ends, and the run loop stops after it.
TEST(HeadlessBackend, StopsAfterTheFrameWhenAskedBySigtermSigintOrSighup) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    engine::Runtime rt;
    engine::StopSignals::Install();
    engine::HeadlessBackend b(rt);
    ASSERT_TRUE(b.StepFrame());
    std::raise(sig);
    EXPECT_FALSE(b.StepFrame());
    EXPECT_EQ(engine::StopSignals::Received(), sig);
    EXPECT_EQ(engine::StopSignals::ExitStatus(), 128 + sig);
    engine::StopSignals::testing::Reset();
  }
}

// Before the program has anything to save it may be blocked in a call that never returns (a FIFO
// script no one writes to): the handler itself ends it, saying so, until the run defers signals.
TEST(StopSignalsDeathTest, EndAtOnceWithTheLineUntilDeferred) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          engine::StopSignals::Install("prog");
          std::raise(sig);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(128 + sig), "^prog: stopped by signal " + std::to_string(sig) + "\n$");
    EXPECT_EXIT(
        {
          engine::StopSignals::Install("prog");
          engine::StopSignals::Defer();
          std::raise(sig);
          std::_Exit(engine::StopSignals::ExitStatus() == 128 + sig ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST(HeadlessBackend, SizeIsPublishedAndFollowsResizes) {
  Runtime rt;
  HeadlessBackend b(rt, 800, 480);
  EXPECT_EQ(Application::screenWidth(), 800);
  EXPECT_EQ(Application::screenHeight(), 480);
  ASSERT_TRUE(b.Resize(640, 960));
  EXPECT_EQ(b.screenWidth(), 640);
  EXPECT_EQ(Application::screenHeight(), 960);
}

TEST(HeadlessBackend, PicksTheDummyVideoDriverOnlyWhenNoneIsChosen) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = before ? before : "";
  // Cleared first so that the outcome does not depend on the environment the tests were started
  // in. The old value was copied above, as the pointer from getenv may not survive the change.
  unsetenv("SDL_VIDEODRIVER");
  {
    Runtime rt;
    HeadlessBackend b(rt);
    ASSERT_NE(std::getenv("SDL_VIDEODRIVER"), nullptr);
    EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  {
    Runtime rt;
    HeadlessBackend b(rt);
    EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  }
  if (before) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

TEST(HeadlessBackend, DrawsTheCanvasOffScreen) {
  Runtime rt;
  HeadlessBackend b(rt, 200, 100);
  SceneObject* canvas = CreateStage(rt);
  SceneObject* half = canvas->CreateChild("LeftHalf");
  RectTransform* r = half->rectTransform();
  // Anchors from 0 to 0.5 with no extra size cover the left half: 100 of the 200 pixels. The
  // samples at x = 50 and x = 150 therefore fall well inside and well outside the red image.
  r->anchorMin = {0, 0};
  r->anchorMax = {0.5f, 1};
  r->sizeDelta = {0, 0};
  half->AddComponent<Image>()->color = {1, 0, 0, 1};
  ASSERT_TRUE(b.StepFrame());
  SDL_Surface* s = b.sdlRenderer().ReadPixels();
  ASSERT_NE(s, nullptr);
  // Reads one pixel as 0xRRGGBB and drops alpha. Rows are `pitch` bytes apart, which may be more
  // than the width needs, and the step of 4 assumes 32-bit pixels.
  auto rgb = [&](int x, int y) {
    Uint8 cr, cg, cb, ca;
    SDL_GetRGBA(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4), s->format, &cr, &cg,
                &cb, &ca);
    return (cr << 16) | (cg << 8) | cb;
  };
  EXPECT_EQ(rgb(50, 50), 0xff0000);
  EXPECT_EQ(rgb(150, 50), 0x000000);
  // The surface from ReadPixels() is the caller's to free.
  SDL_FreeSurface(s);
}

// A frame that would draw what the screen already shows is not drawn, and any change is drawn in
// the frame that makes it; the screen keeps the picture on show meanwhile, for screenshots.
TEST(HeadlessBackend, DrawsAFrameOnlyWhenWhatItShowsChanged) {
  Runtime rt;
  HeadlessBackend b(rt, 200, 100);
  SceneObject* canvas = CreateStage(rt);
  SceneObject* box = canvas->CreateChild("Box");
  RectTransform* r = box->rectTransform();
  r->anchorMin = {0.2f, 0.3f};
  r->anchorMax = {0.3f, 0.7f};
  r->sizeDelta = {0, 0};
  Image* image = box->AddComponent<Image>();
  image->color = {1, 0, 0, 1};
  const SdlRenderer& out = b.sdlRenderer();
  auto shownAfterStep = [&] {
    const uint64_t before = out.framesShown();
    EXPECT_TRUE(b.StepFrame());
    return out.framesShown() - before;
  };
  auto rgbAt = [&](int x, int y) {
    SDL_Surface* s = out.ReadPixels();
    if (!s) return -1;
    Uint8 cr, cg, cb, ca;
    SDL_GetRGBA(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4), s->format, &cr, &cg,
                &cb, &ca);
    SDL_FreeSurface(s);
    return (cr << 16) | (cg << 8) | cb;
  };
  EXPECT_EQ(shownAfterStep(), 1u);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(shownAfterStep(), 0u) << "still frame " << i;
  EXPECT_EQ(out.counters().pixels, 0u);
  EXPECT_EQ(rgbAt(50, 50), 0xff0000);  // what the screen shows is still there to be read

  struct Change {
    const char* what;
    std::function<void()> make;
    int x, y, rgb;  // a pixel that shows it (rgb -1: none checked)
  };
  const Change changes[] = {
      {"a colour",
       [&] {
         image->color = {0, 1, 0, 1};
       },
       50, 50, 0x00ff00},
      {"a move",
       [&] {
         r->anchorMin = {0.5f, 0.3f};
         r->anchorMax = {0.6f, 0.7f};
       },
       110, 50, 0x00ff00},
      {"switched off", [&] { box->SetActive(false); }, 110, 50, 0x000000},
      {"switched on", [&] { box->SetActive(true); }, 110, 50, 0x00ff00},
      {"the screen marked changed", [] { ScreenOutput::MarkChanged(); }, 110, 50, 0x00ff00},
      // Drawn around the canvas, over it: the ring's own changes are changes of the screen.
      {"the focus ring shown", [&] { FocusNavigator::Get().FocusOn(box); }, 0, 0, -1},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_EQ(shownAfterStep(), 1u);
    if (c.rgb >= 0) {
      EXPECT_EQ(rgbAt(c.x, c.y), c.rgb);
    }
    EXPECT_EQ(shownAfterStep(), 0u);
  }
  ASSERT_TRUE(b.Resize(300, 100));
  EXPECT_EQ(shownAfterStep(), 1u);
  EXPECT_EQ(shownAfterStep(), 0u);
}

}  // namespace
}  // namespace engine

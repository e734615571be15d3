#include "engine/backends/headless/HeadlessBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "engine/host/AppScene.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/StopSignals.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

TEST(HeadlessBackend, VirtualClockAdvancesExactlyOneSixtiethPerFrame) {
  Runtime rt;
  HeadlessBackend b(rt);
  ASSERT_TRUE(b.ok()) << b.error();
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(b.StepFrame());
  EXPECT_EQ(Time::frameCount(), 600);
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
  r->anchorMin = {0, 0};
  r->anchorMax = {0.5f, 1};
  r->sizeDelta = {0, 0};
  half->AddComponent<Image>()->color = {1, 0, 0, 1};
  ASSERT_TRUE(b.StepFrame());
  SDL_Surface* s = b.sdlRenderer().ReadPixels();
  ASSERT_NE(s, nullptr);
  auto rgb = [&](int x, int y) {
    Uint8 cr, cg, cb, ca;
    SDL_GetRGBA(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4), s->format, &cr, &cg,
                &cb, &ca);
    return (cr << 16) | (cg << 8) | cb;
  };
  EXPECT_EQ(rgb(50, 50), 0xff0000);
  EXPECT_EQ(rgb(150, 50), 0x000000);
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace engine

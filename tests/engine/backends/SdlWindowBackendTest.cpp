/*
 * Feeds the window backend hand-made SDL events and checks what a frame then delivers: pointer
 * events, key states, window size, the end of the loop and the drawn picture. Input events go
 * straight into HandleEvent and collect until the next StepFrame hands them to the input state;
 * resizing and closing go through SDL's own queue instead. Two tests without the fixture check how
 * a GPU is told from a CPU rasteriser, by driver description and by device files.
 */
#include "engine/backends/sdl/SdlWindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/host/AppScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// The window backend under SDL's dummy video driver (the tests' environment): a real SDL window
// without a display, fed hand-made SDL events.
class SdlWindowBackendTest : public ::testing::Test {
protected:
  // Outlives the backend, which SetUp builds on it: members are destroyed in reverse order.
  Runtime runtime;
  std::unique_ptr<SdlWindowBackend> backend;

  void SetUp() override {
    Log::SetEcho(false);
    SdlWindowBackend::Options o;
    o.width = 400;
    o.height = 300;
    backend = std::make_unique<SdlWindowBackend>(runtime, o);
    // Skipping leaves SetUp at once and the test body is not run, so the tests may use `backend`
    // without checking ok() again.
    if (!backend->ok()) GTEST_SKIP() << "no window here: " << backend->error();
    Application::setTargetFrameRate(-1);  // unpaced: the tests never wait on the clock
  }

  // SDL_Event is a union, so motion and button events are filled through their own member. The
  // default `which` stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks one that SDL derived
  // from a touch.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // x and y are fractions of the window, 0 to 1, not pixels. The default touch id merely has to
  // differ from SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  // Runs one frame and returns the input state's own list, which the next frame refills; look at
  // the result before stepping again.
  const std::vector<PointerInput>& Frame() {
    EXPECT_TRUE(backend->StepFrame());
    return InputState::Get().framePointers();
  }
};

TEST_F(SdlWindowBackendTest, OpensTheTitledWindowAndPublishesItsSize) {
  EXPECT_STREQ(SDL_GetWindowTitle(backend->window()), "Remote Riddles");
  EXPECT_TRUE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(Application::screenWidth(), 400);
  EXPECT_EQ(Application::screenHeight(), 300);

  SDL_SetWindowSize(backend->window(), 500, 360);
  ASSERT_TRUE(backend->StepFrame());  // the resize arrives as an event
  EXPECT_EQ(backend->screenWidth(), 500);
  EXPECT_EQ(Application::screenWidth(), 500);
  EXPECT_EQ(Application::screenHeight(), 360);
}

// Seven events become four. Moves in a row collapse to the last position, but not across a button
// event: (5, 5) and (10, 10) merge before the press, (20, 15) and (30, 25) after it.
TEST_F(SdlWindowBackendTest, MouseBecomesPointerZeroWithMovesCoalesced) {
  backend->HandleEvent(Mouse(SDL_MOUSEMOTION, 5, 5));
  backend->HandleEvent(Mouse(SDL_MOUSEMOTION, 10, 10));
  backend->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  backend->HandleEvent(Mouse(SDL_MOUSEMOTION, 20, 15));
  backend->HandleEvent(Mouse(SDL_MOUSEMOTION, 30, 25));
  backend->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 30, 25));
  backend->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 30, 25));  // a second release (pressed elsewhere) is dropped
  const auto& ps = Frame();
  ASSERT_EQ(ps.size(), 4u);
  EXPECT_EQ(ps[0].type, PointerInput::Type::Move);
  EXPECT_EQ(ps[0].screen, (Vector2{10, 10}));
  EXPECT_EQ(ps[1].type, PointerInput::Type::Down);
  EXPECT_EQ(ps[2].type, PointerInput::Type::Move);
  EXPECT_EQ(ps[2].screen, (Vector2{30, 25}));
  EXPECT_EQ(ps[3].type, PointerInput::Type::Up);
  for (const PointerInput& p : ps) EXPECT_EQ(p.id, 0);
  EXPECT_TRUE(Frame().empty()) << "events belong to one frame";
}

TEST_F(SdlWindowBackendTest, EveryContactArrivesOnce) {
  // SDL's mouse made from a touch, and its touch made from the mouse, are echoes.
  backend->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  // A real touch also arrives as a finger event and a real click as a mouse event, so accepting
  // these copies would deliver the same contact twice.
  backend->HandleEvent(Mouse(SDL_MOUSEMOTION, 12, 10, SDL_TOUCH_MOUSEID));
  backend->HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(Frame().empty());
}

// Finger 1001 takes id 0 and 1002 takes id 1; when 1001 lifts, 1003 gets the freed 0. SDL's own
// finger ids can be large, while those passed on stay small.
TEST_F(SdlWindowBackendTest, FingersGetSmallIdsTheFirstSharingTheMousePath) {
  backend->HandleEvent(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f));
  backend->HandleEvent(Finger(SDL_FINGERDOWN, 1002, 0.75f, 0.5f));
  backend->HandleEvent(Finger(SDL_FINGERMOTION, 1002, 0.5f, 0.5f));
  backend->HandleEvent(Finger(SDL_FINGERUP, 1001, 0.25f, 0.5f));
  backend->HandleEvent(Finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f));
  backend->HandleEvent(Finger(SDL_FINGERUP, 4242, 0.1f, 0.1f));  // never went down here: ignored
  const auto& ps = Frame();
  ASSERT_EQ(ps.size(), 5u);
  EXPECT_EQ(ps[0].id, 0);
  EXPECT_EQ(ps[0].screen, (Vector2{100, 150}));  // fractions of the 400 × 300 window
  EXPECT_EQ(ps[1].id, 1);
  EXPECT_EQ(ps[2].type, PointerInput::Type::Move);
  EXPECT_EQ(ps[2].id, 1);
  EXPECT_EQ(ps[3].type, PointerInput::Type::Up);
  EXPECT_EQ(ps[3].id, 0);
  EXPECT_EQ(ps[4].id, 0) << "a free id is reused";

  // While the mouse button is held, id 0 is the mouse's.
  backend->HandleEvent(Finger(SDL_FINGERUP, 1002, 0.5f, 0.5f));
  backend->HandleEvent(Finger(SDL_FINGERUP, 1003, 0.5f, 0.5f));
  backend->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  backend->HandleEvent(Finger(SDL_FINGERDOWN, 1004, 0.5f, 0.5f));
  const auto& qs = Frame();
  ASSERT_EQ(qs.size(), 4u);
  // Finger 1004 is the only finger down, yet it gets 1: the mouse press before it holds id 0.
  EXPECT_EQ(qs[3].id, 1);
}

// The second finger is ignored for its whole contact, move and release included; otherwise the
// scene would get a release without a press.
TEST_F(SdlWindowBackendTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
  Application::setMultiTouchEnabled(false);
  backend->HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f));
  backend->HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f));
  backend->HandleEvent(Finger(SDL_FINGERMOTION, 2, 0.7f, 0.5f));
  backend->HandleEvent(Finger(SDL_FINGERUP, 2, 0.7f, 0.5f));
  const auto& ps = Frame();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0].type, PointerInput::Type::Down);
}

TEST_F(SdlWindowBackendTest, WheelScrollsAtTheMouse) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = 2;
  // The flipped direction says the values are reversed, so the backend negates them: 2 becomes -2.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  e.wheel.mouseX = 40;
  e.wheel.mouseY = 30;
  backend->HandleEvent(e);
  const auto& ps = Frame();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0].type, PointerInput::Type::Scroll);
  EXPECT_EQ(ps[0].screen, (Vector2{40, 30}));
  EXPECT_EQ(ps[0].scrollDelta, (Vector2{0, -2}));
}

TEST_F(SdlWindowBackendTest, EscapeIsTheBackKeyAndRepeatsAreNotPresses) {
  backend->HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  ASSERT_TRUE(backend->StepFrame());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // A repeat leaves the key held without a fresh press: GetKeyDown turns false while GetKey stays
  // true.
  backend->HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE, true));
  ASSERT_TRUE(backend->StepFrame());
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  // Escape goes up first because the back key maps to the same KeyCode, and its press has to count
  // as a new one.
  backend->HandleEvent(Key(SDL_KEYUP, SDLK_ESCAPE));
  backend->HandleEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  ASSERT_TRUE(backend->StepFrame());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the phone's back key too";
}

TEST_F(SdlWindowBackendTest, ClosingOrQuittingEndsTheLoop) {
  ASSERT_TRUE(backend->StepFrame());
  Application::Quit();
  EXPECT_FALSE(backend->StepFrame()) << "the frame that asked to quit still ran";
  // Cleared so that the next false has to come from the SDL_QUIT event.
  runtime.quitRequested = false;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(backend->StepFrame());
  EXPECT_TRUE(backend->closed());
  EXPECT_FALSE(backend->StepFrame());
}

TEST_F(SdlWindowBackendTest, DrawsTheCanvasAndScreenshotsIt) {
  SceneObject* canvas = CreateStage(runtime);
  SceneObject* box = canvas->CreateChild("Box");
  box->rectTransform()->sizeDelta = {200, 200};
  box->AddComponent<Image>()->color = {0, 1, 0, 1};
  ASSERT_TRUE(backend->StepFrame());
  const std::string path = (std::filesystem::temp_directory_path() / "rr_window_shot.png").string();
  std::string error;
  ASSERT_TRUE(backend->SaveScreenshot(path, error)) << error;
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr);
  // A PNG may load in one of several pixel formats; the x * 4 below depends on four bytes per
  // pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  auto at = [&](int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4), rgba->format,
                &r, &g, &b, &a);
    return (r << 16) | (g << 8) | b;
  };
  EXPECT_EQ(at(200, 150), 0x00ff00) << "the box in the middle";
  EXPECT_EQ(at(5, 5), 0x000000) << "the camera's background";
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  std::filesystem::remove(path);
}

// The accelerated driver is kept only where a GPU is behind it.
TEST(SdlWindowBackendChoice, CpuRasterisersAreToldFromGpus) {
  struct Case {
    const char* description;
    bool software;
  };
  // The vendor text does not decide: Mesa stands both in the llvmpipe line and in the line of an
  // integrated GPU. A bare API name such as metal counts as a GPU.
  const Case cases[] = {
      {"opengl llvmpipe (LLVM 15.0.6, 256 bits) Mesa", true},
      {"opengles2 softpipe VMware, Inc.", true},
      {"opengl Google SwiftShader Google Inc.", true},
      {"software", true},
      {"opengl GDI Generic Microsoft Corporation", true},
      {"opengl Mesa Intel(R) UHD Graphics 620 (KBL GT2) Intel", false},
      {"opengl NVIDIA GeForce RTX 3060/PCIe/SSE2 NVIDIA Corporation", false},
      {"direct3d11", false},
      {"metal", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SdlRenderer::IsSoftwareRasteriser(c.description), c.software) << c.description;
}

// Without a GPU device, `auto` does not load GL at all to learn that it would be a CPU rasteriser.
TEST(SdlWindowBackendChoice, NoRenderNodeMeansNoGpu) {
#if defined(__linux__)
  // This device file lies outside the folder passed to MayHaveGpu, so the test cannot hide it and
  // skips its checks instead.
  if (std::filesystem::exists("/dev/nvidia0")) GTEST_SKIP() << "an NVIDIA device is here";
  const char* before = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  // Copied because the pointer from getenv need not stay valid once the environment is changed;
  // `before` itself is later just tested for null.
  const std::string saved = before ? before : "";
  // If set, it would make the answer false even with a render node, as the check further down
  // shows.
  unsetenv("LIBGL_ALWAYS_SOFTWARE");
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("rr_dri_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  EXPECT_FALSE(SdlWindowBackend::MayHaveGpu(dir.string())) << "empty";
  EXPECT_FALSE(SdlWindowBackend::MayHaveGpu((dir / "missing").string())) << "no folder";
  std::ofstream(dir / "card0").put('x');  // a display without a GPU (simpledrm) has only this
  EXPECT_FALSE(SdlWindowBackend::MayHaveGpu(dir.string())) << "card0 only";
  // An ordinary one-byte file is enough, just like card0 above: the name is what counts.
  std::ofstream(dir / "renderD128").put('x');
  EXPECT_TRUE(SdlWindowBackend::MayHaveGpu(dir.string())) << "a render node";
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  EXPECT_FALSE(SdlWindowBackend::MayHaveGpu(dir.string())) << "software GL asked for";
  // A variable that was unset is restored as unset, not as an empty string, for tests that run
  // later in this process.
  if (before) setenv("LIBGL_ALWAYS_SOFTWARE", saved.c_str(), 1);
  else unsetenv("LIBGL_ALWAYS_SOFTWARE");
  std::filesystem::remove_all(dir);
#else
  GTEST_SKIP() << "decided by the driver description here";
#endif
}

}  // namespace
}  // namespace engine

/*
 * Runs small text scripts through ScriptRunner on a headless backend and checks what the scene
 * saw, what was written to disk and how a failure is worded. The fixture builds a canvas with a
 * panel and a button at known pixel positions, and a recorder that notes input frame by frame.
 * Run() parses a script, executes it and leaves the reason for a failure in `failure`. The Runtime
 * lives as long as the fixture, so frame numbers keep counting across several Run() calls in one
 * test.
 */
#include "engine/automation/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/assets/TempAssets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Records the pointer events and key presses each frame delivers.
class InputRecorder : public Component {
public:
  // Holds the event by value with its frame number, so a test can look at it after later frames
  // have replaced the input state's list.
  struct Seen {
    int64_t frame;
    PointerInput p;
  };
  std::vector<Seen> pointers;
  std::vector<int64_t> escapeFrames;
  void Update() override {
    for (const PointerInput& p : InputState::Get().framePointers()) pointers.push_back({Time::frameCount(), p});
    if (InputState::Get().GetKeyDown(KeyCode::Escape)) escapeFrames.push_back(Time::frameCount());
  }
};

// Does something at a given frame.
class AtFrame : public Component {
public:
  int64_t frame = 0;
  std::function<void()> action;
  // The test is for equality: the action runs in that one frame, and a frame already past is not
  // made up for.
  void Update() override {
    if (Time::frameCount() == frame && action) action();
  }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
  // Declared before the backend, which is built on it: members are destroyed in reverse order, so
  // the runtime outlives the backend.
  Runtime runtime;
  HeadlessBackend backend{runtime};
  // Process id and test name keep test processes that run side by side out of each other's folder.
  // The path is merely composed here; nothing is created yet.
  fs::path dir = fs::temp_directory_path() / ("rr_script_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  SceneObject* canvas = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* button = nullptr;
  InputRecorder* recorder = nullptr;

  void SetUp() override {
    Log::SetEcho(false);
    // The canvas as the scaler leaves it at the reference size: one canvas unit per pixel.
    canvas = runtime.CreateRoot("Canvas");
    canvas->rectTransform()->sizeDelta = {1136, 640};
    canvas->transform()->setLocalScale({10.f / 640, 10.f / 640, 1});
    panel = canvas->CreateChild("Panel");
    panel->rectTransform()->sizeDelta = {600, 400};
    // Its centre comes out at pixel (668, 270): the canvas centre (568, 320), 100 to the right and
    // 50 up, up being a smaller y on the screen.
    button = panel->CreateChild("Button");
    button->rectTransform()->anchoredPosition = {100, 50};
    button->rectTransform()->sizeDelta = {200, 100};
    recorder = runtime.CreateRoot("Recorder")->AddComponent<InputRecorder>();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // A script must get through ParseScript even where a failure is expected: unknown commands and
  // wrong arguments are reported by the runner, not the parser. The message is copied into the
  // fixture because the local runner is gone after the return.
  bool Run(const std::string& text, ScriptRunner* keep = nullptr) {
    ScriptParse p = ParseScript(text, "t.txt");
    EXPECT_TRUE(p.ok()) << p.error;
    ScriptRunner local(backend, ScriptRunner::Options{dir.string()});
    ScriptRunner& r = keep ? *keep : local;
    const bool ok = r.Run(p.script);
    failure = r.failure();
    return ok;
  }
  std::string failure;
};

// Two frames are enough for three events: the move and the press share frame 1, the release comes
// in frame 2, where the count stops.
TEST_F(ScriptRunnerTest, TapPressesAndReleasesAtTheObjectCentreOnConsecutiveFrames) {
  ASSERT_TRUE(Run("tap Canvas/Panel/Button\n")) << failure;
  ASSERT_EQ(recorder->pointers.size(), 3u);
  const Vector2 centre{568 + 100, 320 - 50};
  EXPECT_EQ(recorder->pointers[0].p.type, PointerInput::Type::Move);
  EXPECT_EQ(recorder->pointers[1].p.type, PointerInput::Type::Down);
  EXPECT_EQ(recorder->pointers[1].p.screen, centre);
  EXPECT_EQ(recorder->pointers[2].p.type, PointerInput::Type::Up);
  EXPECT_EQ(recorder->pointers[2].p.screen, centre);
  EXPECT_EQ(recorder->pointers[2].frame, recorder->pointers[1].frame + 1);
  EXPECT_EQ(Time::frameCount(), 2);
}

// Target's centre is (568 - 300, 320 + 200) = (268, 520). After the press at (668, 270) come six
// moves, one per frame, then the release. x must fall strictly, so a step that stands still or
// goes back fails the test.
TEST_F(ScriptRunnerTest, DragMovesInStepsFromCentreToCentre) {
  SceneObject* target = canvas->CreateChild("Target");
  target->rectTransform()->anchoredPosition = {-300, -200};
  ASSERT_TRUE(Run("drag Button Target\n")) << failure;
  const auto& ps = recorder->pointers;
  ASSERT_GE(ps.size(), 4u);
  EXPECT_EQ(ps[1].p.type, PointerInput::Type::Down);
  EXPECT_EQ(ps[1].p.screen, (Vector2{668, 270}));
  EXPECT_EQ(ps.back().p.type, PointerInput::Type::Up);
  EXPECT_EQ(ps.back().p.screen, (Vector2{268, 520}));
  int moves = 0;
  float lastX = 668;
  for (size_t i = 2; i + 1 < ps.size(); ++i) {
    EXPECT_EQ(ps[i].p.type, PointerInput::Type::Move);
    EXPECT_LT(ps[i].p.screen.x, lastX) << "each step moves on";
    EXPECT_EQ(ps[i].frame, ps[i - 1].frame + 1) << "one step per frame";
    lastX = ps[i].p.screen.x;
    ++moves;
  }
  EXPECT_EQ(moves, 6);
  // The last step already stands on the target, so the release happens without a jump.
  EXPECT_EQ(ps[ps.size() - 2].p.screen, ps.back().p.screen);
}

TEST_F(ScriptRunnerTest, PathFormsAndPrefixResolvers) {
  // Two objects share a name: the active one wins for a bare name, though it comes later.
  SceneObject* hidden = panel->CreateChild("Twin");
  hidden->SetActive(false);
  SceneObject* shown = canvas->CreateChild("Twin");
  // The part after the colon arrives as `name`. A resolver returns the object, or nullptr with the
  // reason in `why`, which Find hands on to its caller.
  ScriptRunner::RegisterPathResolver("slot", [&](const std::string& name, std::string& why) -> SceneObject* {
    if (name == "first") return button;
    why = "no slot holds '" + name + "'";
    return nullptr;
  });
  ScriptRunner runner(backend);
  std::string why;
  EXPECT_EQ(runner.Find("Twin", why), shown);
  EXPECT_EQ(runner.Find("Canvas/Twin", why), shown);
  EXPECT_EQ(runner.Find("Canvas/Panel/Twin", why), hidden);
  EXPECT_EQ(runner.Find("Canvas/Panel/Button", why), button);
  EXPECT_EQ(runner.Find("Canvas/Panel/Button/", why), button);
  EXPECT_EQ(runner.Find("slot:first", why), button);
  shown->SetActive(false);
  EXPECT_EQ(runner.Find("Twin", why), hidden) << "no active one: the first in hierarchy order";

  struct Miss {
    const char* path;
    const char* why;
  } misses[] = {
      {"Nobody", "no object named 'Nobody'"},         {"Canvas/Panel/Nobody", "'Canvas/Panel' has no child 'Nobody'"},
      {"Stage/Panel", "no scene root named 'Stage'"}, {"slot:second", "no slot holds 'second'"},
      {"pocket:x", "unknown path prefix 'pocket:'"},
  };
  for (const Miss& m : misses) {
    // Emptied so that a reason left over from the previous path cannot satisfy the check.
    why.clear();
    EXPECT_EQ(runner.Find(m.path, why), nullptr) << m.path;
    EXPECT_NE(why.find(m.why), std::string::npos) << m.path << ": " << why;
  }
}

TEST_F(ScriptRunnerTest, FailuresAreOneLineWithFileLineAndCommand) {
  panel->CreateChild("Off")->SetActive(false);
  SceneObject* far = canvas->CreateChild("Far");
  far->rectTransform()->anchoredPosition = {2000, 0};
  struct Case {
    const char* script;
    const char* line;
  } cases[] = {
      {"frames 1\n\ntap Nobody\n", "script t.txt:3: tap Nobody: no object named 'Nobody'"},
      {"tap Off\n", "script t.txt:1: tap Off: 'Canvas/Panel/Off' is inactive"},
      {"expect active Off # comment\n", "script t.txt:1: expect active Off: 'Canvas/Panel/Off' is inactive"},
      {"expect inactive Button\n", "script t.txt:1: expect inactive Button: 'Canvas/Panel/Button' is active"},
      {"expect inactive Nobody\n", "script t.txt:1: expect inactive Nobody: no object named 'Nobody'"},
      {"tap Far\n", "script t.txt:1: tap Far: 'Canvas/Far' has its centre at (2568.0, 320.0), off the 1136x640 screen"},
      {"expect text Button \"OK\"\n", "script t.txt:1: expect text Button \"OK\": 'Canvas/Panel/Button' has no text"},
      {"key f13\n", "script t.txt:1: key f13: unknown key 'f13'"},
      {"pad start\n", "script t.txt:1: pad start: unknown gamepad button 'start'"},
      {"focus Nobody\n", "script t.txt:1: focus Nobody: no object named 'Nobody'"},
      {"frames many\n",
       "script t.txt:1: frames many: expected a whole number of frames from 0 to 10000000, got 'many'"},
      {"screenshot nothing/../../../../../../proc/forbidden.png\n", "script t.txt:1: screenshot"},
      {"screenshot /proc/forbidden/a.png\n", "script t.txt:1: screenshot"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Run(c.script)) << c.script;
    // rfind with position 0 tries a match at the start alone, so this is a prefix test.
    EXPECT_EQ(failure.rfind(c.line, 0), 0u) << "got: " << failure;
    EXPECT_EQ(failure.find('\n'), std::string::npos) << failure;
  }
}

// The scripts open with a valid `frames` command. If a command were checked just before its turn,
// those frames would have run by the time the bad second line was found; the final count of 0
// rules that out.
TEST_F(ScriptRunnerTest, WholeScriptIsCheckedBeforeAnythingRuns) {
  EXPECT_FALSE(Run("frames 10\ntap\n"));
  EXPECT_EQ(failure, "script t.txt:2: tap: expects 1 argument, got 0 (usage: tap PATH)");
  EXPECT_FALSE(Run("frames 10\nfly away\n"));
  EXPECT_EQ(failure, "script t.txt:2: fly away: unknown command 'fly'");
  EXPECT_FALSE(Run("frames 1\nexpect nothing x\n"));
  EXPECT_EQ(failure, "script t.txt:2: expect nothing x: unknown command 'expect'");
  // Numbers out of range: converting 1e308 seconds to frames is undefined, and an await that
  // long never ends.
  const std::pair<const char*, const char*> numbers[] = {
      {"frames 1\nwait 1e308\n", "script t.txt:2: wait 1e308: expected seconds from 0 to 86400, got '1e308'"},
      {"frames 1\nawait active Button 1e308\n",
       "script t.txt:2: await active Button 1e308: expected a timeout in seconds last from 0 to 86400, got '1e308'"},
      {"frames 1\nwait -1\n", "script t.txt:2: wait -1: expected seconds from 0 to 86400, got '-1'"},
      {"frames 1\nframes 1e12\n",
       "script t.txt:2: frames 1e12: expected a whole number of frames from 0 to 10000000, got '1e12'"},
  };
  for (const auto& [script, line] : numbers) {
    EXPECT_FALSE(Run(script)) << script;
    EXPECT_EQ(failure, line);
  }
  EXPECT_EQ(Time::frameCount(), 0) << "no frame ran";
}

// A frame is 1/60 s, so wait 1 adds 60 frames (3 + 60 = 63), wait 0.5 adds 30 (93) and frames 0
// adds none.
TEST_F(ScriptRunnerTest, FramesAndWaitAreExactOnTheVirtualClock) {
  ASSERT_TRUE(Run("frames 3\n")) << failure;
  EXPECT_EQ(Time::frameCount(), 3);
  ASSERT_TRUE(Run("wait 1\n")) << failure;
  EXPECT_EQ(Time::frameCount(), 63);
  ASSERT_TRUE(Run("wait 0.5\nframes 0\n")) << failure;
  EXPECT_EQ(Time::frameCount(), 93);
  // wait measures game time, which does not advance at scale 0, so it has to fail instead of
  // looping without end.
  Time::setTimeScale(0);
  EXPECT_FALSE(Run("wait 0.1\n"));
  EXPECT_NE(failure.find("game time stands still"), std::string::npos) << failure;
}

// The wait ends as soon as the expectation holds: Later is switched on in frame 30, within the 60
// frames that 1 s allows. The second script waits for something that stays false, so it uses up
// its 0.5 s, 30 frames, and ends at 60.
TEST_F(ScriptRunnerTest, AwaitRepeatsAnExpectationUntilItHoldsOrTimesOut) {
  SceneObject* later = canvas->CreateChild("Later");
  later->SetActive(false);
  AtFrame* at = canvas->AddComponent<AtFrame>();
  at->frame = 30;
  at->action = [later] { later->SetActive(true); };
  ASSERT_TRUE(Run("await active Later 1\n")) << failure;
  EXPECT_EQ(Time::frameCount(), 30);

  EXPECT_FALSE(Run("await inactive Later 0.5\n"));
  EXPECT_EQ(failure, "script t.txt:1: await inactive Later 0.5: still after 0.5 s: 'Canvas/Later' is active");
  EXPECT_EQ(Time::frameCount(), 60);
  // `await X` looks up the command `expect X`, so an unregistered one is reported under that full
  // name.
  EXPECT_FALSE(Run("await nonsense 1\n"));
  EXPECT_NE(failure.find("no expectation 'expect nonsense'"), std::string::npos) << failure;
  EXPECT_FALSE(Run("await active Later soon\n"));
  EXPECT_NE(failure.find("expected a timeout in seconds last"), std::string::npos) << failure;
}

TEST_F(ScriptRunnerTest, GamesAddCommands) {
  int seen = 0;
  // Registering under `expect ...` also makes `await answer` work. The handler returns Ok or a
  // bare reason; the runner puts file, line and command in front of it.
  ScriptRunner::RegisterCommand(
      "expect answer",
      [&](ScriptContext& c) {
        ++seen;
        return c.arg(0) == "42" ? CommandResult::Ok() : CommandResult::Fail("the answer is 42, not " + c.arg(0));
      },
      1, 1, "expect answer N");
  EXPECT_TRUE(ScriptRunner::HasCommand("expect answer"));
  ASSERT_TRUE(Run("expect answer 42\nawait answer 42 1\n")) << failure;
  // Once for each command: the awaited answer is right at the first try, so it is not asked again.
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(Run("expect answer 41\n"));
  EXPECT_EQ(failure, "script t.txt:1: expect answer 41: the answer is 42, not 41");
  EXPECT_FALSE(Run("expect answer\n"));
  EXPECT_EQ(failure, "script t.txt:1: expect answer: expects 1 argument, got 0 (usage: expect answer N)");
}

TEST_F(ScriptRunnerTest, KeyEscapeIsOneFrameDown) {
  ASSERT_TRUE(Run("key escape\nframes 2\n")) << failure;
  EXPECT_EQ(recorder->escapeFrames, (std::vector<int64_t>{1}));
}

TEST_F(ScriptRunnerTest, QuittingBeforeTheEndFailsQuittingInTheLastCommandDoesNot) {
  AtFrame* at = canvas->AddComponent<AtFrame>();
  at->action = [] { Application::Quit(); };
  struct Case {
    int64_t quitAt;
    const char* script;
    const char* failure;  // how the failure line begins; nullptr: the script passes
  } cases[] = {
      {2, "frames 2\n", nullptr},
      {7, "frames 10\n", nullptr},
      {1, "key escape\n", nullptr},  // the back key closes the program in its first frame
      {1, "wait 5\n", nullptr},
      {4, "frames 1\nframes 5\nframes 1\n", "script t.txt:2: frames 5: the program quit at frame "},
      {1, "await active Nobody 5\n",
       "script t.txt:1: await active Nobody 5: the program quit while waiting: no object named 'Nobody'"},
  };
  for (const Case& c : cases) {
    // Quit() leaves this flag set, and the cases share one runtime; without the reset the next
    // script would start in a program that is already quitting.
    runtime.quitRequested = false;
    at->frame = Time::frameCount() + c.quitAt;
    const bool ok = Run(c.script);
    if (c.failure) {
      EXPECT_FALSE(ok) << c.script;
      EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
    } else {
      EXPECT_TRUE(ok) << c.script << ": " << failure;
    }
  }
}

// A script handed around must not write next to the folder it was given: relative names stay
// inside it, however they are spelt; an absolute name is the caller's own choice.
TEST_F(ScriptRunnerTest, RelativeNamesThatLeaveTheScreenshotFolderAreRefused) {
  fs::create_directories(dir);
  // A sibling whose name begins with the folder's own name: comparing the paths as plain text
  // prefixes would take it for something inside.
  const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
  const fs::path absolute = dir.parent_path() / (dir.filename().string() + "-absolute") / "a.json";
  // A path is judged by where it leads, not by its spelling: a/../inside.json stays inside,
  // a/../../ ends one level above, and ..inside.json is an ordinary file name that starts with two
  // dots.
  struct Case {
    std::string command;
    fs::path written;  // empty: refused, and nothing written anywhere
  } cases[] = {
      {"dump ../" + outside.filename().string() + "/x.json", {}},
      {"dump a/../../" + outside.filename().string() + "/x.json", {}},
      {"screenshot ../" + outside.filename().string() + "/x.png", {}},
      {"expect screenshot ../" + outside.filename().string() + "/x.png", {}},
      {"dump a/../inside.json", dir / "inside.json"},
      {"dump ..inside.json", dir / "..inside.json"},
      {"dump " + absolute.string(), absolute},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const bool ok = Run("frames 1\n" + c.command + "\n");
    if (c.written.empty()) {
      EXPECT_FALSE(ok);
      EXPECT_NE(failure.find("leads out of the folder"), std::string::npos) << failure;
    } else {
      EXPECT_TRUE(ok) << failure;
      EXPECT_TRUE(fs::exists(c.written));
    }
  }
  EXPECT_FALSE(fs::exists(outside));
  std::error_code ec;
  // These lie beside the fixture's folder, where TearDown does not reach.
  fs::remove_all(outside, ec);
  fs::remove_all(absolute.parent_path(), ec);
}

TEST_F(ScriptRunnerTest, ScreenshotAndDumpGoToTheScreenshotFolder) {
  ASSERT_TRUE(Run("frames 1\nscreenshot shots/a.png\ndump tree.json\n")) << failure;
  EXPECT_TRUE(fs::exists(dir / "shots" / "a.png"));
  // Nothing is drawn in this scene: the picture is one colour.
  EXPECT_FALSE(Run("expect screenshot shots/a.png\n"));
  EXPECT_NE(failure.find("is blank: one colour"), std::string::npos) << failure;
  EXPECT_FALSE(Run("expect screenshot missing.png\n"));
  EXPECT_NE(failure.find("cannot read"), std::string::npos) << failure;

  std::ifstream in(dir / "tree.json");
  const nlohmann::json j = nlohmann::json::parse(in);
  EXPECT_EQ(j["screen"], nlohmann::json({1136, 640}));
  EXPECT_EQ(j["frame"], 1);
  const nlohmann::json& c = j["roots"][0];
  EXPECT_EQ(c["name"], "Canvas");
  EXPECT_EQ(c["rect"], nlohmann::json({0, 0, 1136, 640}));
  const nlohmann::json& b = c["children"][0]["children"][0];
  EXPECT_EQ(b["name"], "Button");
  EXPECT_EQ(b["active"], true);
  // Rectangles are [left, top, width, height] in pixels: centre (668, 270) less half of 200 x 100
  // gives (568, 220).
  EXPECT_EQ(b["rect"], nlohmann::json({568, 220, 200, 100}));
  EXPECT_EQ(j["roots"][1]["components"], nlohmann::json::array({"Component"}));
}

// What a tool needs to draw the screen again from the dump (the grid's previews): the picture's
// file below its root under its 1x name whatever density was decoded, the colour with the groups'
// alpha, whether it is drawn, and its quads with texture coordinates, mirrored as the object is.
TEST_F(ScriptRunnerTest, DumpTellsHowEachPictureIsDrawn) {
  rrtest::TempAssets assets;
  assets.WritePng("Sprites/Lv_9/cup.png", 4, 2, 255, 0, 0);
  assets.WritePng("Sprites/Lv_9/cup@2x.png", 8, 4, 255, 0, 0);
  AssetDatabase& db = AssetDatabase::Current();
  db.SetRoots({assets.root});
  // At density 2 the @2x file, with twice the pixels each way, is the one loaded; the density
  // check below confirms it before the dump is examined.
  db.SetPictureDensity(2);
  // Multiplies with the picture's own alpha: 0.5 * 0.8 = 0.4 in the dumped colour.
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  SceneObject* cup = panel->CreateChild("Cup");
  cup->rectTransform()->sizeDelta = {200, 100};
  cup->transform()->setLocalScale({-1, 1, 1});
  Image* img = cup->AddComponent<Image>();
  // Asked for without the Sprites folder or the extension, while the dump gives the file's whole
  // path below the root.
  img->sprite = db.LoadSprite("Lv_9/cup");
  ASSERT_TRUE(img->sprite);
  ASSERT_EQ(img->sprite->density, 2);
  img->color = {1, 0.5f, 0.25f, 0.8f};
  panel->CreateChild("Off")->AddComponent<Image>()->setEnabled(false);
  ASSERT_TRUE(Run("frames 1\ndump tree.json\n")) << failure;

  std::ifstream in(dir / "tree.json");
  const nlohmann::json j = nlohmann::json::parse(in);
  const nlohmann::json& kids = j["roots"][0]["children"][0]["children"];
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_FALSE(kids[0].contains("quads")) << "the button has no picture";
  // Cup is centred on the canvas, so its 200 x 100 box spans x 468 to 668 and y 270 to 370. The
  // scale of -1 swaps left and right: its bottom-left corner lands at x = 668.
  const nlohmann::json& c = kids[1];
  EXPECT_EQ(c["picture"], "Sprites/Lv_9/cup.png");
  EXPECT_EQ(c["drawn"], true);
  EXPECT_EQ(c["color"], nlohmann::json({1, 0.5, 0.25, 0.4}));
  // Corners bottom-left, top-left, top-right, bottom-right, each [x, y, u, v]: the top-left of
  // the picture (u, v = 0) lands on the right, where the mirror puts it.
  EXPECT_EQ(c["quads"],
            nlohmann::json::parse("[[[668, 370, 0, 1], [668, 270, 0, 0], [468, 270, 1, 0], [468, 370, 1, 1]]]"));
  EXPECT_EQ(kids[2]["drawn"], false);
  EXPECT_FALSE(kids[2].contains("picture"));
}

}  // namespace
}  // namespace engine

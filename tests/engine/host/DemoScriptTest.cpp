/*
 * Plays the demo script against the headless backend and then checks what it left behind, in two
 * ways. First the live scene is asked for click count, page, zone overlap and scroll position;
 * then the JSON dump written during the run is parsed and searched by node name. The script has to
 * finish before either check means anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/host/AppScene.h"
#include "engine/host/Demo.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/demo/TweenDemoPage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Depth-first search by name that returns the first match or null. The pointer leads into the
// caller's document, which must outlive it. Each node visited needs a "children" entry, because
// looking up a missing key in a const json is undefined.
const nlohmann::json* FindNode(const nlohmann::json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  for (const auto& c : node["children"])
    if (const nlohmann::json* r = FindNode(c, name)) return r;
  return nullptr;
}

// The demo script that the app's ctest run also uses, run in-process so the end state can be
// checked beyond what the script itself asserts.
TEST(DemoScript, DrivesEveryWidgetHeadless) {
  Log::SetEcho(false);
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path out = fs::temp_directory_path() / ("rr_demo_" + std::to_string(::getpid()));
  Runtime rt;
  HeadlessBackend backend(rt);
  // Registered before OpenDemo, so the page is known when the demo is built.
  RegisterDemoPage("toolkit", &BuildTweenDemoPage);
  SceneObject* demo = OpenDemo(CreateStage(rt));
  ASSERT_NE(demo, nullptr);
  ScriptParse parsed = LoadScript(RR_SOURCE_DIR "/tests/scripts/demo.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  // The runner writes into this folder; demo.png and demo.json are looked for there below.
  ScriptRunner runner(backend, ScriptRunner::Options{out.string()});
  ASSERT_TRUE(runner.Run(parsed.script)) << runner.failure();

  EXPECT_EQ(demo->GetComponent<DemoController>()->clicks(), 1);
  EXPECT_EQ(demo->GetComponent<DemoController>()->page(), 0);
  SceneObject* zone = demo->Find("Widgets/Zone");
  SceneObject* list = demo->Find("Widgets/ScrollView");
  ASSERT_TRUE(zone && list);
  EXPECT_EQ(zone->GetComponent<DemoZone>()->overlapping(), 1) << "the picture was left in the zone";
  auto* scroll = list->GetComponent<ScrollRect>();
  EXPECT_LT(scroll->verticalNormalizedPosition(), 0.9f) << "the list scrolled down from the top";
  // The mask clips entries scrolled out of the viewport, but they stay in the scene.
  EXPECT_TRUE(list->Find("Viewport/Content/Entry_1")->activeInHierarchy());

  ASSERT_TRUE(fs::exists(out / "demo.png"));
  std::ifstream in(out / "demo.json");
  const nlohmann::json dump = nlohmann::json::parse(in);
  const nlohmann::json* canvas = nullptr;
  for (const auto& r : dump["roots"])
    if (r["name"] == "Canvas") canvas = &r;
  ASSERT_NE(canvas, nullptr);
  const nlohmann::json* button = FindNode(*canvas, "ClickButton");
  ASSERT_NE(button, nullptr);
  // Compares the whole array, so an extra component or another order fails too.
  EXPECT_EQ((*button)["components"], nlohmann::json::array({"Image", "Button"}));
  EXPECT_EQ((*button)["sprite"], "button");
  const nlohmann::json& r = (*button)["rect"];
  EXPECT_GT(r[2].get<float>(), 100.f);
  EXPECT_GE(r[0].get<float>(), 0.f);
  // Index 0 is the left edge and index 2 the width: their sum, the right edge, must stay within
  // the 1136 units of the stage.
  EXPECT_LE(r[0].get<float>() + r[2].get<float>(), 1136.f);
  const nlohmann::json* count = FindNode(*canvas, "ClickCount");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ((*count)["text"], "Clicks: 1");
  // All thirty entries must be in the dump, including those the mask hides.
  for (int i = 1; i <= 30; ++i) EXPECT_NE(FindNode(*canvas, "Entry_" + std::to_string(i)), nullptr) << i;

  // With an error code, a failed clean-up does not throw and so does not fail the test.
  std::error_code ec;
  fs::remove_all(out, ec);
}

}  // namespace
}  // namespace engine

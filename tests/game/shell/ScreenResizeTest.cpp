// A window resized (or a phone turned) while the game runs is laid out exactly as a fresh start
// at the new size: every object on show, the emulated ads included, sits on the same screen
// rectangle in both, and going back to the first size gives the first layout again.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/automation/SceneFacts.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/game/shell/GameWorld.h"

namespace {

using shelltest::World;

struct Size {
  int w, h;
  std::string Text() const { return std::to_string(w) + "x" + std::to_string(h); }
};

// Path (numbered where names repeat) → the screen rectangle of every object active in the
// hierarchy, under every root.
using Layout = std::map<std::string, engine::Rect>;

void Collect(const engine::SceneObject* o, const std::string& parent, engine::Vector2 screen, Layout& out) {
  if (!o->activeInHierarchy()) return;
  std::string path = parent + "/" + o->name();
  for (int n = 2; out.count(path); ++n) path = parent + "/" + o->name() + "#" + std::to_string(n);
  out[path] = engine::SceneFacts::ScreenRect(o, screen);
  for (auto& c : o->children()) Collect(c.get(), path, screen, out);
}

Layout Snapshot(World& w) {
  Layout out;
  const engine::Vector2 screen{static_cast<float>(w.backend.screenWidth()),
                               static_cast<float>(w.backend.screenHeight())};
  for (auto& r : w.runtime.roots()) Collect(r.get(), "", screen, out);
  return out;
}

std::string RectText(const engine::Rect& r) {
  std::ostringstream s;
  s << "[" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "]";
  return s.str();
}

// Empty when both layouts are the same; else the first differences, one per line.
std::string Differences(const Layout& fresh, const Layout& resized) {
  std::string out;
  int shown = 0;
  auto note = [&](const std::string& line) {
    if (shown++ < 12) out += "\n  " + line;
  };
  for (const auto& [path, r] : fresh) {
    auto it = resized.find(path);
    if (it == resized.end()) note(path + ": on show in the fresh start only");
    else if (r.x != it->second.x || r.y != it->second.y || r.width != it->second.width || r.height != it->second.height)
      note(path + ": fresh " + RectText(r) + ", resized " + RectText(it->second));
  }
  for (const auto& [path, r] : resized)
    if (!fresh.count(path)) note(path + ": on show after the resize only");
  if (shown > 12) out += "\n  … " + std::to_string(shown - 12) + " more";
  return out;
}

std::unique_ptr<World> Start(Size size) {
  World::Options o;
  o.width = size.w;
  o.height = size.h;
  o.boot = false;
  auto w = std::make_unique<World>(o);
  // Every level open; the introduction already seen, so the grid opens bare.
  w->WriteSave("Set.json", R"({"maxLevel":29,"unlockLevel":29,"unlock1":false,"unlock2":false})");
  w->Boot();
  return w;
}

struct Case {
  const char* name;
  const char* script;  // brings the game to the screen under test
  Size from, to;
};

constexpr const char* kOpenLevel2 =
    "frames 2\ntap startBtn\nframes 1\ntap 2\nframes 1\ntap 2\nframes 2\nexpect frame Lv_2\n";
constexpr const char* kOpenLevel7 =
    "frames 2\ntap startBtn\nframes 1\ntap 7\nframes 1\ntap 7\nframes 2\nexpect frame Lv_7\n";

const std::string kLevel2Panned = std::string(kOpenLevel2) +
                                  "tap cxb_dj\nframes 2\ntap trueBtn\nframes 2\ntap rightBtn\nwait 1.5\n"
                                  "expect active goods:cxb_dj\n";
const std::string kLevel7Goods =
    std::string(kOpenLevel7) +
    "tap pz_dj\nframes 2\ntap trueBtn\nframes 2\ntap ht_dj\nframes 2\ntap trueBtn\nframes 2\n"
    "expect active goods:pz_dj\nexpect active goods:ht_dj\n";
const std::string kMenuPopup = std::string(kOpenLevel2) + "tap menuBtn\nframes 2\nexpect node MenuNode\n";
const std::string kGoodsReceived = std::string(kOpenLevel2) + "tap cxb_dj\nframes 2\nexpect active getGoodsPanel\n";
const std::string kResult = std::string(kOpenLevel2) +
                            "tap cxb_dj\nframes 2\ntap trueBtn\nframes 2\ndrag goods:cxb_dj sw_ct\nframes 2\n"
                            "tap rightBtn\nwait 1.5\ntap ykq_dj\nframes 2\ntap trueBtn\nframes 2\n"
                            "drag goods:ykq_dj sw_ds\nwait 2.5\nawait node OverNode 5\nawait active AdClose 3\n"
                            "tap AdClose\nframes 1\nawait active nextBtn 5\nexpect active Rect\n";
constexpr const char* kGrid = "frames 2\ntap startBtn\nframes 1\ntap 2\nframes 1\nexpect active selectPanel\n";
constexpr const char* kTitle = "frames 2\nexpect frame MainFrame\n";

const Case kCases[] = {
    {"Level2PannedWithGoods", kLevel2Panned.c_str(), {1136, 640}, {800, 600}},
    {"Level7GoodsBar", kLevel7Goods.c_str(), {1136, 640}, {800, 600}},
    {"Level7GoodsBarWide", kLevel7Goods.c_str(), {1024, 768}, {2340, 1080}},
    {"MenuPopupOverALevel", kMenuPopup.c_str(), {1136, 640}, {800, 600}},
    {"GoodsReceivedPanel", kGoodsReceived.c_str(), {1920, 1080}, {1024, 768}},
    {"ResultPopupAndBoxedAd", kResult.c_str(), {1136, 640}, {800, 600}},
    {"GridWithATileChosen", kGrid, {1136, 640}, {800, 600}},
    {"GridOnAPhoneTurnedToLandscape", kGrid, {1080, 2340}, {2340, 1080}},
    {"TitleTurnedToPortrait", kTitle, {1136, 640}, {640, 1136}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ScreenResize : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenResize, IsLaidOutAsAFreshStartAtTheNewSizeAndBack) {
  const Case& c = GetParam();
  // Each world is run the same number of frames past the script, so that anything animating
  // is at the same point in all of them; `screen` runs one frame headless.
  Layout freshTo, resizedTo, backFrom, freshFrom;
  {
    auto w = Start(c.to);
    ASSERT_EQ(w->Run(c.script), "");
    w->Frames(2);
    freshTo = Snapshot(*w);
  }
  {
    auto w = Start(c.from);
    ASSERT_EQ(w->Run(c.script), "");
    ASSERT_EQ(w->Run("screen " + c.to.Text()), "");
    w->Frames(1);
    resizedTo = Snapshot(*w);
    ASSERT_EQ(w->Run("screen " + c.from.Text()), "");
    backFrom = Snapshot(*w);
  }
  {
    auto w = Start(c.from);
    ASSERT_EQ(w->Run(c.script), "");
    w->Frames(3);
    freshFrom = Snapshot(*w);
  }
  ASSERT_GT(freshTo.size(), 10u) << "the screen under test is not on show";
  EXPECT_EQ(Differences(freshTo, resizedTo), "") << c.from.Text() << " resized to " << c.to.Text();
  EXPECT_EQ(Differences(freshFrom, backFrom), "") << c.from.Text() << " → " << c.to.Text() << " → back";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenResize, ::testing::ValuesIn(kCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace

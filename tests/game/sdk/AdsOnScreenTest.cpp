// The emulated ads as a player meets them in the real game: where they sit on the screens that
// matter, what --ads fail leaves of the hint videos, and the back key's question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/SceneFacts.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/DataManage.h"
#include "game/sdk/AdsManager.h"
#include "game/sdk/desktop/TQPluginEmulator.h"
#include "game/shell/NodeManager.h"
#include "tests/game/shell/GameWorld.h"

namespace {

using engine::SceneObject;
using shelltest::World;

struct Screen {
  int w, h;
};

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class AdsOnScreen : public ::testing::TestWithParam<Screen> {
protected:
  // Level 2's hint and answer are open, so one video brings up the unlocking popup with every text
  // it can show, and the answer popup after it.
  void SetUp() override {
    Start(R"({"maxLevel":29,"unlockLevel":2,"unlock1":false,"unlock2":false})",
          R"([{"id": 1, "hint": false, "answer": false, "isPass": true},
              {"id": 2, "hint": true, "answer": true, "isPass": false}])");
  }

  // A fresh game at this screen size from the unlock record `set` (and level records `levels`).
  void Start(const std::string& set, const std::string& levels = "") {
    world = nullptr;
    World::Options o;
    o.width = GetParam().w;
    o.height = GetParam().h;
    o.boot = false;
    world = std::make_unique<World>(o);
    world->WriteSave("Set.json", set);
    if (!levels.empty()) world->WriteSave("Level.json", levels);
    world->Boot();
  }

  engine::Rect On(const SceneObject* o) const {
    return engine::SceneFacts::ScreenRect(o, {float(GetParam().w), float(GetParam().h)});
  }
  SceneObject* Ad(const std::string& name) const {
    SceneObject* root = world->runtime.FindRoot("TQPluginEmulator");
    SceneObject* ad = root ? root->Find(name) : nullptr;
    return ad && ad->activeInHierarchy() ? ad : nullptr;
  }
  SceneObject* Named(const std::string& name) const {
    std::vector<SceneObject*> found;
    Collect(world->canvas, name, found);
    return found.empty() ? nullptr : found.front();
  }
  static void Collect(SceneObject* o, const std::string& name, std::vector<SceneObject*>& out) {
    if (o->activeInHierarchy() && o->name() == name) out.push_back(o);
    for (auto& c : o->children()) Collect(c.get(), name, out);
  }

  // Everything below `root` that a player taps or reads while it shows: anything with a selectable
  // or a text, plus the named extras (the level badge, the goods bar, popup pictures).
  std::vector<SceneObject*> Controls(SceneObject* root, std::vector<std::string> extras) const {
    std::vector<SceneObject*> out;
    std::vector<engine::Selectable*> sel;
    root->GetComponentsInChildren<engine::Selectable>(sel);
    for (engine::Selectable* s : sel)
      if (s->gameObject()->activeInHierarchy()) out.push_back(s->gameObject());
    std::vector<engine::Text*> texts;
    root->GetComponentsInChildren<engine::Text>(texts);
    for (engine::Text* t : texts)
      if (t->gameObject()->activeInHierarchy() && !t->text.empty()) out.push_back(t->gameObject());
    for (const std::string& e : extras) Collect(root, e, out);
    return out;
  }

  void ExpectClear(const std::string& adName, const std::vector<SceneObject*>& controls, const std::string& where) {
    SceneObject* ad = Ad(adName);
    ASSERT_NE(ad, nullptr) << adName << " is not on show " << where;
    const engine::Rect adRect = On(ad);
    ASSERT_GT(adRect.width, 0);
    EXPECT_FALSE(controls.empty()) << where;
    const engine::Rect screen{0, 0, float(GetParam().w), float(GetParam().h)};
    for (SceneObject* c : controls) {
      const engine::Rect r = On(c);
      EXPECT_FALSE(Overlaps(adRect, r)) << where << ": " << adName << " [" << adRect.x << ", " << adRect.y << ", "
                                        << adRect.width << " x " << adRect.height << "] covers " << c->name() << " ["
                                        << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "]";
      // Made room for by leaving the screen is no room at all.
      EXPECT_TRUE(r.xMin() >= screen.xMin() - 0.5f && r.xMax() <= screen.xMax() + 0.5f && r.yMin() >= -0.5f &&
                  r.yMax() <= screen.yMax() + 0.5f)
          << where << ": " << c->name() << " [" << r.x << ", " << r.y << ", " << r.width << " x " << r.height
          << "] runs off the screen";
    }
  }

  std::unique_ptr<World> world;
};

TEST_P(AdsOnScreen, NoAdCoversTheHudOrAPopupOfTheLevel) {
  ASSERT_EQ(world->Run("frames 2\ntap startBtn\nframes 1\ntap 2\nframes 1\ntap 2\nframes 2\nexpect frame Lv_2\nwait 1"),
            "");
  SceneObject* hud = Named("MenuFrame");
  ASSERT_NE(hud, nullptr);
  ExpectClear("Banner", Controls(hud, {"levelBadge", "goodsBar", "leftBtn", "rightBtn"}), "on the HUD");

  for (const char* popup : {"MenuNode", "GuideNode"}) {
    const std::string open =
        popup == std::string("MenuNode") ? "tap menuBtn\nframes 2" : "tap menuBtn\nframes 2\ntap guideBtn\nframes 2";
    ASSERT_EQ(world->Run(open + "\nexpect node " + popup), "");
    ExpectClear("Banner", Controls(Named(popup), {"title", "heading"}), std::string("on ") + popup);
    ASSERT_EQ(world->Run("tap btnClose\nframes 2"), "");
    if (popup == std::string("GuideNode")) {
      ASSERT_EQ(world->Run("tap btnClose\nframes 2"), "");
    }
  }
  // The hint video, watched: the unlocking popup comes up under the banner, and the hint it
  // unlocked opens over it.
  ASSERT_EQ(world->Run("tap tiShiBtn\nframes 2\nawait node GetHintNode 8\nframes 2"), "");
  ExpectClear("Banner", Controls(Named("GetHintNode"), {"icon_hint"}), "on GetHintNode");
  ASSERT_EQ(world->Run("tap btn_wzda\nframes 2\nexpect node HintNode"), "");
  ExpectClear("Banner", Controls(Named("HintNode"), {"icon_hint"}), "on HintNode");
  ASSERT_EQ(world->Run("tap Canvas/Lv_2/HintNode/window/btnClose\nframes 2"), "");

  // Goods received.
  ASSERT_EQ(world->Run("tap cxb_dj\nframes 2\nexpect active getGoodsPanel"), "");
  ExpectClear("Banner", Controls(Named("getGoodsPanel"), {"getGoodsIcon"}), "on the goods received");
  ASSERT_EQ(world->Run("tap trueBtn\nframes 2"), "");
}

// The result popup with its boxed ad, passed and failed, and "The End" that the last level's
// "next" asks over it while the boxed ad still shows.
TEST_P(AdsOnScreen, NoAdCoversTheResultOrTheEnd) {
  Start(R"({"maxLevel":2,"unlockLevel":3,"unlock1":false,"unlock2":false})");
  ASSERT_EQ(world->Run("frames 2\ntap startBtn\nframes 1\ntap 2\nframes 1\ntap 2\nframes 2\nexpect frame Lv_2\nwait 1\n"
                       "tap rightBtn\nwait 1.5\ntap ykq_dj\nframes 2\ntap trueBtn\nframes 2\n"
                       "drag goods:ykq_dj sw_ds\nwait 2.5\nawait node OverNode 5\nawait active AdClose 3\n"
                       "tap AdClose\nframes 1\nawait active nextBtn 5"),
            "");
  ExpectClear("Rect", Controls(Named("OverNode"), {"icon", "anim"}), "on the result popup of a pass");
  EXPECT_EQ(Ad("Banner"), nullptr) << "the result popup hides the banner";

  ASSERT_EQ(world->Run("tap nextBtn\nframes 2\nexpect active BtnSure"), "");
  SceneObject* end = Named("ChooseTip");
  ASSERT_NE(end, nullptr);
  ExpectClear("Rect", Controls(end, {"Window"}), "on \"The End\"");
  ASSERT_EQ(world->Run("tap BtnSure\nframes 2\nexpect frame MainFrame"), "");
}

TEST_P(AdsOnScreen, NoAdCoversTheResultOfAFailure) {
  Start(R"({"maxLevel":29,"unlockLevel":3,"unlock1":false,"unlock2":false})");
  ASSERT_EQ(world->Run("frames 2\ntap startBtn\nframes 1\ntap 3\nframes 1\ntap 3\nframes 2\nexpect frame Lv_3\n"
                       "tap sw_jqr\nframes 2\nawait node OverNode 3\nawait active AdClose 3\ntap AdClose\nframes 1\n"
                       "await active resetBtn 5"),
            "");
  ExpectClear("Rect", Controls(Named("OverNode"), {"icon", "anim"}), "on the result popup of a failure");
}

INSTANTIATE_TEST_SUITE_P(Screens, AdsOnScreen,
                         ::testing::Values(Screen{1136, 640}, Screen{1920, 1080}, Screen{2340, 1080}, Screen{1024, 768},
                                           Screen{800, 600}),
                         [](const auto& tc) { return std::to_string(tc.param.w) + "x" + std::to_string(tc.param.h); });

// With --ads fail every request fails as an empty network's would: a hint video plays nothing,
// unlocks nothing and opens nothing, and the level goes on.
TEST(AdsFail, AHintVideoUnlocksNothingAndTheLevelGoesOn) {
  World::Options o;
  o.boot = false;
  o.launch.game["ads"] = "fail";
  World w(o);
  w.WriteSave("Set.json", R"({"maxLevel":29,"unlockLevel":2,"unlock1":false,"unlock2":false})");
  w.Boot();
  ASSERT_EQ(w.Run("frames 2\ntap startBtn\nframes 1\ntap 2\nframes 1\ntap 2\nframes 2\nexpect frame Lv_2\nwait 1"), "");
  SceneObject* overlay = w.runtime.FindRoot("TQPluginEmulator");
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->Find("Banner")->activeInHierarchy()) << "no banner was filled";
  ASSERT_EQ(w.Run("tap tiShiBtn\nframes 2\nwait 6"), "");
  EXPECT_FALSE(overlay->Find("RewardedVideo")->activeInHierarchy());
  for (const LevelData& l : DataManage::Instance().levelList) {
    if (l.id == 2) {
      EXPECT_FALSE(l.hint) << "nothing unlocked";
    }
  }
  EXPECT_EQ(NodeManager::GetNode("GetHintNode"), nullptr) << "no video ended, so no popup";
  // The level is still playable, and a second try is no different.
  ASSERT_EQ(w.Run("expect input on\ntap cxb_dj\nframes 2\nexpect active getGoodsPanel\ntap trueBtn\nframes 2\n"
                  "tap tiShiBtn\nwait 6"),
            "");
  for (const LevelData& l : DataManage::Instance().levelList) {
    if (l.id == 2) {
      EXPECT_FALSE(l.hint || l.answer);
    }
  }
}

// The back key asks once, a double press included; pressed again it takes the question away.
TEST(BackKey, TwoPressesShowOneDialogAndAThirdClosesIt) {
  World w;
  const auto& open = TQPluginSDK::EmulatedDialogs::SP().open();
  ASSERT_EQ(w.Run("frames 2\nkey escape\nkey escape\nframes 1\nexpect active Dialog"), "");
  ASSERT_EQ(open.size(), 1u) << "two presses, one dialog";
  EXPECT_FALSE(open.front().title.empty());
  EXPECT_FALSE(open.front().msg.empty());
  ASSERT_EQ(w.Run("wait 0.5\nkey escape\nframes 1\nexpect inactive Dialog"), "");
  EXPECT_TRUE(open.empty());
  EXPECT_FALSE(w.runtime.quitRequested);
  // And it asks again next time.
  ASSERT_EQ(w.Run("wait 0.5\nkey escape\nframes 1\nexpect active Dialog"), "");
  EXPECT_EQ(open.size(), 1u);
}

}  // namespace

namespace {

// Headless (tests, tools) a store link is logged, never handed to the system's URL opener.
TEST(HeadlessRun, StoreLinksAreLoggedNotOpened) {
  World w;
  engine::Log::Clear();
  ASSERT_EQ(w.Run("frames 2\ntap dianZanBtn\nframes 1\ntap moergameBtn\nframes 1"), "");
  EXPECT_GE(engine::Log::Count("[URL] headless, not opened: "), 1u);
  EXPECT_FALSE(engine::Log::Contains("cannot start xdg-open"));
}

}  // namespace

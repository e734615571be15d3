/*
 * Checks how a channel's table of records changes the objects that carry a ChannelLink. A test
 * loads records, attaches an object whose link holds a record ID and then runs a frame. The
 * record's Type chooses between adding a script and replacing the object by a template, and its
 * Info names which one. The table has to come first, since the link acts on its record as the
 * object joins the scene. Later tests go over the shipped channel assets and follow analytics
 * events to their adapter.
 */
#include "game/sdk/ChannelManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/sdk/ChannelScripts.h"
#include "game/sdk/EXAnalysis.h"
#include "game/sdk/SdkAssets.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/game/sdk/SdkTestSupport.h"

using namespace TQChannel;
using V = std::vector<std::string>;

namespace {

class ChannelTest : public rrtest::SdkTest {
protected:
  void SetUp() override {
    canvas = rt.CreateRoot("Canvas");
    // The opener keeps the last argument, which is the URL, and returns true as a successful
    // launch would, so no browser starts.
    engine::Application::SetUrlOpener([this](const V& argv) {
      opened.push_back(argv.back());
      return true;
    });
  }
  // Call this before Linked. The assertion leaves only this helper: on bad JSON the test is marked
  // as failed but carries on.
  void Table(const std::string& json) { ASSERT_TRUE(ChannelInfoVoCfgMgr::SP().Init(json)); }
  // An object with a channel link, made outside the scene and then attached, as a frame's objects
  // are when the frame is instantiated.
  engine::SceneObject* Linked(const std::string& name, int id, bool withButton = false) {
    auto obj = std::make_unique<engine::SceneObject>(name);
    if (withButton) obj->AddComponent<engine::Button>();
    // The ID has to be set while the object is still detached, because AddChild is the point where
    // the link reads it.
    obj->AddComponent<ChannelLink>()->ID = id;
    return canvas->AddChild(std::move(obj));
  }

  engine::SceneObject* canvas = nullptr;
  V opened;
};

// Names are matched exactly: "oppo" has an asset of its own, while "Oppo" falls back to the
// default one, as does an unlisted channel such as "huawei".
TEST_F(ChannelTest, ConfigurationAssetByChannelName) {
  struct Case {
    const char* name;
    const char* path;
  };
  for (const Case& c : {Case{"appstore", "Config/ChannelAppStoreCfg"},
                        Case{"googleplay", "Config/ChannelGooglePlayCfg"}, Case{"taptap", "Config/ChannelTapTapCfg"},
                        Case{"oppo", "Config/ChannelOppoCfg"}, Case{"vivo", "Config/ChannelVivoCfg"},
                        Case{"m4399", "Config/ChannelM4399Cfg"}, Case{"m233", "Config/ChannelM233Cfg"},
                        Case{"review", "Config/ChannelReviewNoAdsCfg"}, Case{"Oppo", "Config/ChannelDefualtCfg"},
                        Case{"", "Config/ChannelDefualtCfg"}, Case{"huawei", "Config/ChannelDefualtCfg"}})
    EXPECT_EQ(ChannelManager::ConfigPathFor(c.name), c.path) << c.name;
  InstallRecordingSystem();
  EXPECT_EQ(ChannelManager::ChannelName(), "test");
}

TEST_F(ChannelTest, HideRecordHidesLinkedObjectsWhenTheyStart) {
  Table(R"([{"ID":3,"Type":0,"Info":"HideObjectScript"}])");
  engine::SceneObject* a = Linked("moergameBtn", 3);
  engine::SceneObject* b = Linked("other", 3);
  engine::SceneObject* c = Linked("untouched", 4);
  EXPECT_TRUE(a->activeSelf()) << "hidden when it first starts, not before";
  Frame();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(c->activeSelf());
}

TEST_F(ChannelTest, RateRecordMakesTheButtonOpenTheStorePage) {
  Table(R"([{"ID":5,"Type":0,"Info":"RateOpenUrlScript","Others":{"Key1":"https://store.example/app"}}])");
  engine::SceneObject* btn = Linked("dianZanBtn", 5, true);
  // The script is already there before any frame has run, with its URL taken from Key1 of the
  // record's Others.
  auto* script = btn->GetComponent<RateOpenUrlScript>();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->m_URL, "https://store.example/app") << "set before the script first starts";
  Frame();
  btn->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(opened, V{"https://store.example/app"});
}

// With Go set, the record acts on that object and the link's own holder is left alone, so target
// is hidden while holder stays active.
TEST_F(ChannelTest, LinkMayNameAnotherObject) {
  Table(R"([{"ID":3,"Type":0,"Info":"HideObjectScript"}])");
  engine::SceneObject* target = canvas->CreateChild("target");
  auto holder = std::make_unique<engine::SceneObject>("holder");
  auto* link = holder->AddComponent<ChannelLink>();
  link->ID = 3;
  link->Go = target;
  engine::SceneObject* h = canvas->AddChild(std::move(holder));
  Frame();
  EXPECT_FALSE(target->activeSelf());
  EXPECT_TRUE(h->activeSelf());
}

// Several ways for a record to have no effect: Type 7 is neither script nor template, ID 3 has no
// Type, which is not read as 0, ID 4 names a real component that is not a channel script, and 99
// has no record at all.
TEST_F(ChannelTest, RecordsThatDoNothing) {
  Table(R"([{"ID":1,"Type":0,"Info":""},{"ID":2,"Type":7,"Info":"HideObjectScript"},{"ID":3,"Info":"HideObjectScript"},
            {"ID":4,"Type":0,"Info":"Button"},{"ID":5,"Type":1,"Info":""}])");
  std::vector<engine::SceneObject*> objs;
  for (int id : {1, 2, 3, 4, 5, 99}) objs.push_back(Linked("o" + std::to_string(id), id));
  Frame();
  for (auto* o : objs) {
    EXPECT_TRUE(o->activeSelf()) << o->name();
    EXPECT_EQ(o->components().size(), 1u) << o->name() << " got nothing added";
  }
  EXPECT_TRUE(engine::Log::Contains("names Button, which is not a channel script"));
}

// The object sits between two siblings, so a replacement appended at the end would be noticed:
// index 1 must hold Stand and the count must stay at 3.
TEST_F(ChannelTest, TemplateRecordReplacesTheObjectInPlace) {
  rrtest::TempDir dir;
  std::filesystem::create_directories(dir / "Templates/Channel");
  rrtest::WriteFile(dir / "Templates/Channel/Stand.json", R"({"name":"Stand","rect":{"anchoredPosition":[5,6]}})");
  TQPluginSDK::SdkAssets::SetRoots({dir.path()});
  Table(R"([{"ID":2,"Type":1,"Info":"Channel/Stand"},{"ID":3,"Type":1,"Info":"Channel/Missing"}])");
  engine::SceneObject* panel = canvas->CreateChild("panel");
  panel->CreateChild("first");
  auto doomed = std::make_unique<engine::SceneObject>("moergameBtn");
  doomed->AddComponent<ChannelLink>()->ID = 2;
  // A Ref turns false once its object is destroyed, so it can be tested after the frame, where a
  // plain pointer would dangle.
  engine::Ref<engine::SceneObject> original = panel->AddChild(std::move(doomed));
  panel->CreateChild("last");
  Frame();
  EXPECT_FALSE(original) << "the linked object is gone";
  ASSERT_EQ(panel->childCount(), 3u);
  EXPECT_EQ(panel->GetChild(1)->name(), "Stand") << "in the place of the original";
  EXPECT_EQ(panel->GetChild(1)->rectTransform()->anchoredPosition, (engine::Vector2{5, 6}));

  engine::SceneObject* kept = Linked("kept", 3);
  Frame();
  EXPECT_EQ(kept->name(), "kept") << "no template: the original stays";
}

// ID 1 is the rate record in the shipped assets and the object has a button, so the absent script
// comes from the failed load.
TEST_F(ChannelTest, MissingChannelAssetLeavesEveryObjectAlone) {
  EXPECT_FALSE(ChannelManager::SP().Init("Config/NoSuchChannelCfg"));
  EXPECT_TRUE(engine::Log::Contains("text is null"));
  engine::SceneObject* o = Linked("dianZanBtn", 1, true);
  Frame();
  EXPECT_EQ(o->GetComponent<RateOpenUrlScript>(), nullptr);
}

TEST_F(ChannelTest, OtherSDKButtonCallsThePlugin) {
  struct Other : TQPluginSDK::TQOtherSDKPlugin {
    V* log;
    void CustomMethod(const std::string& s, const std::string& m) override { log->push_back(s + "." + m); }
  };
  struct Sys : rrtest::RecordingSystem {
    Other other;
    TQPluginSDK::TQOtherSDKPlugin* TQOtherSDKPlugin() override { return &other; }
  };
  auto sys = std::make_unique<Sys>();
  V calls;
  // The pointer is set before the move, since the manager owns the system afterwards and sys is
  // empty. Calls land in a vector of the test, which stays readable.
  sys->other.log = &calls;
  TQPluginSDK::TQPluginSDKMgr::Init(std::move(sys));
  Table(
      R"([{"ID":6,"Type":0,"Info":"OtherSDKMethodScript","Others":{"SDK":"OppoGameCenter","Method":"JumpLeisureSubject"}}])");
  engine::SceneObject* btn = Linked("oppo", 6, true);
  Frame();
  btn->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(calls, V{"OppoGameCenter.JumpLeisureSubject"});
}

// The nine shipped channel assets: each loads, every rate link is an openable URL, every script
// record names a channel script and every template record names a template that exists.
TEST(ChannelAssetsTest, EveryShippedChannelConfigurationIsUsable) {
  for (const char* channel : {"appstore", "googleplay", "taptap", "oppo", "vivo", "m4399", "m233", "review", "none"}) {
    engine::Runtime rt;
    const std::string path = ChannelManager::ConfigPathFor(channel);
    ASSERT_TRUE(ChannelManager::SP().Init(path)) << path;
    const auto& table = ChannelInfoVoCfgMgr::SP().ItemTable();
    ASSERT_FALSE(table.empty()) << path;
    // Record 1 must be the rate link in each of these channels. If Key1 is absent, at() throws,
    // which also fails the test.
    const ChannelInfoVo* rate = ChannelInfoVoCfgMgr::SP().GetConfig(1);
    ASSERT_NE(rate, nullptr) << path;
    EXPECT_EQ(rate->Info, "RateOpenUrlScript") << path;
    EXPECT_TRUE(engine::Application::IsOpenableURL(rate->Others.at("Key1"))) << path;
    for (const auto& [id, vo] : table) {
      if (vo.Type == 0) {
        EXPECT_TRUE(ChannelScripts::IsRegistered(vo.Info)) << path << " " << id;
      } else if (vo.Type == 1) {
        // A non-null template would not reveal problems that were only logged, so the log length
        // is compared before and after the load.
        const size_t logged = engine::Log::Lines().size();
        EXPECT_NE(engine::AssetDatabase::Current().LoadTemplate(vo.Info), nullptr) << path << " " << id;
        EXPECT_EQ(engine::Log::Lines().size(), logged) << "template " << vo.Info << " loads without problems";
      }
    }
  }
}

// Turns an event into one string: the ID alone when the parameters are null, otherwise the ID with
// their number, so one parameter gives "with+1".
struct RecordingAnalytics : IAnalysisAdapter {
  V events;
  void CustomEvent(const std::string& id, const TQPluginSDK::TQAnalysisParams* p) override {
    events.push_back(id + (p ? "+" + std::to_string(p->size()) : ""));
  }
};

TEST(EXAnalysisTest, EventsGoToTheAdapterOrNowhere) {
  engine::Runtime rt;
  EXAnalysis::CustomEvent("dropped");  // no adapter
  // The test keeps its own reference to read the events after Init. The event sent earlier must
  // not be among them, which shows it was dropped and not held back.
  auto adapter = std::make_shared<RecordingAnalytics>();
  EXAnalysis::Init(adapter);
  EXAnalysis::CustomEvent("解锁关卡 3");
  EXAnalysis::CustomEvent("with", TQPluginSDK::TQAnalysisParams{{"a", 1.0}});
  EXPECT_EQ(adapter->events, (V{"解锁关卡 3", "with+1"}));
  EXAnalysisAdpater().CustomEvent("no plug-in yet", nullptr);  // dropped too
}

}  // namespace

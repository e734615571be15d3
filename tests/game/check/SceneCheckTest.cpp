// The scene check: every level at every screen size and language, every popup at two sizes, and
// a fixture scene that shows each fault the check catches. Faults are listed one a line for a
// person to fix; RR_SCENE_CHECK_LEVELS picks levels and RR_SCENE_CHECK_REPORT collects the lines
// (tests/scripts/README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/PictureWords.h"
#include "engine/assets/Texture.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/play/LTLocalization.h"
#include "tests/game/check/GameScreens.h"
#include "tests/game/check/SceneCheck.h"
#include "tests/game/shell/GameWorld.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using namespace scenecheck;

// --- the fixture -----------------------------------------------------------------------------------

// Window pixels (top-left origin) on the 1136 × 640 fixture screen, whose canvas units are pixels.
void Place(SceneObject* o, float x, float y, float w, float h) {
  engine::RectTransform* rt = o->rectTransform();
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  rt->anchoredPosition = {x, -y};
  rt->sizeDelta = {w, h};
}

SceneObject* Picture(SceneObject* parent, const std::string& name, float x, float y, float w, float h) {
  SceneObject* o = parent->CreateChild(name);
  Place(o, x, y, w, h);
  o->AddComponent<engine::Image>();
  return o;
}
SceneObject* Button(SceneObject* parent, const std::string& name, float x, float y, float w, float h) {
  SceneObject* o = Picture(parent, name, x, y, w, h);
  o->AddComponent<engine::Selectable>();
  return o;
}
SceneObject* Label(SceneObject* parent, const std::string& name, const std::string& words, float x, float y) {
  SceneObject* o = parent->CreateChild(name);
  Place(o, x, y, 300, 60);
  auto* t = o->AddComponent<engine::Text>();
  t->text = words;
  t->fontSize = 28;
  t->raycastTarget = false;
  return o;
}

enum Faulty : unsigned {
  kButtonUnderBanner = 1,
  kZoneUnderRect = 2,
  kLabelsOverlap = 4,
  kTextOffScreen = 8,
  kBubbleTwice = 16,
  kArrowOverObject = 32,
  kPictureWordsUnderBanner = 64,
  kWordsCut = 1024,
  // Not faults by themselves: what the player cannot see or reach is not checked.
  kMaskOverAll = 128,      // the level's full-screen mask is up (the level is over)
  kBoxOverLabels = 256,    // an opaque box drawn over the overlapping labels
  kGlassOverLabels = 512,  // the same box, half transparent
};

// A small level: a tappable object, a drop zone, labels, a picture with words, a HUD with a pan
// arrow, and the two ad views where the emulated plug-in puts them. Each flag moves one thing
// into a faulty place; without flags nothing is at fault.
struct Fixture {
  explicit Fixture(unsigned faults) : world(false) {
    SceneObject* level = world.canvas->CreateChild("Level");
    level->rectTransform()->Stretch();
    SceneObject* back = level->CreateChild("Back");
    back->rectTransform()->Stretch();
    Picture(back, "bg", 0, 0, 1136, 640)->GetComponent<engine::Image>()->raycastTarget = true;
    // The banner sits at 328..808 × 0..75, the boxed ad at 418..718 × 195..445.
    Button(back, "sw_tv", faults & kButtonUnderBanner ? 500 : 100, faults & kButtonUnderBanner ? 20 : 120, 160, 120);
    SceneObject* zone = Picture(back, "sw_zone", faults & kZoneUnderRect ? 450 : 780, 260, 180, 140);
    zone->AddComponent<engine::BoxCollider2D>();
    Label(back, "caption", "Remote on the sofa", 100, 300);
    Label(back, "note", "Batteries inside", faults & kLabelsOverlap ? 140 : 100, faults & kLabelsOverlap ? 310 : 360);
    Label(back, "sign", "Exit", faults & kTextOffScreen ? 1100 : 900, 440);
    Label(back, "bubble", "So dark... feel around?", 100, 420);
    if (faults & kBubbleTwice) Label(back, "bubble2", "So dark... feel around?", 520, 470);
    // Two lines' worth of words in a box one line high: the second line is not drawn.
    Label(back, "hint", faults & kWordsCut ? "The remote is under the sofa, behind the cushion" : "Look low", 520, 560);
    // A picture whose words are drawn in its lower half only: the check must use them, not the
    // whole picture (whose top half may lie under the banner).
    SceneObject* sign = Picture(back, "sw_sign", faults & kPictureWordsUnderBanner ? 340 : 880,
                                faults & kPictureWordsUnderBanner ? -40 : 40, 200, 100);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = sprite->path = "Fixture/sign";
    sprite->texture = engine::Texture::Create(200, 100, engine::Color::white());
    sprite->rect = {0, 0, 200, 100};
    auto words = std::make_shared<engine::PictureWords>();
    words->ch = words->en = words->jp = "Open";
    words->box = {0.2f, 0.7f, 0.6f, 0.25f};
    words->size = 20;
    sprite->words = words;
    sign->GetComponent<engine::Image>()->sprite = sprite;

    if (faults & (kBoxOverLabels | kGlassOverLabels)) {
      auto* box = Picture(back, "sw_box", 120, 290, 320, 90)->GetComponent<engine::Image>();
      box->color = engine::Color{0.6f, 0.4f, 0.2f, faults & kGlassOverLabels ? 0.5f : 1.f};
    }
    if (faults & kMaskOverAll) Picture(level, "Mask", 0, 0, 1136, 640)->GetComponent<engine::Image>()->color.a = 0.5f;

    SceneObject* hud = level->CreateChild("MenuFrame");
    hud->rectTransform()->Stretch();
    Button(hud, "rightBtn", 1050, 230, 72, 120);
    if (faults & kArrowOverObject) Button(back, "sw_board", 1000, 250, 120, 100);
    hudRoot = hud;

    auto plugin = std::make_unique<SceneObject>("TQPluginEmulator");
    plugin->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    auto* scaler = plugin->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    plugin->AddComponent<engine::GraphicRaycaster>();
    SceneObject* root = world.runtime.AdoptRoot(std::move(plugin));
    ads.push_back(Picture(root, "Banner", 328, 0, 480, 75));
    ads.push_back(Picture(root, "Rect", 418, 195, 300, 250));
    world.Frames(1);
  }

  std::vector<Fault> Check() const {
    Scene s;
    s.scope = world.canvas;
    s.ads = ads;
    s.hud = hudRoot;
    s.zoneNames = {"sw_zone"};
    return SceneCheck().Check(s);
  }

  shelltest::World world;
  std::vector<const SceneObject*> ads;
  const SceneObject* hudRoot = nullptr;
};

std::string Lines(const std::vector<Fault>& faults) {
  std::string s;
  for (const Fault& f : faults) s += Describe(f, "fixture") + "\n";
  return s;
}

TEST(SceneCheckFixture, AClearSceneHasNoFault) {
  Fixture f(0);
  EXPECT_EQ(Lines(f.Check()), "");
  EXPECT_EQ(SceneCheck()
                .Labels([&] {
                  Scene s;
                  s.scope = f.world.canvas;
                  return s;
                }())
                .size(),
            6u)
      << "five texts and the picture's words";
}

struct FaultCase {
  const char* name;
  unsigned faults;
  FaultKind kind;
  const char* path;
  float minPercent;
};

// Named in test listings by its case, not as bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SceneCheckCatches : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SceneCheckCatches, TheFaultAndNothingElse) {
  const FaultCase& c = GetParam();
  Fixture f(c.faults);
  const std::vector<Fault> faults = f.Check();
  ASSERT_EQ(faults.size(), 1u) << Lines(faults);
  EXPECT_EQ(faults[0].kind, c.kind) << Lines(faults);
  EXPECT_EQ(faults[0].path, c.path);
  EXPECT_GE(faults[0].percent, c.minPercent) << Lines(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SceneCheckCatches,
    ::testing::Values(
        FaultCase{"ButtonUnderBanner", kButtonUnderBanner, FaultKind::UnderAd, "Canvas/Level/Back/sw_tv", 30},
        FaultCase{"ZoneUnderBoxedAd", kZoneUnderRect, FaultKind::UnderAd, "Canvas/Level/Back/sw_zone", 80},
        FaultCase{"TwoLabelsOverlap", kLabelsOverlap, FaultKind::LabelsOverlap, "Canvas/Level/Back/note", 10},
        FaultCase{"TextOffTheScreen", kTextOffScreen, FaultKind::OffScreen, "Canvas/Level/Back/sign", 5},
        FaultCase{"BubbleTwice", kBubbleTwice, FaultKind::ShownTwice, "Canvas/Level/Back/bubble2", 100},
        FaultCase{"ArrowOverATappableObject", kArrowOverObject, FaultKind::HudOverScene, "Canvas/Level/Back/sw_board",
                  20},
        FaultCase{"PictureWordsUnderBanner", kPictureWordsUnderBanner, FaultKind::UnderAd,
                  "Canvas/Level/Back/sw_sign/words", 50},
        FaultCase{"WordsCutByTheirBox", kWordsCut, FaultKind::WordsCut, "Canvas/Level/Back/hint", 100}),
    [](const auto& tc) { return std::string(tc.param.name); });

// What a player cannot see or reach is left alone, and only that.
struct HiddenCase {
  const char* name;
  unsigned faults;
  size_t expected;
};

void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class SceneCheckLeaves : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(SceneCheckLeaves, WhatIsNotOnShow) {
  Fixture f(GetParam().faults);
  EXPECT_EQ(f.Check().size(), GetParam().expected) << Lines(f.Check());
}

INSTANTIATE_TEST_SUITE_P(Hidden, SceneCheckLeaves,
                         ::testing::Values(HiddenCase{"AButtonBehindTheMask", kButtonUnderBanner | kMaskOverAll, 0},
                                           HiddenCase{"LabelsInsideAClosedBox", kLabelsOverlap | kBoxOverLabels, 0},
                                           HiddenCase{"LabelsBehindGlass", kLabelsOverlap | kGlassOverLabels, 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// --- the game --------------------------------------------------------------------------------------

std::string Where(int level, const ScreenSize& s, const std::string& lang, const std::string& moment) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "level %02d", level);
  return std::string(buf) + " " + s.Name() + " " + lang + " " + moment;
}

// Checks a screen and keeps its lines; a fault seen already in the same opening (same object,
// kind and other party) at an earlier moment is not repeated.
struct Findings {
  std::vector<std::string> lines;
  std::set<std::string> seen;
  void Add(const std::vector<Fault>& faults, const std::string& opening, const std::string& where) {
    for (const Fault& f : faults)
      if (seen.insert(opening + "|" + f.path + "|" + KindName(f.kind) + "|" + f.other).second)
        lines.push_back(Describe(f, where));
  }
  std::string Text() const {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
};

// One opening of a level. A label that runs off the screen at one pan stop is no fault when
// another stop shows it whole: that is what panning is for. So off-screen faults wait for the
// last stop.
struct Opening {
  Opening(Findings& f, std::string openingKey) : found(f), key(std::move(openingKey)) {}
  // `onlyAdsAndEdges`: while the riddle strip shows over the scene for its first seconds it may
  // lie on the scene's labels; it must only stay clear of the ads and the screen's edges.
  void Look(const SceneCheck& check, const Scene& scene, const std::string& where, bool onlyAdsAndEdges = false) {
    std::vector<Fault> now;
    for (Fault& f : check.Check(scene)) {
      if (onlyAdsAndEdges && f.kind != FaultKind::UnderAd && f.kind != FaultKind::OffScreen) continue;
      if (f.kind == FaultKind::OffScreen) {
        offScreen.try_emplace(f.path, f, where);
      } else {
        now.push_back(std::move(f));
      }
    }
    found.Add(now, key, where);
    // Where the check sees each label's words, for someone wondering why one is (not) at fault.
    if (const char* v = std::getenv("RR_SCENE_CHECK_LABELS"); v && *v)
      for (const SceneCheck::Label& l : check.Labels(scene))
        std::fprintf(stderr, "%s: %s \"%s\" ink [%.0f, %.0f] - [%.0f, %.0f]\n", where.c_str(), PathOf(l.object).c_str(),
                     l.text.c_str(), l.ink.x0, l.ink.y0, l.ink.x1, l.ink.y1);
    const Box screen{0, 0, scene.screen.x, scene.screen.y};
    for (const SceneCheck::Label& l : check.Labels(scene))
      if (l.ink.Intersect(screen).area() >= l.ink.area()) wholeSomewhere.insert(PathOf(l.object));
  }
  void Finish() {
    for (const auto& [path, faultAt] : offScreen)
      if (!wholeSomewhere.count(path)) found.Add({faultAt.first}, key, faultAt.second);
  }

  Findings& found;
  std::string key;
  std::map<std::string, std::pair<Fault, std::string>> offScreen;
  std::set<std::string> wholeSomewhere;
};

// Screens a level reaches only through play that the check looks at too, once the opening and
// its pan stops are done: commands from the last stop, and the name the lines give the moment.
struct LaterMoment {
  int level;
  const char* name;
  const char* script;
};
const LaterMoment kLaterMoments[] = {
    // The lamp pops and the room goes dark, with its bubble.
    {30, "dark", "tap sw_dp\nwait 3"},
};

class SceneCheckLevel : public ::testing::TestWithParam<int> {};

TEST_P(SceneCheckLevel, EverySizeAndLanguage) {
  const int level = GetParam();
  if (!LevelSelected(level)) GTEST_SKIP() << "not in RR_SCENE_CHECK_LEVELS";
  Findings found;
  for (const ScreenSize& size : LevelScreens())
    for (const std::string& lang : Languages()) {
      GameScreens game(size, lang);
      ASSERT_EQ(game.OpenLevel(level), "") << Where(level, size, lang, "opening");
      const SceneCheck check;
      Opening opening(found, size.Name() + lang);
      // The riddle strip shows for its first seconds: the level is looked at once while it
      // shows, then once it has faded.
      ASSERT_EQ(game.Wait(1), "");
      opening.Look(check, game.SceneNow(), Where(level, size, lang, "opening"), true);
      ASSERT_EQ(game.Wait(4.5), "");
      const int stops = game.PanStops();
      for (int stop = 1; stop <= stops; ++stop) {
        if (stop > 1) {
          ASSERT_EQ(game.PanRight(), "") << Where(level, size, lang, "pan");
        }
        opening.Look(check, game.SceneNow(),
                     Where(level, size, lang,
                           stops > 1 ? "stop " + std::to_string(stop) + "/" + std::to_string(stops) : "settled"));
      }
      for (const LaterMoment& m : kLaterMoments) {
        if (m.level != level) continue;
        ASSERT_EQ(game.Run(m.script), "") << Where(level, size, lang, m.name);
        opening.Look(check, game.SceneNow(), Where(level, size, lang, m.name));
      }
      opening.Finish();
    }
  AppendToReport(found.lines);
  EXPECT_TRUE(found.lines.empty()) << found.lines.size() << " fault(s):\n" << found.Text();
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneCheckLevel, ::testing::Range(1, 31),
                         [](const auto& tc) { return "Level" + std::to_string(tc.param); });

// A popup: how to bring it up from a level, and the object that holds it.
struct PopupCase {
  const char* name;
  int level;
  std::function<std::string(GameScreens&)> open;
  const char* scope;
  bool secretsFound = true;
};

const std::vector<PopupCase>& Popups() {
  static const std::vector<PopupCase> cases{
      {"ResultPassed", 2, [](GameScreens& g) { return g.FinishLevel(true); }, "OverNode"},
      {"ResultFailed", 2, [](GameScreens& g) { return g.FinishLevel(false); }, "OverNode"},
      {"TheEndAfter29", 29,
       [](GameScreens& g) {
         std::string f = g.FinishLevel(true);
         return f.empty() ? g.Run("tap nextBtn\nawait active ChooseTip 3\nframes 30") : f;
       },
       "ChooseTip", false},
      {"TheEndAfter30", 30,
       [](GameScreens& g) {
         std::string f = g.FinishLevel(true);
         return f.empty() ? g.Run("tap nextBtn\nawait active ChooseTip 3\nframes 30") : f;
       },
       "ChooseTip"},
      {"GetHintNode", 2,
       [](GameScreens& g) { return g.Run("tap tiShiBtn\nframes 2\nawait node GetHintNode 10\nframes 30"); },
       "GetHintNode"},
      {"HintNode", 2,
       [](GameScreens& g) {
         return g.Run(
             "tap tiShiBtn\nframes 2\nawait node GetHintNode 10\nframes 30\ntap btn_hdda\nframes 2\n"
             "await active btn_wzda 10\nframes 2\ntap btn_wzda\nawait node HintNode 3\nframes 30");
       },
       "HintNode"},
      {"MenuNode", 2, [](GameScreens& g) { return g.Run("tap menuBtn\nframes 2\nexpect node MenuNode\nframes 30"); },
       "MenuNode"},
      {"GuideNode", 2,
       [](GameScreens& g) {
         return g.Run("tap menuBtn\nframes 2\ntap guideBtn\nframes 2\nexpect node GuideNode\nframes 30");
       },
       "GuideNode"},
      {"GoodsReceived", 2,
       [](GameScreens& g) { return g.Run("tap cxb_dj\nframes 2\nexpect active getGoodsPanel\nframes 30"); },
       "getGoodsPanel"},
  };
  return cases;
}

class SceneCheckPopup : public ::testing::TestWithParam<size_t> {};

TEST_P(SceneCheckPopup, TwoSizesEveryLanguage) {
  const PopupCase& c = Popups()[GetParam()];
  Findings found;
  for (const ScreenSize& size : PopupScreens())
    for (const std::string& lang : Languages()) {
      GameScreens game(size, lang, c.secretsFound);
      const std::string where = Where(c.level, size, lang, c.name);
      ASSERT_EQ(game.OpenLevel(c.level), "") << where;
      ASSERT_EQ(game.Wait(5.5), "") << where;
      ASSERT_EQ(c.open(game), "") << where;
      const SceneObject* scope = game.Find(c.scope);
      ASSERT_NE(scope, nullptr) << where << ": " << c.scope << " is not on show";
      found.Add(SceneCheck().Check(game.SceneNow(scope)), where, where);
    }
  AppendToReport(found.lines);
  EXPECT_TRUE(found.lines.empty()) << found.lines.size() << " fault(s):\n" << found.Text();
}

// The result popup's caption tells each level's own outcome, so its words change with every row
// of the table: each one, in each language, must fit its box and clear the popup's other words.
TEST(SceneCheckResultCaptions, EveryRowFitsInEveryLanguage) {
  Findings found;
  for (const ScreenSize& size : PopupScreens())
    for (const std::string& lang : Languages()) {
      GameScreens game(size, lang, true);
      const std::string where = Where(2, size, lang, "result captions");
      ASSERT_EQ(game.OpenLevel(2), "") << where;
      ASSERT_EQ(game.Wait(5.5), "") << where;
      ASSERT_EQ(game.FinishLevel(false), "") << where;
      // The table is the game's asset: read it once the game's runtime is up.
      std::vector<std::string> keys;
      for (const LTLocalizationData& column : LTLocalization::Table())
        for (const auto& [key, words] : column.LanguageData)
          if (key.rfind("over", 0) == 0 && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
      ASSERT_FALSE(keys.empty()) << "no result captions in the table";
      SceneObject* caption = game.Find("caption");
      ASSERT_NE(caption, nullptr) << where;
      auto* text = caption->GetComponent<engine::Text>();
      ASSERT_NE(text, nullptr) << where;
      for (const std::string& key : keys) {
        text->text = LTLocalization::GetText(key);
        found.Add(SceneCheck().Check(game.SceneNow(game.Find("OverNode"))), where + " " + key, where + " " + key);
      }
    }
  AppendToReport(found.lines);
  EXPECT_TRUE(found.lines.empty()) << found.lines.size() << " fault(s):\n" << found.Text();
}

INSTANTIATE_TEST_SUITE_P(Popups, SceneCheckPopup, ::testing::Range(size_t{0}, Popups().size()),
                         [](const auto& tc) { return std::string(Popups()[tc.param].name); });

}  // namespace

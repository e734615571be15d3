/*
 * Writes JSON templates into a temporary asset root, loads them through the asset database, and
 * checks the dormant object trees that result and the live clones made from them. Two components
 * registered here supply the fields to fill: one has a sprite and a colour, the other references,
 * plain values and an animation clip. The fixture points the current database at the temporary
 * folder before each test, so template names resolve under its Templates folder. Tests on faulty
 * input clear the log just before loading, then check both the message texts and the total number
 * of lines.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/assets/TempAssets.h"

using namespace engine;
using rrtest::QuietLog;
using rrtest::TempAssets;

namespace {

class TplPicture : public Component {
  RR_COMPONENT(TplPicture)
public:
  // Written in JSON as a name below the Sprites folder without its extension: "Goods/d_ykq" stands
  // for Sprites/Goods/d_ykq.png.
  SpritePtr sprite;
  Color color = Color::white();
  // Left out of Bind, so it reflects lifecycle calls alone: 0 means the object is still dormant, 1
  // that a clone has gone live.
  int awakes = 0;
  void Awake() override { ++awakes; }
};
void TplPicture::Bind(ClassBinder<TplPicture>& b) {
  // These strings are the JSON keys and also appear in error texts such as "TplPicture.sprite", so
  // renaming one means changing the templates and expected messages below.
  b.field("sprite", &TplPicture::sprite).field("color", &TplPicture::color);
}
RR_REGISTER(TplPicture)

class TplLinks : public Component {
  RR_COMPONENT(TplLinks)
public:
  // Given in JSON as a path such as "Panel/startBtn". After Instantiate it must point into the
  // clone, not back into the template.
  Ref<SceneObject> target;
  // Takes the same kind of path as target, but resolves to the TplPicture component on the object
  // found there.
  Ref<TplPicture> picture;
  std::vector<Ref<SceneObject>> list;
  float speed = 0;
  std::string label;
  // Accepts two JSON forms: a string naming a file below Clips, or an object that defines the clip
  // in place.
  AnimationClipPtr clip;
};
void TplLinks::Bind(ClassBinder<TplLinks>& b) {
  b.field("target", &TplLinks::target)
      .field("picture", &TplLinks::picture)
      .field("list", &TplLinks::list)
      .field("speed", &TplLinks::speed)
      .field("label", &TplLinks::label)
      .field("clip", &TplLinks::clip);
}
RR_REGISTER(TplLinks)

class TemplateTest : public ::testing::Test {
protected:
  // Declared first because members are built in order and destroyed in reverse: the runtime is up
  // before the folder and the database reference, and outlives both.
  Runtime rt;
  TempAssets files;
  AssetDatabase& db = AssetDatabase::Current();
  // Each test gets a fresh fixture and so an empty folder of its own; files written by one test
  // can't be found by another.
  void SetUp() override { db.SetRoots({files.root}); }
};

// References point forwards (to a later sibling), backwards and at the root itself; the tree keeps
// its authored order, flags and rect values.
const char* kFrame = R"({
  "name": "MainFrame",
  "rect": {"stretch": true},
  "components": [
    {"type": "TplLinks", "target": "Panel/startBtn", "picture": "Panel/startBtn",
     "list": [".", "Back", "Panel"], "speed": 2.5, "label": "main"}
  ],
  "children": [
    {"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [20, -10], "rotation": 15, "scale": 2},
     "components": [{"type": "TplPicture", "color": "#FF000080", "enabled": false}]},
    {"name": "Panel", "active": false, "children": [
      // comments are allowed in hand-written templates
      {"name": "startBtn", "rect": {"anchoredPosition": [10, -20], "sizeDelta": [200, 80], "pivot": [0, 1]},
       "components": [{"type": "TplPicture"}]}
    ]},
    {"name": "Plain", "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90]}}
  ]
})";

TEST_F(TemplateTest, LoadsADormantTreeThatInstantiatesWithRemappedReferences) {
  files.Write("Templates/Frames/MainFrame.json", kFrame);
  // Drops earlier lines so that the emptiness check below speaks for this load alone.
  Log::Clear();
  const SceneObject* tpl = db.LoadTemplate("Frames/MainFrame");
  ASSERT_TRUE(tpl);
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
  EXPECT_FALSE(tpl->inScene());
  ASSERT_EQ(tpl->childCount(), 3u);
  EXPECT_EQ(tpl->GetChild(0)->name(), "Back");
  EXPECT_EQ(tpl->GetChild(2)->name(), "Plain");
  EXPECT_FALSE(tpl->GetChild(1)->activeSelf());
  EXPECT_EQ(tpl->Find("Panel/startBtn")->GetComponent<TplPicture>()->awakes, 0);  // dormant: no lifecycle

  const RectTransform* back = tpl->GetChild(0)->rectTransform();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->anchorMax, (Vector2{1, 1}));
  EXPECT_EQ(back->sizeDelta, (Vector2{20, -10}));
  // The template gives rotation as the single number 15, which becomes the z angle; the single
  // scale 2 on the next line spreads to all three axes.
  EXPECT_EQ(back->localEulerAngles().z, 15.f);
  EXPECT_EQ(back->localScale(), (Vector3{2, 2, 2}));
  const auto* pic = tpl->GetChild(0)->GetComponent<TplPicture>();
  EXPECT_FALSE(pic->enabled());
  // The last two digits of "#FF000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502. The
  // tolerance absorbs float rounding.
  EXPECT_NEAR(pic->color.a, 128 / 255.f, 1e-6);
  const SceneObject* plain = tpl->GetChild(2);
  // Plain is authored with "transform" instead of "rect", so it must get an ordinary transform and
  // no RectTransform.
  EXPECT_FALSE(plain->rectTransform());
  EXPECT_EQ(plain->transform()->localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(tpl->Find("Panel/startBtn")->rectTransform()->pivot, (Vector2{0, 1}));

  SceneObject* canvas = rt.CreateRoot("Canvas");
  SceneObject* a = Instantiate(tpl, canvas);
  // A second clone exposes a reference that was resolved once and then shared: each instance has
  // to point at its own children.
  SceneObject* b = Instantiate(tpl, canvas);
  for (SceneObject* inst : {a, b}) {
    auto* links = inst->GetComponent<TplLinks>();
    ASSERT_TRUE(links);
    EXPECT_EQ(links->target.get(), inst->Find("Panel/startBtn"));
    EXPECT_EQ(links->picture.get(), inst->Find("Panel/startBtn")->GetComponent<TplPicture>());
    ASSERT_EQ(links->list.size(), 3u);
    // The path "." in the list means the object itself, so after cloning it has to be the clone's
    // root.
    EXPECT_EQ(links->list[0].get(), inst);
    EXPECT_EQ(links->list[1].get(), inst->Find("Back"));
    EXPECT_EQ(links->speed, 2.5f);
    EXPECT_EQ(links->label, "main");
    EXPECT_FALSE(inst->Find("Panel")->activeSelf());
    EXPECT_FALSE(inst->Find("Back")->GetComponent<TplPicture>()->enabled());
  }
  EXPECT_NE(a->Find("Panel"), b->Find("Panel"));
  // The template itself is untouched by its clones going live.
  EXPECT_EQ(tpl->Find("Back")->GetComponent<TplPicture>()->awakes, 0);
  // Back's picture is authored with "enabled": false, yet Awake has run once on it: a disabled
  // component still wakes when its active object enters the scene.
  EXPECT_EQ(a->Find("Back")->GetComponent<TplPicture>()->awakes, 1);
}

TEST_F(TemplateTest, IsParsedOnceAndCachedByFile) {
  files.Write("Templates/Frames/MainFrame.json", kFrame);
  // The counter is compared as a difference, so parses made before this point don't matter.
  const int before = db.parseCount();
  const SceneObject* first = db.LoadTemplate("Frames/MainFrame");
  EXPECT_EQ(db.LoadTemplate("Frames/MainFrame"), first);
  // A different spelling of the same file must hit the same entry, so the cache can't be keyed by
  // the raw name. After three loads the counter has risen by one.
  EXPECT_EQ(db.LoadTemplate("Frames/./MainFrame"), first);
  EXPECT_EQ(db.parseCount(), before + 1);
  // Instantiating by name goes through the cache too, which is why the parse count checked below
  // has not moved.
  SceneObject* inst = db.InstantiateTemplate("Frames/MainFrame");
  ASSERT_TRUE(inst);
  EXPECT_TRUE(inst->inScene());
  EXPECT_EQ(db.parseCount(), before + 1);
}

// Puts six separate mistakes into one template and checks that each is reported once while the
// rest of the tree still loads.
TEST_F(TemplateTest, UnknownTypesFieldsAndBadValuesAreOneErrorEachAndLoadingGoesOn) {
  QuietLog quiet;
  files.Write("Templates/Broken.json", R"({
    "name": "Root",
    "colour": 1,
    "components": [{"type": "TplLinks", "sped": 3, "speed": "fast", "label": "kept", "target": "Nowhere"}],
    "children": [
      {"name": "Child", "components": [{"type": "Imagee"}, {"type": "TplPicture", "sprite": "Missing/pic"}]}
    ]
  })");
  Log::Clear();
  const SceneObject* tpl = db.LoadTemplate("Broken");
  ASSERT_TRUE(tpl);
  // The label sits in the same component as an unknown field, a value of the wrong type and a dead
  // path; none of them may cost it its value.
  EXPECT_EQ(tpl->GetComponent<TplLinks>()->label, "kept");
  EXPECT_TRUE(tpl->Find("Child")->GetComponent<TplPicture>());

  struct Expected {
    const char* fragment;
  };
  // Each message gives the object's path from the root, then the component and field where there
  // is one, so that an author can find the spot in the JSON.
  const Expected expected[] = {
      {"Root: unknown key 'colour'"},
      {"Root: TplLinks: unknown field 'sped'"},
      {"Root: TplLinks.speed: expected a number"},
      {"Root: TplLinks.target: no object at path 'Nowhere'"},
      {"Root/Child: unknown component type 'Imagee'"},
      {"Root/Child: TplPicture.sprite: no sprite 'Missing/pic'"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(Log::Count(e.fragment), 1u) << e.fragment;
    // The first count finds duplicates of the message; this one shows that the same line also
    // starts its description right after the file name.
    EXPECT_EQ(Log::Count(std::string("Broken.json: ") + e.fragment), 1u) << e.fragment;
  }
  // The total catches extra lines the fragments would miss, such as a second complaint about a
  // mistake already reported.
  EXPECT_EQ(Log::Lines().size(), std::size(expected));
}

TEST_F(TemplateTest, NestedTemplatesAreCopiedInAndCanBeReferenced) {
  QuietLog quiet;
  files.Write("Templates/Common/Button.json", R"({
    "name": "Button", "components": [{"type": "TplLinks", "target": "Label"}],
    "children": [{"name": "Label", "components": [{"type": "TplPicture"}]}]
  })");
  // The target "okBtn/Label" lies inside the nested copy, so it can be resolved only once
  // Common/Button has been copied in.
  files.Write("Templates/Screen.json", R"({
    "name": "Screen",
    "components": [{"type": "TplLinks", "target": "okBtn/Label"}],
    "children": [{"template": "Common/Button", "name": "okBtn", "rect": {"anchoredPosition": [5, 6]}}]
  })");
  // The inner object has no name of its own, so the expected error path calls it "GameObject".
  files.Write("Templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
  const SceneObject* screen = db.LoadTemplate("Screen");
  ASSERT_TRUE(screen);
  // Found under "okBtn", not "Button": the name and rect written beside "template" override those
  // of the copied root.
  const SceneObject* ok = screen->Find("okBtn");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->rectTransform()->anchoredPosition, (Vector2{5, 6}));
  EXPECT_EQ(screen->GetComponent<TplLinks>()->target.get(), ok->Find("Label"));
  // The nested copy's own reference points into the copy, not into the Button template.
  EXPECT_EQ(ok->GetComponent<TplLinks>()->target.get(), ok->Find("Label"));

  Log::Clear();
  const SceneObject* loop = db.LoadTemplate("Loop");
  // A self-including template still yields its own root; only the inclusion is refused.
  ASSERT_TRUE(loop);
  EXPECT_EQ(Log::Count("Loop.json: Loop/GameObject: template 'Loop' includes itself"), 1u);
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(TemplateTest, NestingDeeperThanTheLimitIsCutOffWithOneError) {
  QuietLog quiet;
  // Building, cloning and destroying recurse once per level: 100,000 levels overflowed the stack.
  constexpr int kLevels = 100'000;
  std::string deep;
  // One level costs 13 characters to open and 2 to close, so 16 per level holds the whole text
  // without growing the string.
  deep.reserve(kLevels * 16);
  for (int i = 0; i < kLevels; ++i) deep += R"({"children":[)";
  deep += "{}";
  for (int i = 0; i < kLevels; ++i) deep += "]}";
  files.Write("Templates/Deep.json", deep);
  Log::Clear();
  const SceneObject* tpl = db.LoadTemplate("Deep");
  ASSERT_TRUE(tpl);
  int height = 0;
  // Follows the first child downwards; the loop ends when GetChild(0) returns null on an object
  // without children.
  for (const SceneObject* o = tpl; o; o = o->GetChild(0)) ++height;
  // The text holds 100,001 objects, counting the innermost "{}". All below the limit is dropped,
  // and the checks that follow want a single error for it, not one per lost level.
  EXPECT_EQ(height, TemplateReader::kMaxDepth);
  EXPECT_EQ(Log::Count("Deep.json: "), 1u);
  EXPECT_EQ(Log::Count("nest deeper than 64 levels"), 1u);
  EXPECT_EQ(Log::Lines().size(), 1u);
  ASSERT_TRUE(db.InstantiateTemplate("Deep"));

  // A nested template counts with the depth it is placed at.
  std::string tall;
  // Ten wrappers around "{}" make Tall 11 levels high, well within the limit on its own.
  for (int i = 0; i < 10; ++i) tall += R"({"children":[)";
  tall += "{}";
  for (int i = 0; i < 10; ++i) tall += "]}";
  files.Write("Templates/Tall.json", tall);
  std::string host;
  // Sixty wrappers put Slot at level 61. Tall's root takes Slot's place, so its deepest object
  // would land on level 71, past 64.
  for (int i = 0; i < 60; ++i) host += R"({"children":[)";
  host += R"({"name": "Slot", "template": "Tall"})";
  for (int i = 0; i < 60; ++i) host += "]}";
  files.Write("Templates/Host.json", host);
  Log::Clear();
  const SceneObject* hosted = db.LoadTemplate("Host");
  ASSERT_TRUE(hosted);
  const SceneObject* slot = hosted->Find("Slot");
  ASSERT_FALSE(slot);  // a bare name finds direct children only; walk down instead
  const SceneObject* o = hosted;
  while (o->childCount() > 0) o = o->GetChild(0);
  EXPECT_EQ(o->name(), "Slot");
  // Slot survives but is empty: a template that doesn't fit is refused whole, not trimmed to the
  // levels that would fit.
  EXPECT_EQ(o->childCount(), 0u);
  EXPECT_EQ(Log::Count("template 'Tall' placed here would nest objects deeper than 64 levels"), 1u);
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(TemplateTest, NumbersThatDoNotFitTheirFieldAreRefusedAndTheFieldKeepsItsValue) {
  QuietLog quiet;
  // The values are valid JSON but too big for their fields: 1e39 fits a double yet exceeds the
  // largest float, about 3.4e38, and 1e20 exceeds a 64-bit integer.
  files.Write("Templates/Numbers.json", R"({
    "name": "Root", "layer": 1e20,
    "rect": {"sizeDelta": [1e39, 4], "rotation": 1e39, "scale": -1e300},
    "components": [{"type": "TplLinks", "speed": 1e39, "label": "kept"}, {"type": "TplPicture", "color": [1, 1e40, 0, 1]}],
    "children": [{"name": "Plain", "transform": {"position": [0, 1e39, 0]}}]
  })");
  Log::Clear();
  const SceneObject* tpl = db.LoadTemplate("Numbers");
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->layer, 0);
  // Only the first number of [1e39, 4] is out of range, but the 4 is not taken either: a vector is
  // set as a whole or not at all.
  EXPECT_EQ(tpl->rectTransform()->sizeDelta, (Vector2{100, 100}));  // the default size
  EXPECT_EQ(tpl->transform()->localEulerAngles().z, 0.f);
  EXPECT_EQ(tpl->transform()->localScale(), Vector3::one());
  EXPECT_EQ(tpl->GetComponent<TplLinks>()->speed, 0.f);
  EXPECT_EQ(tpl->GetComponent<TplLinks>()->label, "kept");
  // The same holds for colours: one bad channel out of four leaves the whole field at its initial
  // white.
  EXPECT_EQ(tpl->GetComponent<TplPicture>()->color, Color::white());
  EXPECT_EQ(tpl->Find("Plain")->transform()->localPosition(), Vector3::zero());
  const char* fields[] = {"Root: expected a whole number",           "Root: rect.sizeDelta: expected finite",
                          "Root: rotation: expected a finite",       "Root: scale: expected a finite",
                          "Root: TplLinks.speed: expected a finite", "Root: TplPicture.color: expected finite",
                          "Root/Plain: position: expected finite"};
  for (const char* f : fields) EXPECT_EQ(Log::Count(f), 1u) << f;
  EXPECT_EQ(Log::Count("Numbers.json: "), std::size(fields));
  // Together the three counts show that each of the seven bad values gives exactly one line, that
  // each names the file, and that nothing else was logged.
  EXPECT_EQ(Log::Lines().size(), std::size(fields));
}

// Covers sprite and clip fields from name to asset, including a clip written inside the template,
// and checks that clones refer to the same assets.
TEST_F(TemplateTest, AssetFieldsLoadThroughTheDatabase) {
  files.WritePng("Sprites/Goods/d_ykq.png", 8, 4, 0, 255, 0);
  files.Write("Clips/Lv_1/wave.json",
              R"({"length": 1, "tracks": [{"property": "localScale.x", "keys": [[0, 1], [1, 2]]}]})");
  files.Write("Templates/Item.json", R"({
    "components": [{"type": "TplPicture", "sprite": "Goods/d_ykq"},
                   {"type": "TplLinks", "clip": "Lv_1/wave"}],
    "children": [{"name": "Inline", "components": [
      {"type": "TplLinks", "clip": {"name": "blink", "length": 0.5, "events": [{"time": 0.5, "function": "Done"}]}}]}]
  })");
  const SceneObject* tpl = db.LoadTemplate("Item");
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->name(), "Item");  // no name: the file's
  const auto* pic = tpl->GetComponent<TplPicture>();
  ASSERT_TRUE(pic->sprite);
  // Loading the sprite by name directly has to give the same asset as the field, not a second copy
  // of it.
  EXPECT_EQ(pic->sprite, db.LoadSprite("Goods/d_ykq"));
  const auto* links = tpl->GetComponent<TplLinks>();
  ASSERT_TRUE(links->clip);
  // wave.json has no name inside, so the clip takes the file's; the inline clip below has no file
  // and brings its own.
  EXPECT_EQ(links->clip->name, "wave");
  EXPECT_EQ(links->clip, db.LoadAnimationClip("Lv_1/wave"));
  const auto* inl = tpl->Find("Inline")->GetComponent<TplLinks>();
  ASSERT_TRUE(inl->clip);
  EXPECT_EQ(inl->clip->name, "blink");
  ASSERT_EQ(inl->clip->events.size(), 1u);

  SceneObject* inst = Instantiate(tpl, rt.CreateRoot("Canvas"));
  // Cloning copies the handle, not the asset, unlike object references, which are remapped into
  // the clone.
  EXPECT_EQ(inst->GetComponent<TplPicture>()->sprite, pic->sprite);
  EXPECT_EQ(inst->GetComponent<TplLinks>()->clip, links->clip);
}

}  // namespace

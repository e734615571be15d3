#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/EventTrigger.h"
#include "game/anim/GradientColor.h"
#include "game/anim/TextUnderLine.h"
#include "game/anim/UIPolygon.h"

using namespace engine;

namespace {

// A root canvas at the reference resolution: one canvas unit per screen pixel, (0, 0) in the
// middle of the screen.
SceneObject* MakeCanvas(Runtime& rt) {
  // The scaler and the raycaster sit on the canvas itself; the tests that send a screen point
  // through the event system rely on both. The runtime owns the returned object.
  SceneObject* canvas = rt.CreateRoot("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<GraphicRaycaster>();
  return canvas;
}

// --- TextUnderLine ------------------------------------------------------------------------------

TEST(TextUnderLineCount, NearestWholeNumberHalvesToEvenAtLeastOne) {
  struct Case {
    float text, underscore;
    int n;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {40, 10, 4}, {43.9f, 10, 4}, {35, 10, 4}, {25, 10, 2},  {15, 10, 2},        {14.9f, 10, 1},
      {3, 10, 1},  {0, 10, 1},     {10, 0, 1},  {nan, 10, 1}, {1e30f, 1e-30f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.underscore);
    EXPECT_EQ(TextUnderLine::UnderscoreCount(c.text, c.underscore), c.n);
  }
}

class TextUnderLineTest : public ::testing::Test {
protected:
  // The trigger is added before TextUnderLine, so the component meets an existing one. The label
  // lies off the centre of the canvas, which makes a wrong offset of the copy visible.
  SceneObject* MakeLabel(const std::string& s) {
    SceneObject* o = canvas->CreateChild("label");
    o->rectTransform()->sizeDelta = {400, 60};
    o->rectTransform()->anchoredPosition = {30, -40};
    auto* t = o->AddComponent<Text>();
    t->text = s;
    t->fontSize = 32;
    o->AddComponent<EventTrigger>();
    o->AddComponent<TextUnderLine>();
    return o;
  }
  Runtime rt;
  SceneObject* canvas = MakeCanvas(rt);
};

TEST_F(TextUnderLineTest, LaysAnUnderscoreRowAsWideAsTheText) {
  // The row length comes from measured text widths, so there is nothing to compare without a font.
  if (!FontLibrary::Get().Init()) GTEST_SKIP() << "no text font on this machine";
  SceneObject* four = MakeLabel("____");
  SceneObject* narrow = MakeLabel("i");
  rt.RunFrame(1.0 / 60);
  rt.RunFrame(1.0 / 60);
  struct Case {
    SceneObject* label;
    const char* underline;
  };
  // A text of four underscores is as wide as its own row, so the count must come out as four
  // whatever the font. The single narrow letter rests on the lower limit of one.
  for (Case c : {Case{four, "____"}, Case{narrow, "_"}}) {
    SCOPED_TRACE(c.underline);
    auto* u = c.label->GetComponent<TextUnderLine>()->underline();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(c.label->childCount(), 1u);  // the copy does not underline itself
    EXPECT_EQ(u->childCount(), 0u);
    EXPECT_EQ(u->GetComponent<TextUnderLine>(), nullptr);
    auto* t = u->GetComponent<Text>();
    EXPECT_EQ(t->text, c.underline);
    EXPECT_FALSE(t->raycastTarget);
    EXPECT_EQ(t->fontSize, 32);  // the copy keeps the look of the original
    // The copy is a child of the label, so zero puts it right on top. Had it kept the label's own
    // offset of (30, -40), it would be shifted twice.
    EXPECT_EQ(u->transform()->localPosition(), (Vector3{0, 0, 0}));
  }
}

TEST_F(TextUnderLineTest, TheUnderlinedTextTakesClicksThroughItsTrigger) {
  SceneObject* label = MakeLabel("Read me");
  rt.RunFrame(1.0 / 60);
  auto* trigger = label->GetComponent<EventTrigger>();
  // Later lines index the first entry, so the size is asserted before them.
  ASSERT_EQ(trigger->triggers.size(), 1u);
  EXPECT_EQ(trigger->triggers[0].eventID, EventTrigger::EventTriggerType::PointerClick);
  EXPECT_EQ(trigger->triggers[0].callback.GetListenerCount(), 1);
  // The click lands on the text, not on the underline copy above it.
  const auto& hits = EventSystem::Get().RaycastAll({568 + 30, 320 - 40});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject.get(), label);
  // Removing the component alone must not leave the trigger calling into freed memory.
  DestroyImmediate(label->GetComponent<TextUnderLine>());
  EXPECT_EQ(trigger->triggers[0].callback.GetListenerCount(), 0);
}

TEST_F(TextUnderLineTest, ATextWithoutTriggerGetsOneAndNoTextIsAnError) {
  SceneObject* o = canvas->CreateChild("plain");
  o->AddComponent<Text>()->text = "x";
  o->AddComponent<TextUnderLine>();
  SceneObject* bare = canvas->CreateChild("bare");
  bare->AddComponent<TextUnderLine>();
  // The error about the missing Text is expected, so its output is muted for this frame. The log
  // still records it, as the search below shows.
  Log::SetEcho(false);
  rt.RunFrame(1.0 / 60);
  Log::SetEcho(true);
  EXPECT_NE(o->GetComponent<EventTrigger>(), nullptr);
  EXPECT_EQ(o->childCount(), 1u);
  EXPECT_EQ(bare->childCount(), 0u);
  EXPECT_TRUE(Log::Contains("TextUnderLine needs a Text"));
}

// --- UIPolygon ------------------------------------------------------------------------------------

TEST(UIPolygonTest, TakesThePointerOnlyInsideAConcaveOutline) {
  Runtime rt;
  SceneObject* canvas = MakeCanvas(rt);
  SceneObject* back = canvas->CreateChild("back");
  back->rectTransform()->sizeDelta = {1136, 640};
  back->AddComponent<Image>();
  SceneObject* zone = canvas->CreateChild("zone");
  zone->rectTransform()->sizeDelta = {300, 200};
  zone->AddComponent<UIPolygon>();
  // A "U": two arms standing on a base, the notch between them open at the top.
  zone->AddComponent<PolygonCollider2D>()->points = {{-150, -100}, {150, -100}, {150, 100}, {50, 100},
                                                     {50, -20},    {-50, -20},  {-50, 100}, {-150, 100}};
  struct Case {
    Vector2 canvasPoint;
    bool onZone;
  };
  const Case cases[] = {
      {{-100, 50}, true},  // left arm
      {{100, 80}, true},   // right arm
      {{0, -60}, true},    // base
      {{0, 50}, false},    // the notch, inside the rectangle
      {{200, 0}, false},   // outside altogether
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.canvasPoint.x << "," << c.canvasPoint.y);
    const auto& hits = EventSystem::Get().RaycastAll({568 + c.canvasPoint.x, 320 + c.canvasPoint.y});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.get() == zone, c.onZone);
    EXPECT_EQ(hits.back().gameObject.get(), back);  // what is under the notch still gets it
  }
  MeshBuilder mb;
  zone->GetComponent<UIPolygon>()->PopulateMesh(mb);
  EXPECT_TRUE(mb.vertices.empty());  // draws nothing
}

TEST(UIPolygonTest, WithoutAColliderTakesNothing) {
  Runtime rt;
  SceneObject* canvas = MakeCanvas(rt);
  SceneObject* zone = canvas->CreateChild("zone");
  auto* poly = zone->AddComponent<UIPolygon>();
  // The point is the zone's own position, within its rectangle, so the refusal comes from the
  // missing collider.
  EXPECT_FALSE(poly->Raycast(zone->transform()->position()));
}

// --- GradientColor --------------------------------------------------------------------------------

TEST(GradientColorTest, RecoloursVerticesByDirection) {
  using D = UiEffect::GradientColor::Direction;
  // The right colour has alpha 0.5 so that a gradient that leaves alpha out would fail.
  const Color top{1, 0, 0, 1}, bottom{0, 0, 1, 1}, left{1, 1, 1, 1}, right{0, 1, 0, 0.5f};
  struct Case {
    D direction;
    // Expected colours at the corners bottom-left, top-left, top-right, bottom-right.
    Color bl, tl, tr, br;
  };
  // Both multiplies the two gradients channel by channel. At the top right, (1, 0, 0, 1) times (0,
  // 1, 0, 0.5) is (0, 0, 0, 0.5).
  auto mul = [](Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; };
  const Case cases[] = {
      {D::Vertical, bottom, top, top, bottom},
      {D::Horizontal, left, left, right, right},
      {D::Both, mul(bottom, left), mul(top, left), mul(top, right), mul(bottom, right)},
  };
  Runtime rt;
  SceneObject* canvas = MakeCanvas(rt);
  SceneObject* o = canvas->CreateChild("swatch");
  auto* img = o->AddComponent<Image>();
  img->color = {1, 1, 1, 0.8f};  // the graphic's own colour still multiplies
  auto* g = o->AddComponent<UiEffect::GradientColor>();
  g->colorTop = top;
  g->colorBottom = bottom;
  g->colorLeft = left;
  g->colorRight = right;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    g->direction = c.direction;
    // ModifyMesh multiplies into the colours already in the mesh, so a mesh kept from the case
    // before would carry two gradients.
    MeshBuilder mb;
    img->PopulateMesh(mb);
    g->ModifyMesh(mb);
    ASSERT_EQ(mb.vertices.size(), 4u);
    const Color want[4] = {c.bl, c.tl, c.tr, c.br};
    for (int i = 0; i < 4; ++i) {
      const Color got = mb.vertices[static_cast<size_t>(i)].color;
      EXPECT_NEAR(got.r, want[i].r, 1e-5);
      EXPECT_NEAR(got.g, want[i].g, 1e-5);
      EXPECT_NEAR(got.b, want[i].b, 1e-5);
      // The image's red, green and blue are 1, so its own colour shows in alpha alone: 0.5 on the
      // right side becomes 0.4.
      EXPECT_NEAR(got.a, want[i].a * 0.8f, 1e-5);
    }
  }
  // Switched off, it leaves the mesh alone.
  g->setEnabled(false);
  MeshBuilder mb;
  img->PopulateMesh(mb);
  g->ModifyMesh(mb);
  EXPECT_EQ(mb.vertices[1].color, (Color{1, 1, 1, 0.8f}));
}

}  // namespace

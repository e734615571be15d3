/*
 * Runs the UI helper functions against a live canvas and checks the layout, pixels, text and
 * callbacks they leave behind. The fixture supplies the canvas, the runtime and a store for
 * generated sprites, and time passes only when a test runs frames, so delayed work can be observed
 * halfway through. Tests that need a screen image or a host for a delayed job plug lambdas into
 * the shared UIHooks object, and the helpers call these back. The time formatting cases need none
 * of this and run without the fixture.
 */
#include "game/ui/UIUtils.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIHooks.h"
#include "tests/game/ui/GameUiFixture.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

class UIUtilsTest : public rrtest::GameUiFixture {
protected:
  engine::Canvas* root() const { return canvas->GetComponent<engine::Canvas>(); }
  // Runs frames of exactly `step` seconds until `seconds` have gone by.
  void RunFor(double seconds, double step = 0.125) {
    // The default step of 0.125 is an exact binary fraction, so the sum carries no rounding error:
    // RunFor(1.0) is exactly eight frames. A span that is not a multiple of the step runs over by
    // part of one frame.
    for (double t = 0; t < seconds; t += step) rt.RunFrame(step);
  }
};

// Compares two rects by their corners in world space, so they may differ in parent, anchors and
// pivot and still count as equal if they cover the same area.
void ExpectCornersEqual(const SceneObject* a, const SceneObject* b) {
  Vector3 ca[4], cb[4];
  a->rectTransform()->GetWorldCorners(ca);
  b->rectTransform()->GetWorldCorners(cb);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(ca[i].x, cb[i].x, 1e-4) << i;
    EXPECT_NEAR(ca[i].y, cb[i].y, 1e-4) << i;
  }
}

TEST_F(UIUtilsTest, AttachAndResetFillsTheAnchorsOrCopiesTheTemplate) {
  SceneObject* parent = MakeRect(canvas, "Frame", {30, -20}, {600, 400});
  // A level frame as instantiated: stretched anchors, but stray position, size and scale.
  SceneObject* a = rt.CreateRoot("Lv_3");
  engine::RectTransform* art = a->rectTransform();
  art->anchorMin = {0, 0};
  art->anchorMax = {1, 1};
  art->anchoredPosition = {12, 34};
  art->sizeDelta = {-50, 80};
  // The scale has to be reset as well: with stretched anchors and zero offsets, a scale of 3 would
  // still make the frame three times as large as its parent.
  a->transform()->setLocalScale({3, 3, 1});

  // Without a template: exactly the parent's area.
  UIUtils::AttachAndReset(a, parent);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(a->transform()->localScale(), Vector3(1, 1, 1));
  ExpectCornersEqual(a, parent);

  // With a template: its size, position and offsets.
  SceneObject* layout = MakeRect(canvas, "Layout", {5, 6}, {70, 80});
  // The popup gets the same anchors and the same parent as the template. Offsets are relative to
  // the anchors, so equal sizeDelta and anchoredPosition mean the same place only under that
  // condition.
  layout->rectTransform()->anchorMin = {0.25f, 0.25f};
  layout->rectTransform()->anchorMax = {0.75f, 0.75f};
  SceneObject* b = MakeRect(canvas, "Popup", {99, 99}, {1, 1});
  b->rectTransform()->anchorMin = {0.25f, 0.25f};
  b->rectTransform()->anchorMax = {0.75f, 0.75f};
  UIUtils::AttachAndReset(b, canvas, layout);
  EXPECT_EQ(b->rectTransform()->sizeDelta, layout->rectTransform()->sizeDelta);
  EXPECT_EQ(b->rectTransform()->anchoredPosition, layout->rectTransform()->anchoredPosition);

  // An object without a rect transform is left where it is.
  SceneObject* plain = this->rt.CreateRoot("Plain");
  plain->UseRectTransform(false);
  UIUtils::AttachAndReset(plain, parent);
  EXPECT_EQ(plain->parent(), nullptr);
}

TEST_F(UIUtilsTest, RegisterButtonWiresTheClick) {
  SceneObject* node = MakeRect(canvas, "BeginNode", {0, 0}, {400, 300});
  SceneObject* close =
      MakeImage(MakeRect(node, "Panel", {0, 0}, {400, 300}), "btnClose", {100, 80}, {60, 60})->gameObject();
  int calls = 0;
  UIUtils::RegisterButton("Panel/btnClose", CallBack<>([&] { ++calls; }), node);
  // Adds 100 instead of 1, so a handler wired through an unresolved path would stand out in the
  // final count.
  UIUtils::RegisterButton("Panel/missing", CallBack<>([&] { calls += 100; }), node);
  UIUtils::RegisterButton("Panel/btnClose", CallBack<>([&] { ++calls; }), nullptr);
  Tap(close);
  EXPECT_EQ(calls, 1);
  // The adapter belongs on the object at the end of the path; the panel passed on the way must not
  // get one.
  EXPECT_EQ(node->Find("Panel")->GetComponent<UIEventListener>(), nullptr);
}

TEST_F(UIUtilsTest, CanvasCoordinates) {
  SceneObject* o = MakeRect(canvas, "box", {100, 50}, {40, 20});
  // With the pivot in the lower left corner, (100, 50) is that corner and not the middle. The
  // centre is therefore 100 + 40 / 2 = 120 and 50 + 20 / 2 = 60, which tells the centre helper
  // apart from one that just returns the position.
  o->rectTransform()->pivot = {0, 0};
  const Vector2 centre = UIUtils::GetCenterPosInCanvas(root(), o->rectTransform());
  EXPECT_NEAR(centre.x, 120, 1e-3);
  EXPECT_NEAR(centre.y, 60, 1e-3);
  const Rect r = UIUtils::GetRectInCanvas(root(), o->rectTransform());
  EXPECT_NEAR(r.x, 100, 1e-3);
  EXPECT_NEAR(r.y, 50, 1e-3);
  EXPECT_EQ(r.size(), Vector2(40, 20));

  // 1136 × 640 canvas units on a 1136 × 640 screen: centre plus half the screen.
  const Vector2 screen = UIUtils::GetUIScreenPos(root(), o->rectTransform());
  EXPECT_NEAR(screen.x, 120 + 568, 1e-3);
  EXPECT_NEAR(screen.y, 60 + 320, 1e-3);

  // The target is measured from the middle of the canvas and applies to the centre of the box. To
  // bring the centre to (0, 0), the corner pivot has to sit half a size away, at (-20, -10).
  UIUtils::SetScreenPosition(o->rectTransform(), root(), {0, 0});
  EXPECT_NEAR(o->rectTransform()->anchoredPosition.x, -20, 1e-3);
  EXPECT_NEAR(o->rectTransform()->anchoredPosition.y, -10, 1e-3);

  SceneObject* half = rt.CreateRoot("Half");
  half->AddComponent<engine::Canvas>();
  // Half of 1136 × 640, so a position converted from the root canvas is halved: (100, 40) becomes
  // (50, 20).
  half->rectTransform()->sizeDelta = {568, 320};
  EXPECT_EQ(UIUtils::GetPositionForNewCanvas(root(), half->GetComponent<engine::Canvas>(), {100, 40}), Vector2(50, 20));

  // Window y grows downwards, so 320 - 30 lies 30 px above the middle and comes back as +30 in
  // canvas coordinates.
  Move({568 + 10, 320 - 30});
  EXPECT_EQ(UIUtils::GetMouseCenterPosInCanvas(), Vector2(10, 30));

  EXPECT_EQ(UIUtils::GetCenterPosInCanvas(nullptr, o->rectTransform()), Vector2{});
  EXPECT_TRUE(engine::Log::Contains("GetCenterPosInCanvas"));
}

TEST_F(UIUtilsTest, ChildrenHelpers) {
  SceneObject* list = MakeRect(canvas, "list", {0, 0}, {10, 10});
  for (const char* n : {"a", "b", "c"}) list->CreateChild(n);
  UIUtils::SetAllChildrenActive(list, false);
  for (const auto& c : list->children()) EXPECT_FALSE(c->activeSelf());
  UIUtils::SetAllChildrenLayer(list, 5);
  // The layer is set on the parent too, not just on its children.
  EXPECT_EQ(list->layer, 5);
  EXPECT_EQ(list->GetChild(2)->layer, 5);

  // Inactive objects are found too, depth first: "x" under "a" comes before the child "x".
  SceneObject* deep = list->GetChild(0)->CreateChild("x");
  // Added after the nested one and closer to the root: a breadth-first search would return this
  // object instead.
  list->CreateChild("x");
  EXPECT_EQ(UIUtils::FindHideChildObject(list, "x"), deep);
  EXPECT_EQ(UIUtils::FindHideChildObject(list, "list"), list);
  EXPECT_EQ(UIUtils::FindHideChildObject(list, "none"), nullptr);
  deep->AddComponent<engine::CanvasGroup>();
  EXPECT_NE(UIUtils::FindHideChildObject<engine::CanvasGroup>(list, "x"), nullptr);

  // The count is read after a frame has run, so the test does not depend on the children vanishing
  // within the call itself.
  UIUtils::DestroyChildren(list);
  Frame();
  EXPECT_EQ(list->childCount(), 0u);

  SceneObject* made = UIUtils::CreateSceneObject(list, "", {1, 2, 0}, {0, 0, 45});
  EXPECT_EQ(made->name(), "GameObject");
  EXPECT_EQ(made->transform()->localEulerAngles().z, 45);
  auto* group = UIUtils::CreateSceneObject<engine::CanvasGroup>(list);
  EXPECT_EQ(group->gameObject()->name(), "CanvasGroup");

  // Degrees, counted from the positive x axis towards positive y. The tolerance is there because
  // the cosine of 90° is not exactly zero in floating point.
  const Vector2 v = UIUtils::AngleToVector2D(90);
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_NEAR(v.y, 1, 1e-6);
}

TEST_F(UIUtilsTest, SwitchingTheRaycasterSwitchesTheCanvasInput) {
  int clicks = 0;
  SceneObject* btn = MakeImage(canvas, "btn", {0, 0}, {100, 100})->gameObject();
  UIEventListener::Get(btn)->onClick = [&] { ++clicks; };
  UIUtils::SetCanvasRarcaster(canvas, false);
  Tap(btn);
  UIUtils::SetCanvasRarcaster(canvas, true);
  Tap(btn);
  EXPECT_EQ(clicks, 1);
  UIUtils::SetCanvasRarcaster(btn, false);  // no raycaster there: nothing happens
}

TEST_F(UIUtilsTest, AddImageShowsTheSpriteAtNativeSize) {
  assets.WritePng("Sprites/Over/sw_cg.png", 64, 32, 255, 0, 0);
  SceneObject* o = MakeRect(canvas, "pic", {0, 0}, {10, 10});
  engine::Image* img = UIUtils::AddImage(o, engine::AssetDatabase::Current().LoadSprite("Over/sw_cg"));
  ASSERT_NE(img, nullptr);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(o->rectTransform()->rect().size(), Vector2(64, 32));

  // The same through the resource manager by path; a wrong path keeps the old sprite.
  assets.WritePng("Sprites/Over/sw_sb.png", 16, 16, 0, 0, 255);
  // The last argument decides whether the rect takes the sprite's size: with false the picture
  // changes but the rect stays 64 × 32, with true it shrinks to 16 × 16.
  GameTool::SetImageSprite(img, "Over/sw_sb", false);
  EXPECT_EQ(img->sprite->name, "sw_sb");
  EXPECT_EQ(o->rectTransform()->rect().size(), Vector2(64, 32));
  GameTool::SetImageSprite(img, "Over/sw_sb", true);
  EXPECT_EQ(o->rectTransform()->rect().size(), Vector2(16, 16));
  GameTool::SetImageSprite(img, "Over/missing", true);
  EXPECT_EQ(img->sprite->name, "sw_sb");
  EXPECT_TRUE(engine::Log::Contains("sprite path error:Over/missing"));
}

TEST_F(UIUtilsTest, DelayedHideAfterAFadeRestoresTheObject) {
  SceneObject* o = MakeImage(canvas, "tip", {0, 0}, {100, 100})->gameObject();
  int done = 0;
  // The two flags choose destroying over hiding, then fading over a plain wait. Here the object is
  // faded and then hidden.
  UIUtils::DelayDesOrDisObject(o, 1.0f, false, true, CallBack<>([&] { ++done; }));
  RunFor(0.5);
  auto* group = o->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_GT(group->alpha, 0.f);
  EXPECT_LT(group->alpha, 1.f);
  EXPECT_FALSE(group->blocksRaycasts);  // taps go through while it fades
  RunFor(1.0);                          // ten steps of a tenth of the delay, and the last wait
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(o->activeSelf());
  // The group was added only for the fade and must go again; left behind at zero alpha it would
  // keep the object invisible when it is next activated, which the colour check below would show.
  EXPECT_EQ(o->GetComponent<engine::CanvasGroup>(), nullptr);
  o->SetActive(true);
  EXPECT_FLOAT_EQ(o->GetComponent<engine::Image>()->EffectiveColor().a, 1.f);
}

TEST_F(UIUtilsTest, DelayedHideKeepsAGroupTheObjectHad) {
  SceneObject* o = MakeImage(canvas, "tip", {0, 0}, {100, 100})->gameObject();
  auto* group = o->AddComponent<engine::CanvasGroup>();
  UIUtils::DelayDesOrDisObject(o, 0.5f, false, true);
  // A step of 0.5 / 10 = 0.05 s is shorter than a frame of 0.125 s, so ten steps take about 1.25 s
  // rather than the requested half second.
  RunFor(1.5);  // each step waits at least one frame
  EXPECT_FALSE(o->activeSelf());
  ASSERT_EQ(o->GetComponent<engine::CanvasGroup>(), group);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(group->interactable);
}

TEST_F(UIUtilsTest, DelayedDestroyWaitsInRealTime) {
  // The Ref turns false once the object is destroyed, so it can be tested afterwards, where a raw
  // pointer would dangle.
  engine::Ref<SceneObject> o = MakeRect(canvas, "toast", {0, 0}, {10, 10});
  int done = 0;
  engine::Time::setTimeScale(0);  // game time stands still; the delay is real time
  UIUtils::DelayDesOrDisObject(o, 1.0f, true, false, CallBack<>([&] { ++done; }));
  // Seven frames, one short of the delay; the two that follow bring the total to 1.125 s.
  RunFor(0.875);
  EXPECT_TRUE(o);
  EXPECT_EQ(done, 0);
  RunFor(0.25);
  EXPECT_FALSE(o);
  EXPECT_EQ(done, 1);
}

TEST_F(UIUtilsTest, DelayedRemovalEndsSilentlyWithItsFrame) {
  SceneObject* frame = MakeRect(canvas, "Lv_3", {0, 0}, {10, 10});
  engine::Component* host = frame->AddComponent<engine::CanvasGroup>();
  UIHooks::Get().frameHost = [&]() -> engine::Component* { return host; };
  // A child of the canvas and not of the frame, so it outlives the frame. That it is still active
  // at the end shows the pending removal was dropped.
  SceneObject* o = MakeRect(canvas, "toast", {0, 0}, {10, 10});
  int done = 0;
  UIUtils::DelayDesOrDisObject(o, 1.0f, false, false, CallBack<>([&] { ++done; }));
  RunFor(0.5);
  engine::Destroy(frame);
  RunFor(1.0);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(o->activeSelf());
}

TEST(UIUtilsTime, DigitByDigit) {
  struct Case {
    int seconds;
    const char* withoutHour;
    const char* withHour;
  };
  // Without an hour field the minutes run on past 59 and may need more than two digits: 36000 / 60
  // gives 600:00. 359999 is the last value whose hours fit in two digits.
  const Case cases[] = {{0, "00:00", "00:00:00"},    {75, "01:15", "00:01:15"},     {3599, "59:59", "00:59:59"},
                        {3661, "61:01", "01:01:01"}, {36000, "600:00", "10:00:00"}, {359999, "5999:59", "99:59:59"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(UIUtils::GetTimeStrWithoutHour(c.seconds), c.withoutHour);
    EXPECT_EQ(UIUtils::GetTimeStr(c.seconds), c.withHour);
  }
}

// A 4 × 3 "frame" whose pixel (x, row) has red = x / 255 and green = row / 255, row 0 at the top.
std::shared_ptr<engine::Texture> NumberedFrame() {
  // Half-transparent on purpose: a copy with alpha 255 proves that PrintScreen makes the result
  // opaque.
  auto t = engine::Texture::Create(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, {x / 255.f, y / 255.f, 0, 0.5f});
  return t;
}

TEST_F(UIUtilsTest, PrintScreenCopiesFromTheBottomLeftAndIsOpaque) {
  int reads = 0;
  UIHooks::Get().readScreen = [&] {
    ++reads;
    return NumberedFrame();
  };
  // Screen rows count from the bottom: screen y 0 is window row 2.
  auto shot = UIUtils::PrintScreen({1, 0, 2, 2});
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 2);
  ASSERT_EQ(shot->height(), 2);
  auto at = [&](int x, int row) {
    const Color c = shot->GetPixel(x, row);
    return std::vector<int>{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                            static_cast<int>(c.a * 255 + 0.5f)};
  };
  EXPECT_EQ(at(0, 1), (std::vector<int>{1, 2, 255}));  // bottom-left ← screen (1, 0) = window (1, row 2)
  EXPECT_EQ(at(1, 0), (std::vector<int>{2, 1, 255}));  // top-right ← screen (2, 1) = window (2, row 1)

  // Copied to an offset inside the texture; what lies outside the frame stays black.
  auto offset = UIUtils::PrintScreen({3, 2, 2, 2}, 0, 0);
  ASSERT_NE(offset, nullptr);
  const Color in = offset->GetPixel(0, 1), out = offset->GetPixel(1, 1);
  EXPECT_NEAR(in.r * 255, 3, 0.01);
  EXPECT_NEAR(in.g * 255, 0, 0.01);
  EXPECT_EQ(out, Color::black());
  EXPECT_EQ(reads, 2);

  UIHooks::Get().readScreen = nullptr;
  EXPECT_EQ(UIUtils::PrintScreen({0, 0, 2, 2}), nullptr);
}

TEST_F(UIUtilsTest, PrintScreenNextFrameReadsAfterDrawingAndEncodes) {
  int reads = 0;
  UIHooks::Get().readScreen = [&] {
    ++reads;
    return NumberedFrame();
  };
  std::vector<uint8_t> png, jpg;
  // The final argument selects the format: 2 gives PNG, 1 gives JPEG, as the signatures below
  // confirm. The lambdas write to locals by reference, so the frame that runs them must come
  // before the test returns.
  UIUtils::PrintScreenNextFrame(
      {0, 0, 4, 3}, [&](const std::vector<uint8_t>& b) { png = b; }, 2);
  UIUtils::PrintScreenNextFrame(
      {0, 0, 4, 3}, [&](const std::vector<uint8_t>& b) { jpg = b; }, 1);
  EXPECT_EQ(reads, 0);
  Frame();
  EXPECT_EQ(reads, 2);
  ASSERT_GT(png.size(), 8u);
  // The first byte of a PNG signature is not a letter; the name follows in bytes 1 to 3.
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  ASSERT_NE(s, nullptr);
  engine::Texture decoded(s);
  EXPECT_EQ(decoded.width(), 4);
  // The bottom-right pixel must keep red 3 and green 2, so neither axis was flipped on the way
  // through the encoder.
  EXPECT_NEAR(decoded.GetPixel(3, 2).r * 255, 3, 0.01);
  EXPECT_NEAR(decoded.GetPixel(3, 2).g * 255, 2, 0.01);
  ASSERT_GT(jpg.size(), 2u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);

  // Nothing to read: the callback still runs, with no bytes.
  UIHooks::Get().readScreen = nullptr;
  // Tells a callback that ran with no bytes from one that never ran.
  bool called = false;
  UIUtils::PrintScreenNextFrame({0, 0, 4, 3}, [&](const std::vector<uint8_t>& b) {
    called = true;
    EXPECT_TRUE(b.empty());
  });
  Frame();
  EXPECT_TRUE(called);
}

}  // namespace

/*
 * Checks how a canvas gets its size from the screen and how cameras convert between window,
 * screen, world and canvas-local points. A test sets the screen size and builds objects through
 * the fixture, then compares converted points with values worked out by hand. Screen points count
 * y up from the bottom and window points count it down from the top, so the two must not be mixed.
 * The camera returned by Camera::main() is shared state that depends on which cameras exist, are
 * active, tagged or chosen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

class CanvasCameraTest : public UiFixture {};

struct ScreenCase {
  int w, h;
  // 0 matches the width and 1 the height. At 0.5 the scale is the geometric mean of both ratios:
  // for 2048 × 1536, √(1.803 × 2.4) is about 2.080, which gives a canvas of about 984.6 × 738.4.
  float match;
  float canvasW, canvasH;  // expected canvas size in canvas units
};

// Canvas size for each screen: the matched axis keeps its reference length, the other follows
// the aspect; a half match splits the difference geometrically.
const ScreenCase kScreens[] = {
    {1136, 640, 0, 1136, 640},
    {1136, 640, 1, 1136, 640},
    {1920, 1080, 0, 1136, 639},
    {1920, 1080, 1, 1137.7778f, 640},
    {1080, 1920, 0, 1136, 2019.5555f},
    {1080, 1920, 1, 360, 640},
    {2048, 1536, 0, 1136, 852},
    {2048, 1536, 1, 853.3333f, 640},
    {2048, 1536, 0.5f, 2048 / std::sqrt(2048 / 1136.f * 1536 / 640.f), 1536 / std::sqrt(2048 / 1136.f * 1536 / 640.f)},
};

TEST_F(CanvasCameraTest, ScalerSizesTheCanvasAndCameraMapsItOntoTheScreen) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* camObj = rt.CreateRoot("Main Camera");
  Camera* cam = camObj->AddComponent<Camera>();
  ASSERT_EQ(Camera::main(), cam);
  for (const ScreenCase& k : kScreens) {
    SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << " match " << k.match);
    SetScreen(k.w, k.h);
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = k.match;
    // Refresh comes after both of its inputs, the screen size and the match, and before the size
    // is read.
    scaler->Refresh();
    RectTransform* crt = canvas->rectTransform();
    EXPECT_NEAR(crt->rect().width, k.canvasW, 0.01);
    EXPECT_NEAR(crt->rect().height, k.canvasH, 0.01);
    EXPECT_NEAR(scaler->scaleFactor(), k.w / k.canvasW, 1e-4);
    // Scales the canvas height to 10 world units: a height of 640 gives 10 / 640 = 0.015625.
    EXPECT_NEAR(crt->localScale().y, 10 / k.canvasH, 1e-6);

    // The canvas is 10 world units high and exactly covers the screen.
    Vector3 corners[4];
    // The corners run bottom left, top left, top right, as the indices below rely on.
    crt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].y - corners[0].y, 10, 1e-4);
    const Vector3 topRight = cam->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(topRight.x, k.w, 0.05);
    EXPECT_NEAR(topRight.y, k.h, 0.05);
    const Vector2 topLeftWindow = cam->WorldToWindowPoint(corners[1]);
    EXPECT_NEAR(topLeftWindow.x, 0, 0.05);
    EXPECT_NEAR(topLeftWindow.y, 0, 0.05);

    // Screen → world → canvas-local and back.
    const Vector3 screen{k.w * 0.25f, k.h * 0.75f, 0};
    const Vector3 world = cam->ScreenToWorldPoint(screen);
    // Three quarters up is a quarter of the height above the centre, 0.25 × 10 = 2.5, whatever the
    // aspect. The local point follows likewise: a quarter of the width left of the centre and a
    // quarter of the height above it.
    EXPECT_NEAR(world.y, 2.5f, 1e-4);
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(crt, {screen.x, screen.y}, cam, local));
    EXPECT_NEAR(local.x, -k.canvasW / 4, 0.05);
    EXPECT_NEAR(local.y, k.canvasH / 4, 0.05);
    const Vector3 back = cam->WorldToScreenPoint(Camera::RectLocalToWorld(crt, local));
    EXPECT_NEAR(back.x, screen.x, 0.05);
    EXPECT_NEAR(back.y, screen.y, 0.05);
  }
}

TEST_F(CanvasCameraTest, ScreenMatchModesExpandAndShrink) {
  SceneObject* canvas = MakeCanvas();
  auto* s = canvas->GetComponent<CanvasScaler>();
  // The ratios are 2048 / 1136 = 1.803 and 1536 / 640 = 2.4. Expand takes the smaller, so the
  // canvas is never below the reference on either axis; Shrink takes the larger, so it is never
  // above.
  s->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  EXPECT_NEAR(s->ComputeScaleFactor({2048, 1536}), 2048 / 1136.f, 1e-5);  // whole reference fits
  s->screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
  EXPECT_NEAR(s->ComputeScaleFactor({2048, 1536}), 1536 / 640.f, 1e-5);
  s->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  EXPECT_EQ(s->ComputeScaleFactor({2048, 1536}), 1);
}

TEST_F(CanvasCameraTest, CameraFollowsItsPositionAndSize) {
  SceneObject* camObj = rt.CreateRoot("cam");
  Camera* cam = camObj->AddComponent<Camera>();
  camObj->transform()->setLocalPosition({3, -1, 0});
  // Half the visible height, so the bottom edge is at -1 - 2 = -3 and the left edge at 3 - 2 ×
  // 1.775 = -0.55.
  cam->orthographicSize = 2;
  // 1136 × 640: 4 units high, 7.1 wide, centred on (3, -1).
  const Vector3 bl = cam->ScreenToWorldPoint({0, 0, 0});
  EXPECT_NEAR(bl.x, 3 - 2 * 1136 / 640.f, 1e-4);
  EXPECT_NEAR(bl.y, -3, 1e-4);
  // The middle of the window's top edge, hence x at the camera's centre and y at -1 + 2 = 1.
  const Vector2 w = cam->WindowToWorldPoint({568, 0});
  EXPECT_NEAR(w.x, 3, 1e-4);
  EXPECT_NEAR(w.y, 1, 1e-4);
}

TEST_F(CanvasCameraTest, MainCameraIsTheChosenOneThenTheTaggedOneThenAny) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = rt.CreateRoot("a")->AddComponent<Camera>();
  SceneObject* bObj = rt.CreateRoot("b");
  bObj->tag = "MainCamera";
  Camera* b = bObj->AddComponent<Camera>();
  // The tag wins although the untagged camera was made first.
  EXPECT_EQ(Camera::main(), b);
  Camera::SetMain(a);
  EXPECT_EQ(Camera::main(), a);
  // Being chosen does not help an inactive camera: the tagged one takes over.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), b);
  // Only the inactive camera is left, and it does not count even as a last resort.
  DestroyImmediate(bObj);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CanvasCameraTest, CanvasesWithoutACameraUseTheDefaultView) {
  SetScreen(1920, 1080);
  SceneObject* canvas = MakeCanvas();
  SceneObject* img = MakeImage(canvas, "img", {0, 0}, {100, 100})->gameObject();
  // With anchors and pivot all at (1, 1), position (0, 0) puts the image's own top-right corner on
  // the canvas's.
  img->rectTransform()->anchorMin = img->rectTransform()->anchorMax = {1, 1};
  img->rectTransform()->pivot = {1, 1};
  // Pinned to the top-right corner of the screen.
  const Vector2 w = WindowOf(img, {0, 0});
  EXPECT_NEAR(w.x, 1920, 0.05);
  EXPECT_NEAR(w.y, 0, 0.05);
}

}  // namespace

namespace {

TEST_F(CanvasCameraTest, WindowCentreOfARectIgnoresItsPivotAndReachesItThroughInput) {
  SetScreen(1080, 1920);
  SceneObject* canvas = MakeCanvas();
  Image* img = MakeImage(canvas, "corner", {0, 0}, {200, 100});
  RectTransform* corner = img->rectTransform();
  corner->anchorMin = corner->anchorMax = {0, 0};
  corner->pivot = {0, 0};          // bottom-left corner of the screen, extending right and up
  const float px = 1080 / 1136.f;  // pixels per canvas unit when matching width
  // The pivot sits at window point (0, 1920), while the centre is half of 200 × 100 units away:
  // about (95.1, 1872.5) at 0.951 pixels per unit.
  const Vector2 c = WindowCenterOf(img->gameObject());
  EXPECT_NEAR(c.x, 100 * px, 0.05);
  EXPECT_NEAR(c.y, 1920 - 50 * px, 0.05);
  // The raycast takes a screen point, so the window point has its y turned over first.
  const auto& hits = EventSystem::Get().RaycastAll(WindowToScreenPoint(c));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject.get(), img->gameObject());
}

}  // namespace

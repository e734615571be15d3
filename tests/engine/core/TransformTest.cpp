/*
 * Checks the placing of objects: anchored rectangles inside a parent, points carried through
 * nested position, rotation and scale, and the order and activity of children. The expected
 * coordinates are worked out by hand from the parent's size and transform.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

// Allows 0.001 on each axis, since rotation leaves small float errors.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST(RectTransform, AnchorsPivotAndSizeDeltaPlaceTheRectInsideItsParent) {
  Runtime rt;
  SceneObject* canvas = rt.CreateRoot("Canvas");
  canvas->rectTransform()->sizeDelta = {1136, 640};
  SceneObject* panel = canvas->CreateChild("panel");
  auto* r = panel->rectTransform();
  // Stretched over the right half, 10 units in from each edge.
  r->anchorMin = {0.5f, 0};
  // The canvas is centred on 0 and spans x from -568 to 568. Its right half is 0 to 568, or 10 to
  // 558 after the offsets, which makes 548 wide with its centre at 284.
  r->anchorMax = {1, 1};
  r->setOffsetMin({10, 10});
  r->setOffsetMax({-10, -10});
  EXPECT_FLOAT_EQ(r->rect().width, 568 - 20);
  EXPECT_FLOAT_EQ(r->rect().height, 620);
  ExpectNear(r->position(), {284, 0, 0});
  // Top-left anchored button with pivot at its corner.
  SceneObject* btn = canvas->CreateChild("btn");
  auto* b = btn->rectTransform();
  // Both anchors meet at the canvas's top-left, (-568, 320). The pivot lies 20 right and 30 down
  // from it, at (-548, 290).
  b->anchorMin = b->anchorMax = {0, 1};
  b->pivot = {0, 1};
  b->sizeDelta = {100, 50};
  b->anchoredPosition = {20, -30};
  Vector3 corners[4];
  b->GetWorldCorners(corners);
  // Corner 1 is the top left and corner 3 the bottom right, 100 further right and 50 lower.
  ExpectNear(corners[1], {-568 + 20, 320 - 30, 0});
  ExpectNear(corners[3], {-568 + 120, 320 - 80, 0});
}

TEST(Transform, WorldPointsRoundTripThroughScaleAndRotation) {
  Runtime rt;
  SceneObject* a = rt.CreateRoot("a");
  a->transform()->setLocalPosition({100, 50, 0});
  a->transform()->setLocalEulerAngles({0, 0, 90});
  a->transform()->setLocalScale({2, 2, 1});
  SceneObject* b = a->CreateChild("b");
  b->transform()->setLocalPosition({10, 0, 0});
  // (10, 0) doubles to (20, 0), turns by 90 degrees to (0, 20), and moves by (100, 50) to (100,
  // 70).
  ExpectNear(b->transform()->position(), {100, 70, 0});
  b->transform()->setPosition({0, 0, 0});
  ExpectNear(b->transform()->position(), {0, 0, 0});
  ExpectNear(a->transform()->InverseTransformPoint(a->transform()->TransformPoint({3, 4, 0})), {3, 4, 0});
}

TEST(Hierarchy, ReparentingMovesLifecycleAndSiblingOrderIsDrawingOrder) {
  Runtime rt;
  SceneObject* root = rt.CreateRoot("root");
  SceneObject* a = root->CreateChild("a");
  SceneObject* b = root->CreateChild("b");
  SceneObject* c = root->CreateChild("c");
  // The order becomes c, a, b, and moving b to index 0 below makes it b, c, a.
  c->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), c);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  b->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), b);
  SceneObject* hidden = rt.CreateRoot("hidden");
  hidden->SetActive(false);
  a->SetParent(hidden);
  // Nothing switched a itself off; being under an inactive parent is enough.
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_EQ(rt.Find("hidden/a"), a);
  EXPECT_EQ(rt.Find("a"), a);  // found by bare name even when inactive
  a->SetParent(a);             // refused
  EXPECT_EQ(a->parent(), hidden);
}

}  // namespace

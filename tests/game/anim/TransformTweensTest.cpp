#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/anim/Rotation.h"
#include "game/anim/TweenPosition.h"
#include "game/anim/TweenRotation.h"
#include "game/anim/TweenScale.h"
#include "game/anim/TweenShake.h"
#include "game/anim/TweenTransform.h"
#include "game/anim/TweenUV.h"

using namespace engine;
using TweenRotationMath::Quat;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// For two unit vectors this is the cosine of the angle between them: 1 means the same direction.
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

class TransformTweens : public ::testing::Test {
protected:
  // A quarter second is exact in binary, so two frames are exactly half of a one-second tween and
  // four the whole. Tests that want the end run five, which also shows that the value does not
  // overshoot.
  void Frames(int n, double dt = 0.25) {
    for (int i = 0; i < n; ++i) rt.RunFrame(dt);
  }
  // A root without a rect transform.
  SceneObject* Plain(const char* name) { return rt.AdoptRoot(std::make_unique<SceneObject>(name, false)); }
  Runtime rt;
};

TEST_F(TransformTweens, PositionMovesAUiObjectByItsAnchoredPosition) {
  SceneObject* canvas = rt.CreateRoot("Canvas");
  canvas->rectTransform()->sizeDelta = {1136, 640};
  SceneObject* btn = canvas->CreateChild("btn");
  auto* r = btn->rectTransform();
  r->anchorMin = r->anchorMax = {0, 1};  // top-left: anchored and local positions differ
  r->anchoredPosition = {40, -30};
  auto* tp = TweenPosition::Begin(btn, 1, {140, -130, 0});
  ASSERT_NE(tp, nullptr);
  ExpectNear(tp->from, {40, -30, 0});
  Frames(2);
  // Halfway from 40 to 140 is 90, and from -30 to -130 is -80.
  EXPECT_NEAR(r->anchoredPosition.x, 90, 1e-3);
  EXPECT_NEAR(r->anchoredPosition.y, -80, 1e-3);
  Frames(3);
  EXPECT_EQ(r->anchoredPosition, (Vector2{140, -130}));
  EXPECT_FALSE(tp->playing());
}

TEST_F(TransformTweens, PositionMovesAPlainObjectByItsLocalPosition) {
  SceneObject* parent = Plain("world");
  // The parent is moved off the origin so that local and world positions differ; a tween that
  // wrote world positions would miss the expected (2, 3, 4).
  parent->transform()->setLocalPosition({5, 5, 0});
  SceneObject* o = parent->CreateChild("o", false);
  o->transform()->setLocalPosition({1, 2, 3});
  TweenPosition::Begin(o, 1, {3, 4, 5});
  Frames(2);
  ExpectNear(o->transform()->localPosition(), {2, 3, 4});
}

TEST_F(TransformTweens, BeginReusesTheComponentAndStartsFromWhereTheObjectIs) {
  SceneObject* o = Plain("o");
  TweenPosition::Begin(o, 1, {10, 0, 0});
  Frames(2);  // halfway: x = 5
  // The second Begin restarts the clock as well as the start value: half a second later x is
  // halfway from 5 to 0, at 2.5.
  auto* again = TweenPosition::Begin(o, 1, {0, 0, 0});
  std::vector<TweenPosition*> all;
  o->GetComponents(all);
  EXPECT_EQ(all.size(), 1u);
  ExpectNear(again->from, {5, 0, 0});
  Frames(2);
  ExpectNear(o->transform()->localPosition(), {2.5f, 0, 0});
  // The one-argument form keeps `to` and starts from here.
  TweenPosition::Begin(o);
  ExpectNear(again->from, {2.5f, 0, 0});
  Frames(5);
  ExpectNear(o->transform()->localPosition(), {0, 0, 0});
}

TEST_F(TransformTweens, ScaleAndRotationInterpolateFromTheCurrentValues) {
  SceneObject* o = rt.CreateRoot("o");
  o->transform()->setLocalScale({2, 2, 1});
  // Halfway from -30 to 90 is 30. Had the start been read as 330, the turn would go the long way
  // and stand at 210.
  o->transform()->setLocalEulerAngles({0, 0, -30});
  auto* ts = TweenScale::Begin(o, 1, {4, 0, 1});
  auto* tr = TweenRotation::Begin(o, 1, {0, 0, 90});
  ExpectNear(ts->from, {2, 2, 1});
  ExpectNear(tr->from, {0, 0, -30});  // as stored: the turn takes the short way
  Frames(2);
  ExpectNear(o->transform()->localScale(), {3, 1, 1});
  ExpectNear(o->transform()->localEulerAngles(), {0, 0, 30});
  Frames(3);
  ExpectNear(o->transform()->localScale(), {4, 0, 1});
  ExpectNear(o->transform()->localEulerAngles(), {0, 0, 90});
}

TEST_F(TransformTweens, ShakeJittersThenFacesItsCentreAgainOnStop) {
  SceneObject* parent = Plain("parent");
  // The turned parent makes local and world directions differ, so the centre has to be worked out
  // in world space.
  parent->transform()->setLocalEulerAngles({0, 0, 20});
  SceneObject* o = parent->CreateChild("o", false);
  o->transform()->setLocalPosition({1, 2, 3});
  o->transform()->setLocalEulerAngles({10, 30, 0});
  const Vector3 forward0 = TweenRotationMath::Forward(o->transform());
  int stops = 0;
  // The arguments are a duration of 10, a distance of 5 and an intensity of 2.
  auto* sh = TweenShake::Begin(o, 10, 5, 2);
  sh->onStop.Add([&stops] { ++stops; });
  const Vector3 centre = sh->centre();
  ExpectNear(centre, o->transform()->position() + forward0 * 5);
  Frames(3);
  const Vector3 shaken = TweenRotationMath::Forward(o->transform());
  EXPECT_LT(Dot(shaken, forward0), 0.99999f);  // moved off centre (intensity 2 at distance 5)
  // A point 2 units to the side at distance 5 gives 5 / √29, about 0.93, so 0.8 leaves room for
  // the random offset while still ruling out a wild turn.
  EXPECT_GT(Dot(shaken, forward0), 0.8f);
  sh->Stop();
  const Vector3 dir = TweenRotationMath::Forward(o->transform());
  // The centre lies 5 units away, so dividing by 5 gives a unit vector.
  const Vector3 toCentre = (centre - o->transform()->position()) / 5.f;
  EXPECT_NEAR(Dot(dir, toCentre), 1, 1e-5);
  // A stop by hand does not raise onStop.
  EXPECT_EQ(stops, 0);
}

TEST_F(TransformTweens, ShakeStoppedBeforeItEverPlayedLeavesTheObjectAlone) {
  SceneObject* o = Plain("o");
  o->transform()->setLocalPosition({4, 0, 0});
  o->transform()->setLocalEulerAngles({0, 0, 45});
  // Added without Begin, the shake has not taken a centre yet, so Stop has nothing to turn the
  // object towards and must keep its 45 degrees.
  auto* sh = o->AddComponent<TweenShake>();
  sh->Stop();
  ExpectNear(o->transform()->localEulerAngles(), {0, 0, 45});
}

TEST_F(TransformTweens, TransformBlendsTowardsTheTargetsWorldPlacement) {
  SceneObject* a = Plain("a");
  a->transform()->setLocalPosition({10, 0, 0});
  a->transform()->setLocalEulerAngles({0, 0, 90});
  // The parent's offset and turn make a blend written to local values land in the wrong place.
  // Halfway is (5, 5) for the position, 135 for the angle between 90 and 180, and 2 for the scale
  // between 1 and 3.
  SceneObject* o = a->CreateChild("o", false);  // world (10, 0), turned 90
  SceneObject* target = Plain("target");
  target->transform()->setLocalPosition({0, 10, 0});
  target->transform()->setLocalEulerAngles({0, 0, 180});
  target->transform()->setLocalScale({3, 3, 3});

  TweenTransform::Begin(o, 1, target);
  Frames(2);
  ExpectNear(o->transform()->position(), {5, 5, 0});
  ExpectNear(o->transform()->localScale(), {2, 2, 2});
  EXPECT_NEAR(o->transform()->worldRotationZ(), 135, 1e-2);
  // The stored start is used throughout, even though the object has moved since.
  Frames(3);
  ExpectNear(o->transform()->position(), {0, 10, 0});
  // Comparing the angle between the two rotations avoids depending on which Euler angles describe
  // the result.
  EXPECT_NEAR(Quat::Angle(TweenRotationMath::WorldRotation(o->transform()), Quat::Euler({0, 0, 180})), 0, 1e-2);
}

TEST_F(TransformTweens, TransformFromAnotherObjectAndWithoutTarget) {
  SceneObject* o = Plain("o");
  SceneObject* src = Plain("src");
  SceneObject* dst = Plain("dst");
  src->transform()->setLocalPosition({-4, 0, 0});
  dst->transform()->setLocalPosition({4, 0, 0});
  TweenTransform::Begin(o, 1, src, dst);
  Frames(1);
  // A quarter of the way from -4 to 4 is -2; the object's own position at the origin plays no
  // part.
  ExpectNear(o->transform()->position(), {-2, 0, 0});

  SceneObject* still = Plain("still");
  still->transform()->setLocalPosition({7, 7, 0});
  // A null target keeps the object in place, yet time goes on and the tween ends.
  auto* t = TweenTransform::Begin(still, 1, nullptr);
  Frames(5);
  ExpectNear(still->transform()->position(), {7, 7, 0});
  EXPECT_FALSE(t->playing());  // it still runs its course
  // A target destroyed mid-way stops the motion where it is.
  TweenTransform::Begin(o, 1, dst);
  Frames(1);
  const Vector3 at = o->transform()->position();
  // The tween still runs when its target goes, so the next frame has to cope with a target that no
  // longer exists.
  DestroyImmediate(dst);
  Frames(1);
  ExpectNear(o->transform()->position(), at);
}

TEST(TweenRotationMath, EulerRoundTripAndLookRotation) {
  for (Vector3 e :
       {Vector3{0, 0, 0}, Vector3{10, 30, 0}, Vector3{0, 0, 250}, Vector3{80, 200, 45}, Vector3{350, 10, 5}}) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    ExpectNear(Quat::Euler(e).EulerAngles(), e, 1e-2f);
  }
  // z turns like the engine's 2D rotation: +90 takes x to y.
  ExpectNear(Quat::Euler({0, 0, 90}).Rotate({1, 0, 0}), {0, 1, 0});
  const Vector3 dir{1, 1, 1};
  const Vector3 f = Quat::LookRotation(dir).Rotate({0, 0, 1});
  ExpectNear(f, dir / dir.magnitude());
  const Vector3 up = Quat::LookRotation(dir).Rotate({0, 1, 0});
  EXPECT_NEAR(Dot(Vector3{-1, 0, 1} / 1.41421356f, up), 0, 1e-5);          // up stays in the vertical plane
  ExpectNear(Quat::LookRotation({0, 1, 0}).Rotate({0, 0, 1}), {0, 1, 0});  // straight up
}

}  // namespace

namespace {

TEST(TweenUVTest, ScrollsTheRawImagesTextureOffset) {
  Runtime rt;
  SceneObject* o = rt.CreateRoot("strip");
  auto* img = o->AddComponent<RawImage>();
  img->uvRect = {0.1f, 0, 0.5f, 1};
  auto* t = TweenUV::Begin(o, 1, {0.5f, 0.2f});
  EXPECT_EQ(t->matUV.get(), img);  // found on its own object
  EXPECT_EQ(t->from, (Vector2{0.1f, 0}));
  rt.RunFrame(0.5);
  // Halfway from (0.1, 0) to (0.5, 0.2) is (0.3, 0.1).
  EXPECT_NEAR(img->uvRect.x, 0.3f, 1e-6);
  EXPECT_NEAR(img->uvRect.y, 0.1f, 1e-6);
  EXPECT_EQ(img->uvRect.width, 0.5f);  // only the offset moves
}

TEST(TweenUVTest, WithoutADrawableOrUnderAnotherTextureNameNothingMoves) {
  Runtime rt;
  SceneObject* bare = rt.CreateRoot("bare");
  auto* t = TweenUV::Begin(bare, 1, {1, 1});
  EXPECT_EQ(t->from, (Vector2{0, 0}));
  rt.RunFrame(0.5);  // nothing to move, nothing breaks
  // With nothing to draw on, the offset reads as zero, both as the start value and after the
  // frame.
  EXPECT_EQ(t->offset(), (Vector2{0, 0}));

  SceneObject* o = rt.CreateRoot("strip");
  auto* img = o->AddComponent<RawImage>();
  auto* other = o->AddComponent<TweenUV>();
  // The tween plays, but its texture name is not the one that stands for the image's uvRect, so x
  // stays at 0 although `to` asks for 1.
  other->texName = "_BumpMap";
  other->to = {1, 0};
  other->Play(true);
  rt.RunFrame(0.5);
  EXPECT_EQ(img->uvRect.x, 0);
}

}  // namespace

/*
 * Runs small scenes frame by frame and compares the trigger events that colliders report with the
 * expected ones. Box gives an object a collider and a TriggerProbe, the probe appends a line to
 * the fixture's log for each callback, and Take hands that log over and empties it. A test
 * therefore moves or removes something, runs a Frame and takes the log to see what that step alone
 * caused. The last test asks Physics2D directly which points lie inside a collider.
 */
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

using namespace engine;

namespace {

// Writes an event as its own name, the event and the other's name, such as "zone enter goods".
// Both sides of a pair carry a probe, so one overlap gives two lines. log must point at a vector
// before the first event arrives.
class TriggerProbe : public Component, public ITriggerHandler2D {
  RR_COMPONENT(TriggerProbe)
public:
  std::vector<std::string>* log = nullptr;
  void Note(const char* what, Collider2D* other) {
    log->push_back(name() + " " + what + " " + (other ? other->name() : "?"));
  }
  void OnTriggerEnter2D(Collider2D* other) override { Note("enter", other); }
  void OnTriggerStay2D(Collider2D* other) override { Note("stay", other); }
  void OnTriggerExit2D(Collider2D* other) override { Note("exit", other); }
};
void TriggerProbe::Bind(ClassBinder<TriggerProbe>&) {}
RR_REGISTER(TriggerProbe)

class Physics2DTest : public ::testing::Test {
protected:
  // Before the runtime: tearing the scene down ends overlaps, and the probes write here.
  std::vector<std::string> log;
  Runtime rt;
  SceneObject* canvas = nullptr;

  void SetUp() override {
    // World units as the game has them: the canvas root scales canvas units down.
    canvas = rt.CreateRoot("Canvas");
    canvas->rectTransform()->sizeDelta = {1136, 640};
    // One canvas unit becomes 1/64 of a world unit, so the canvas height of 640 spans 10.
    // Positions and sizes in these tests are canvas units.
    canvas->transform()->setLocalScale({10.f / 640, 10.f / 640, 1});
  }
  SceneObject* Box(const std::string& name, Vector2 pos, Vector2 size, bool trigger, bool body) {
    SceneObject* o = canvas->CreateChild(name);
    o->rectTransform()->anchoredPosition = pos;
    o->rectTransform()->sizeDelta = size;
    auto* c = o->AddComponent<BoxCollider2D>();  // size 0: the rect
    c->isTrigger = trigger;
    if (body) o->AddComponent<Rigidbody2D>();
    o->AddComponent<TriggerProbe>()->log = &log;
    return o;
  }
  void Frame() { rt.RunFrame(1.0 / 60); }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(Physics2DTest, DraggedGoodsEntersStaysAndLeavesAZone) {
  // The zone covers x from 150 to 250 and the goods start at -325 to -275, so the first frame has
  // nothing to report.
  Box("sw_pm", {200, 0}, {100, 100}, true, false);
  SceneObject* goods = Box("d_ykq", {-300, 0}, {50, 50}, true, true);
  Frame();
  EXPECT_TRUE(Take().empty());

  goods->rectTransform()->anchoredPosition = {160, 20};  // overlapping the zone's left edge
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"sw_pm enter d_ykq", "d_ykq enter sw_pm"}));
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"sw_pm stay d_ykq", "d_ykq stay sw_pm"}));
  // The right edge is now at 149, against the zone's 150. In world units that gap is 1/64, about
  // 0.016, so a looser contact margin would keep the overlap alive.
  goods->rectTransform()->anchoredPosition = {124, 0};  // 1 unit clear of the zone
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"sw_pm exit d_ykq", "d_ykq exit sw_pm"}));
  Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(Physics2DTest, MovingStraightFromOneZoneIntoAnotherEndsTheOldOneFirst) {
  Box("zoneA", {-200, 0}, {100, 100}, true, false);
  Box("zoneB", {200, 0}, {100, 100}, true, false);
  SceneObject* goods = Box("goods", {-200, 0}, {20, 20}, false, true);
  Frame();
  Take();
  // One move causes two changes in one frame. Both exits must come before either enter: a handler
  // that clears its current zone on exit would otherwise wipe the one just entered.
  goods->rectTransform()->anchoredPosition = {200, 0};
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"zoneA exit goods", "goods exit zoneA", "zoneB enter goods",
                                              "goods enter zoneB"}));
}

TEST_F(Physics2DTest, OverlapEndsAtOnceWhenEitherSideGoesAway) {
  struct Case {
    const char* how;
    std::function<void(SceneObject* goods)> act;
  };
  const Case cases[] = {
      {"destroy object", [](SceneObject* g) { Destroy(g); }},
      {"destroy collider", [](SceneObject* g) { Destroy(g->GetComponent<BoxCollider2D>()); }},
      {"deactivate", [](SceneObject* g) { g->SetActive(false); }},
      {"disable collider", [](SceneObject* g) { g->GetComponent<BoxCollider2D>()->setEnabled(false); }},
      {"deactivate parent", [](SceneObject* g) { g->parent()->SetActive(false); }},
  };
  for (const auto& c : cases) {
    SceneObject* holder = canvas->CreateChild("holder");
    SceneObject* zone = Box("zone", {0, 0}, {100, 100}, true, false);
    SceneObject* goods = Box("goods", {0, 0}, {20, 20}, true, true);
    // The goods are the holder's one child, so switching the holder off takes them away while the
    // zone stays active.
    goods->SetParent(holder);
    Frame();
    ASSERT_EQ(Take().size(), 2u) << c.how;
    c.act(goods);
    Frame();  // a deferred destroy takes effect at the end of this frame
    const auto got = Take();
    // Counted instead of comparing the whole log, since goods with a deferred destroy may still
    // take part in this frame before their exit. The rule is one exit for each side.
    EXPECT_EQ(std::count(got.begin(), got.end(), "zone exit goods"), 1) << c.how;
    EXPECT_EQ(std::count(got.begin(), got.end(), "goods exit zone"), 1) << c.how;
    EXPECT_EQ(Physics2D::Get().contactCount(), 0u) << c.how;
    Frame();
    EXPECT_TRUE(Take().empty()) << c.how;
    Destroy(zone);
    Destroy(holder);
    Frame();
    Take();
  }
}

TEST_F(Physics2DTest, PairsNeedATriggerAndABody) {
  struct Case {
    bool aTrigger, aBody, bTrigger, bBody, requireBody;
    bool reports;
  };
  const Case cases[] = {
      {true, false, true, true, true, true},    // the goods case: one body is enough
      {true, false, false, true, true, true},   // one trigger is enough
      {true, false, true, false, true, false},  // no body: nothing, as in the engine
      {true, false, true, false, false, true},  // unless the rule is relaxed
      {false, true, false, true, true, false},  // two solid colliders report no trigger events
  };
  for (const auto& c : cases) {
    Physics2D::Get().requireRigidbody = c.requireBody;
    // The boxes cover x from -50 to 50 and from -40 to 60, so they overlap in each case and the
    // flags alone decide.
    SceneObject* a = Box("a", {0, 0}, {100, 100}, c.aTrigger, c.aBody);
    SceneObject* b = Box("b", {10, 0}, {100, 100}, c.bTrigger, c.bBody);
    Frame();
    EXPECT_EQ(!Take().empty(), c.reports) << c.aTrigger << c.aBody << c.bTrigger << c.bBody << c.requireBody;
    DestroyImmediate(a);
    DestroyImmediate(b);
    // Drops events from the removal, which would otherwise count as a report in the next case.
    Take();
  }
}

TEST_F(Physics2DTest, CirclesAndRotatedBoxesOverlapInWorldSpace) {
  SceneObject* zone = Box("zone", {0, 0}, {200, 20}, true, false);
  zone->transform()->setLocalEulerAngles({0, 0, 90});  // now 20 wide, 200 tall
  SceneObject* ball = canvas->CreateChild("ball");
  ball->AddComponent<CircleCollider2D>()->radius = 10;
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<TriggerProbe>()->log = &log;
  // The turned bar covers y from -100 to 100 and the ball 80 to 100. Unturned, the bar would end
  // at y 10, 70 short of the ball, so the enter proves that rotation counts.
  ball->rectTransform()->anchoredPosition = {0, 90};  // inside the rotated bar, not the unrotated one
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone enter ball", "ball enter zone"}));
  // The ball's left edge is at 15 and the bar's side at 10. An unturned bar would reach x 100 and
  // still overlap.
  ball->rectTransform()->anchoredPosition = {25, 0};  // 5 clear of the bar's side
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone exit ball", "ball exit zone"}));
}

TEST_F(Physics2DTest, OverlapPointFollowsAConcavePolygon) {
  // A "U": two posts joined at the bottom; the notch between the posts is outside.
  SceneObject* btn = canvas->CreateChild("sw_hua");
  auto* poly = btn->AddComponent<PolygonCollider2D>();
  poly->points = {{0, 0}, {90, 0}, {90, 90}, {60, 90}, {60, 30}, {30, 30}, {30, 90}, {0, 90}};
  btn->rectTransform()->anchoredPosition = {100, 50};
  btn->transform()->setLocalScale({2, 2, 1});
  const Transform* t = btn->transform();
  // Maps a polygon point through the button's scale and place and then the canvas. With the scale
  // of 2, local (15, 60) lies 30 and 120 canvas units from the button's origin.
  auto world = [&](float x, float y) { return Vector2(t->TransformPoint({x, y, 0})); };

  struct Case {
    Vector2 local;
    bool inside;
  };
  // The notch is the telling case: (45, 60) lies inside the 90 by 90 bounds and inside the convex
  // hull, so a test against either would accept it.
  const Case cases[] = {
      {{15, 60}, true},   // left post
      {{75, 60}, true},   // right post
      {{45, 15}, true},   // the bottom bar
      {{45, 60}, false},  // the notch
      {{45, 95}, false},  // above the notch
      {{-5, 10}, false}, {{95, 45}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(poly->OverlapPoint(world(c.local.x, c.local.y)), c.inside) << c.local.x << "," << c.local.y;
    EXPECT_EQ(Physics2D::OverlapPoint(world(c.local.x, c.local.y)) == poly, c.inside) << c.local.x << "," << c.local.y;
  }
  btn->SetActive(false);
  // The object still exists, so its transform can map the point; being inactive is enough to take
  // the collider out of both queries.
  EXPECT_FALSE(poly->OverlapPoint(world(15, 60)));
  EXPECT_TRUE(Physics2D::OverlapPointAll(world(15, 60)).empty());
}

}  // namespace

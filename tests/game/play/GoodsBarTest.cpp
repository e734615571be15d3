/*
 * Runs the goods bar of an opened level from the grant of an item to its use. SetUp writes the
 * pictures, the level and the goods rows before opening the level, because the HUD and the zones
 * are built from them. A grant shows a panel, and the goods enters a slot only after the tap on
 * trueBtn. Pointer events then carry it to a zone, and the tests read the outcome from the bar,
 * the uses the level recorded and the audio events.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/MenuGoods.h"
#include "game/play/MenuGoodsItem.h"
#include "tests/game/play/PlayWorld.h"

namespace playtest {
namespace {

// The id is both the key the HUD looks goods up by and the name of the picture. Each row gets the
// same use sound, so UseSounds can count uses whichever goods was dragged.
GoodsData Row(const std::string& id, int num, std::vector<std::string> targets, bool isUse = true) {
  GoodsData g;
  g.IconID = id;
  g.Num = num;
  g.UseTarget = std::move(targets);
  g.IsUse = isUse;
  g.Sound = "goods_use";
  return g;
}

// Zones are 200 units wide, so zoneA around x 0 and zoneB around x -350 keep a gap of 150 units
// between them, and a drop on one centre can't touch the other. The collider is what a held goods
// can hit.
std::string Zone(const std::string& name, int x, int y) {
  return "{\"name\": \"" + name + "\", \"rect\": {\"anchoredPosition\": [" + std::to_string(x) + ", " +
         std::to_string(y) +
         "], \"sizeDelta\": [200, 200]}, \"components\": [{\"type\": \"Image\", \"color\": "
         "\"#a0c0a0\"}, {\"type\": \"BoxCollider2D\"}]}";
}

class GoodsBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* id : {"g_three", "g_off", "g_a", "g_b", "g_c"})
      p.assets.WritePng(std::string("Sprites/Goods/") + id + ".png", 80, 80, 200, 120, 40);
    // zoneA is every goods' target; zoneB is nobody's; zoneSide is a target at the bar's height.
    p.WriteLevel("Lv_6", 1136,
                 Zone("zoneA", 0, 150) + ", " + Zone("zoneB", -350, 150) + ", " + Zone("zoneSide", 420, -254));
    // Placing g_a while g_b is in the bar gives g_c. The link runs one way: g_b's row names no
    // partner.
    GoodsData a = Row("g_a", 1, {"zoneA"});
    a.IsCanCombine = true;
    a.ComposeID = "g_b";
    a.CombineItemID = "g_c";
    // g_off lists zoneA like the others, so only its use flag can make a drop fail. g_three must
    // stay first, because the last test reads goodsList[0].
    DataManage::Instance().goodsList = {Row("g_three", 3, {"zoneA", "zoneSide"}), Row("g_off", 1, {"zoneA"}, false), a,
                                        Row("g_b", 1, {"zoneA"}), Row("g_c", 2, {"zoneA"})};
    level = p.OpenProbe("Lv_6");
    ASSERT_NE(level, nullptr);
    hud = PlayWorld::Hud();
    ASSERT_NE(hud, nullptr);
  }
  // The ASSERT leaves only this helper, not the calling test, so a failed confirm is reported here
  // and the test goes on to its own checks.
  void Grant(const std::string& id) {
    hud->AddGoods(id, level->UseGoodsCall());
    ASSERT_EQ(p.Run("tap trueBtn\nframes 1"), "");
  }
  // A used-up goods is still found here with its slot object inactive, so tests check activeSelf
  // as well as the pointer.
  MenuGoodsItem* Slot(const std::string& id) { return hud->FindGoods(id); }
  engine::Vector2 Window(const std::string& path) { return engine::WindowCenterOf(p.w.runtime.Find(path)); }
  engine::Vector2 SlotWindow(const std::string& id) { return engine::WindowCenterOf(Slot(id)->gameObject()); }
  void Push(engine::PointerInput::Type t, engine::Vector2 at) {
    engine::InputState::Get().Push(engine::PointerInput{t, 0, at});
  }
  // Presses at `from`, moves to `to` in six frames, runs `beforeRelease`, releases there.
  template <class F>
  void Drag(engine::Vector2 from, engine::Vector2 to, F beforeRelease) {
    // The press gets a frame of its own, so the goods is grabbed where it lies before the first
    // move arrives.
    Push(engine::PointerInput::Type::Down, from);
    p.Frames(1);
    for (int i = 1; i <= 6; ++i) {
      // Step i covers i/6 of the way, so a 420 unit path advances 70 units a frame and the sixth
      // move lands exactly on `to`.
      Push(engine::PointerInput::Type::Move, engine::Vector2::Lerp(from, to, static_cast<float>(i) / 6));
      p.Frames(1);
    }
    // The pointer is still down here, which makes this the one moment when isMove, isTrigger and
    // the held scale can be checked.
    beforeRelease();
    // The release uses the point computed before the drag, even if beforeRelease has resized the
    // window meanwhile.
    Push(engine::PointerInput::Type::Up, to);
    p.Frames(1);
  }
  void Drag(engine::Vector2 from, engine::Vector2 to) {
    Drag(from, to, [] {});
  }
  size_t UseSounds() { return p.w.audio->Count(engine::AudioEvent::Kind::PlayOneShot, "goods_use"); }

  PlayWorld p;
  // Both pointers refer to objects living in p's world, and SetUp fills them anew for each test.
  ProbeLevel* level = nullptr;
  MenuFrame* hud = nullptr;
};

TEST_F(GoodsBarTest, AGrantShowsThePanelAndTheGoodsEntersTheBarOnConfirm) {
  p.w.audio->ClearEvents();
  engine::SceneObject* zone = p.w.runtime.Find("zoneB");
  hud->AddGoods(zone, level->UseGoodsCall());
  EXPECT_FALSE(zone->activeSelf()) << "the picked-up object goes at once";
  EXPECT_FALSE(hud->ContainsGoods("zoneB")) << "a name without a goods row grants nothing";

  hud->AddGoods("g_three", level->UseGoodsCall());
  p.Frames(1);
  EXPECT_TRUE(hud->getGoodsPanel->activeSelf());
  EXPECT_EQ(p.w.audio->Count(engine::AudioEvent::Kind::PlayOneShot, "goods_get"), 1u);
  EXPECT_FALSE(hud->ContainsGoods("g_three"));
  ASSERT_EQ(p.Run("tap trueBtn\nframes 1"), "");
  EXPECT_FALSE(hud->getGoodsPanel->activeSelf());
  ASSERT_TRUE(hud->ContainsGoods("g_three"));
  EXPECT_EQ(Slot("g_three")->gameObject()->name(), "Item0");
  EXPECT_EQ(Slot("g_three")->goodsNum->text, "3");
}

TEST_F(GoodsBarTest, EachUseCountsDownAndTheLastLeavesTheBarButNotTheRecord) {
  Grant("g_three");
  // Three uses of a count of 3: the first leaves "2", the second leaves one piece, which shows no
  // number, and the third hides the slot. The null entry stands for that last state.
  for (const char* shown : std::initializer_list<const char*>{"2", "", nullptr}) {
    ASSERT_EQ(p.Run("drag goods:g_three zoneA\nframes 1"), "");
    MenuGoodsItem* slot = Slot("g_three");
    ASSERT_NE(slot, nullptr);
    if (shown) {
      EXPECT_EQ(slot->goodsNum->text, shown);
      EXPECT_TRUE(slot->gameObject()->activeSelf());
      EXPECT_EQ(slot->goods->transform()->localPosition(), engine::Vector3(0, 0, 0)) << "back in its slot";
    } else {
      EXPECT_FALSE(slot->gameObject()->activeSelf());
    }
  }
  ASSERT_EQ(level->uses.size(), 3u);
  EXPECT_EQ(level->uses[0].goods, "g_three");
  EXPECT_EQ(level->uses[0].zone, "zoneA");
  EXPECT_EQ(UseSounds(), 3u);
  EXPECT_TRUE(hud->ContainsGoods("g_three")) << "a used-up goods stays known for the level";
  // Using up the last piece only hides the slot. RemoveGoods is what makes the HUD forget the
  // goods.
  hud->RemoveGoods("g_three");
  EXPECT_FALSE(hud->ContainsGoods("g_three"));
}

TEST_F(GoodsBarTest, ADragThatNeverRisesLeavesTheGoodsInTheBar) {
  Grant("g_three");
  MenuGoodsItem* slot = Slot("g_three");
  // zoneSide is among g_three's targets, so nothing but the level path of the drag can keep the
  // goods from being lifted and used.
  Drag(SlotWindow("g_three"), Window("zoneSide"), [&] {
    EXPECT_FALSE(slot->isMove());
    EXPECT_FALSE(slot->goods->isTrigger);
  });
  EXPECT_TRUE(level->uses.empty());
  EXPECT_EQ(slot->goods->transform()->localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(slot->goodsNum->text, "3");
}

// The screen resized (a phone turned) while a goods is held: let go, it goes back into its slot,
// not to where the slot was on the old screen.
TEST_F(GoodsBarTest, AGoodsLetGoAfterAResizeGoesBackIntoItsSlot) {
  Grant("g_three");
  MenuGoodsItem* slot = Slot("g_three");
  // zoneB is not a target of g_three, so the release can only send the goods back and no use hides
  // a wrong return position.
  Drag(SlotWindow("g_three"), Window("zoneB"), [&] {
    ASSERT_TRUE(slot->isMove());
    ASSERT_TRUE(p.w.backend.Resize(800, 600));
    p.Frames(1);
  });
  EXPECT_TRUE(level->uses.empty());
  const engine::Vector3 at = slot->goods->transform()->localPosition();
  EXPECT_NEAR(at.x, 0, 1e-3);
  EXPECT_NEAR(at.y, 0, 1e-3);
}

TEST_F(GoodsBarTest, OnlyAListedZoneOfAUsableGoodsHighlightsAndTakesIt) {
  Grant("g_three");
  Grant("g_off");
  MenuGoodsItem* three = Slot("g_three");
  Drag(SlotWindow("g_three"), Window("zoneA"), [&] {
    EXPECT_TRUE(three->isMove());
    EXPECT_TRUE(three->goods->isTrigger);
    EXPECT_EQ(three->goods->triggerGo->name(), "zoneA");
    EXPECT_FLOAT_EQ(three->goods->transform()->localScale().x, 1.2f);
    EXPECT_TRUE(three->goods->gameObject()->Find("glow")->activeSelf()) << "the animator's highlight";
  });
  // The one use made here is the baseline: the final check expects the count still to be 1 after
  // both refused drops.
  ASSERT_EQ(level->uses.size(), 1u);

  struct Case {
    const char* goods;
    const char* zone;
  };
  // Each case breaks a single condition: g_three is usable but doesn't list zoneB, while g_off
  // lists zoneA but isn't usable. Both can still be lifted; they just never trigger.
  for (const Case& c : {Case{"g_three", "zoneB"}, Case{"g_off", "zoneA"}}) {
    SCOPED_TRACE(std::string(c.goods) + " over " + c.zone);
    MenuGoodsItem* slot = Slot(c.goods);
    Drag(SlotWindow(c.goods), Window(c.zone), [&] {
      EXPECT_TRUE(slot->isMove());
      EXPECT_FALSE(slot->goods->isTrigger);
      EXPECT_FLOAT_EQ(slot->goods->transform()->localScale().x, 1.f);
    });
    EXPECT_EQ(slot->goods->transform()->localPosition(), engine::Vector3(0, 0, 0)) << "snapped back";
    EXPECT_FALSE(slot->isMove());
  }
  EXPECT_EQ(level->uses.size(), 1u);
}

TEST_F(GoodsBarTest, WithInputOffGoodsCannotBeLifted) {
  Grant("g_three");
  // Input goes off after the grant, so the goods already lies in its slot and only the drag is
  // affected.
  GameController::Instance()->isInput = false;
  MenuGoodsItem* slot = Slot("g_three");
  Drag(SlotWindow("g_three"), Window("zoneA"), [&] { EXPECT_FALSE(slot->isMove()); });
  EXPECT_TRUE(level->uses.empty());
  EXPECT_EQ(slot->goods->transform()->localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(GoodsBarTest, GrantingAGoodsWhosePartnerIsInTheBarCombinesThem) {
  // ResetGoods puts the partner into the bar at once, without the panel or a confirm.
  hud->ResetGoods("g_b", level->UseGoodsCall());
  ASSERT_TRUE(hud->ContainsGoods("g_b"));
  // g_b holds Item0, so g_a gets Item1. The pair then turns into g_c in Item1, and Item0 is
  // emptied.
  Grant("g_a");
  EXPECT_FALSE(hud->ContainsGoods("g_b"));
  EXPECT_FALSE(hud->ContainsGoods("g_a"));
  ASSERT_TRUE(hud->ContainsGoods("g_c"));
  MenuGoodsItem* c = Slot("g_c");
  EXPECT_EQ(c->goodsNum->text, "2") << "the result's own count";
  EXPECT_EQ(c->goodsback->sprite->name, "g_c") << "and its own picture";
  EXPECT_EQ(c->gameObject()->name(), "Item1") << "the free slot was taken before the partner's was emptied";
}

TEST_F(GoodsBarTest, WithoutItsPartnerAGoodsEntersAsItIs) {
  Grant("g_a");
  EXPECT_TRUE(hud->ContainsGoods("g_a"));
  EXPECT_FALSE(hud->ContainsGoods("g_c"));
  // Granting the partner later combines nothing: only the goods being placed looks.
  Grant("g_b");
  EXPECT_TRUE(hud->ContainsGoods("g_a"));
  EXPECT_TRUE(hud->ContainsGoods("g_b"));
}

TEST_F(GoodsBarTest, GetCallBackRunsOnceOnTheNextConfirmBeforeTheGoodsArrives) {
  int calls = 0;
  // Starts as true so that the check below fails if the callback never runs.
  bool inBarDuringCall = true;
  hud->getCallBack = [&] {
    ++calls;
    inBarDuringCall = hud->ContainsGoods("g_three");
  };
  hud->AddGoods("g_three", level->UseGoodsCall());
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(p.Run("tap trueBtn\nframes 1"), "");
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(inBarDuringCall);
  // A second confirmed grant shows that the callback was dropped after its first run.
  Grant("g_b");
  EXPECT_EQ(calls, 1);
}

TEST_F(GoodsBarTest, ASecondGrantBeforeTheConfirmReplacesTheFirst) {
  hud->AddGoods("g_three", level->UseGoodsCall());
  // Only one grant can wait for the confirm, so this call overwrites g_three, which never reaches
  // the bar.
  hud->AddGoods("g_b", level->UseGoodsCall());
  ASSERT_EQ(p.Run("tap trueBtn\nframes 1"), "");
  EXPECT_TRUE(hud->ContainsGoods("g_b"));
  EXPECT_FALSE(hud->ContainsGoods("g_three"));
}

TEST_F(GoodsBarTest, ALevelThatRemovesTheGoodsItUsesSkipsTheCountAndTheSound) {
  Grant("g_three");
  // The level's callback runs before the HUD counts the use. With the goods gone by then, Num
  // stays 3 and no sound plays.
  level->onUse = [&](const std::string& name) { hud->RemoveGoods(name); };
  p.w.audio->ClearEvents();
  ASSERT_EQ(p.Run("drag goods:g_three zoneA\nframes 1"), "");
  ASSERT_EQ(level->uses.size(), 1u);
  EXPECT_FALSE(hud->ContainsGoods("g_three"));
  EXPECT_EQ(UseSounds(), 0u);
  EXPECT_EQ(hud->GetGoodsData("g_three")->Num, 3);
}

TEST_F(GoodsBarTest, ANewLevelStartsWithAnEmptyBarAndFreshCounts) {
  Grant("g_three");
  ASSERT_EQ(p.Run("drag goods:g_three zoneA\nframes 1"), "");
  // GetGoodsData returns the HUD's working row, which drops from 3 to 2, while goodsList keeps 3.
  // The reset brings the working row back to 3.
  EXPECT_EQ(hud->GetGoodsData("g_three")->Num, 2);
  FrameManager::Instance()->ResetFrame();
  p.Frames(1);
  EXPECT_FALSE(hud->ContainsGoods("g_three"));
  EXPECT_EQ(hud->GetGoodsData("g_three")->Num, 3);
  EXPECT_EQ(DataManage::Instance().goodsList[0].Num, 3) << "the master table is never touched";
}

}  // namespace
}  // namespace playtest

// Level 9: each food against each mouth, the fed mouth that takes nothing more, and the box that
// fades in after the third feeding with input locked meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_9.h"
#include "game/play/MenuFrame.h"
#include "game/base/GameController.h"
#include "tests/game/levels/LevelResult.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;
using leveltest::OverPicture;

struct Feeding {
  const char* food;
  const char* mouth;
  // True where the food belongs to this mouth, which selects the smiling clip and a count of 1
  // over the failing clip and a count of 0.
  bool right;
};

class Level9Feeding : public ::testing::TestWithParam<Feeding> {};

TEST_P(Level9Feeding, RightMouthSmilesWrongMouthFails) {
  const Feeding& f = GetParam();
  LevelWorld lw(9);
  auto* lv = lw.Level<LV_9>();
  ASSERT_NE(lv, nullptr);
  // The mouth is looked up before it is fed and the pointer kept, because a right feeding renames
  // the object and a later search by the old name would not find it.
  engine::SceneObject* mouth = lv->gameObject()->Find(std::string("Back/") + f.mouth);
  ASSERT_NE(mouth, nullptr);
  lw.Run(leveltest::Collect({f.food}) + "drag goods:" + f.food + " " + f.mouth + "\nframes 2\n");
  // Either clip sits on the mouth and hides it while it plays.
  const engine::Vector3 at = mouth->transform()->localPosition();
  EXPECT_FALSE(mouth->activeSelf());
  // One clip is checked for x and the other for y. Both are moved to the mouth whichever of them
  // plays, so these checks hold for right and wrong food alike.
  EXPECT_EQ(lv->sw_wsAnim->gameObject()->transform()->localPosition().x, at.x);
  EXPECT_EQ(lv->sw_ysAnim->gameObject()->transform()->localPosition().y, at.y);
  EXPECT_EQ(lv->sw_wsAnim->gameObject()->activeSelf(), f.right);
  EXPECT_EQ(lv->sw_ysAnim->gameObject()->activeSelf(), !f.right);
  lw.Run("wait 3\n");
  if (f.right) {
    EXPECT_TRUE(mouth->activeSelf());
    // After the clip the mouth comes back changed: it carries the fed name and the smiling sprite,
    // and the feeding has been counted once.
    EXPECT_EQ(mouth->name(), LV_9::kFedName);
    EXPECT_EQ(mouth->GetComponent<engine::Image>()->sprite, lv->sw_xiao);
    EXPECT_EQ(lv->CurNum(), 1);
    EXPECT_EQ(OverPicture(), "");
  } else {
    // A wrong feeding must not add to the count, or it would bring the box closer.
    EXPECT_EQ(lv->CurNum(), 0);
    EXPECT_EQ(OverPicture(), "sw9_sb");
  }
}

// All nine pairings are listed. Only the matching ones are right: tls_dj with mouth 1, mht_dj with
// mouth 2, mxc_dj with mouth 3.
INSTANTIATE_TEST_SUITE_P(FoodsAndMouths, Level9Feeding,
                         ::testing::Values(Feeding{"tls_dj", "sw9_zui1", true}, Feeding{"tls_dj", "sw9_zui2", false},
                                           Feeding{"tls_dj", "sw9_zui3", false}, Feeding{"mht_dj", "sw9_zui1", false},
                                           Feeding{"mht_dj", "sw9_zui2", true}, Feeding{"mht_dj", "sw9_zui3", false},
                                           Feeding{"mxc_dj", "sw9_zui1", false}, Feeding{"mxc_dj", "sw9_zui2", false},
                                           Feeding{"mxc_dj", "sw9_zui3", true}));

// d_xg is none of the three foods. Placing the clips and setting startObject happen for whatever
// is used, while starting a clip, and with it hiding the mouth, depends on the food's name.
TEST(Level9, AnotherNameMovesTheClipsButPlaysNeither) {
  LevelWorld lw(9);
  auto* lv = lw.Level<LV_9>();
  ASSERT_NE(lv, nullptr);
  engine::SceneObject* mouth = lv->gameObject()->Find("Back/sw9_zui3");
  lv->UseGoods("d_xg", mouth);
  EXPECT_EQ(lv->sw_wsAnim->gameObject()->transform()->localPosition().x, mouth->transform()->localPosition().x);
  EXPECT_EQ(lv->sw_ysAnim->startObject.get(), mouth);
  EXPECT_FALSE(lv->sw_wsAnim->gameObject()->activeSelf());
  EXPECT_FALSE(lv->sw_ysAnim->gameObject()->activeSelf());
  EXPECT_TRUE(mouth->activeSelf());
}

TEST(Level9, ThirdFeedingFadesTheBoxInWithInputLocked) {
  LevelWorld lw(9);
  auto* lv = lw.Level<LV_9>();
  ASSERT_NE(lv, nullptr);
  // Each feeding gets 1.3 seconds, so its clip has ended and it has been counted before the next
  // food is dragged.
  lw.Run(leveltest::Collect({"tls_dj", "mht_dj", "mxc_dj"}) +
         "drag goods:tls_dj sw9_zui1\nwait 1.3\ndrag goods:mht_dj sw9_zui2\nwait 1.3\n");
  EXPECT_EQ(lv->CurNum(), 2);
  // At two feedings the box must still be hidden, which ties its appearance to the third.
  EXPECT_FALSE(lv->sw_hz->gameObject()->activeSelf());
  lw.Run("drag goods:mxc_dj sw9_zui3\nwait 1.3\n");
  EXPECT_EQ(lv->CurNum(), 3);
  EXPECT_TRUE(lv->sw_hz->gameObject()->activeSelf());
  // The box is already active here but still fading in, so input has to be off. It comes back
  // within the next 1.2 seconds, and a lock that was never released would show up there.
  EXPECT_FALSE(GameController::Instance()->isInput);
  lw.Run("wait 1.2\n");
  EXPECT_TRUE(GameController::Instance()->isInput);
  EXPECT_TRUE(lv->ykq_dj->activeInHierarchy());
}

}  // namespace

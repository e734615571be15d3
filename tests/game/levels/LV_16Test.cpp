// Level 16: the star counter, and where the remote works.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_16.h"
#include "game/play/MenuFrame.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

std::string Ratio(const LV_16* lv) { return lv->ratio->text; }

// Taps follow the order 2, 2, 1, 3, 4, 1, 4, so the repeats fall both before and after the counter
// is full. Only the first tap on a spot may raise the number, and the text has to stop at 4/4.
TEST(Level16, EachStarCountsOnceAndTheFourthBringsTheRemote) {
  LevelWorld lw(16);
  auto* lv = lw.Level<LV_16>();
  ASSERT_NE(lv, nullptr);
  EXPECT_EQ(Ratio(lv), "0/4");
  for (const auto& group : lv->canvasList) EXPECT_FLOAT_EQ(group->alpha, 0);

  lw.Run("tap spot2\nframes 2\ntap spot2\nframes 2\n");
  EXPECT_EQ(Ratio(lv), "1/4");
  // canvasList counts from zero, so spot2 belongs to entry 1. Its mark becomes fully opaque, yet
  // it must not catch raycasts.
  EXPECT_FLOAT_EQ(lv->canvasList[1]->alpha, 1);
  EXPECT_FALSE(lv->canvasList[1]->blocksRaycasts);
  EXPECT_FALSE(lv->sw_ykqAnim->gameObject()->activeSelf());

  lw.Run("tap spot1\nframes 2\ntap spot3\nframes 2\ntap spot4\nframes 2\n");
  EXPECT_EQ(lv->CurNum(), 4);
  EXPECT_EQ(Ratio(lv), "4/4");
  EXPECT_TRUE(lv->sw_ykqAnim->gameObject()->activeSelf());
  // With all four found, tapping two of them again must leave the counter as it is; a count of
  // taps instead of stars would run past 4/4 here.
  lw.Run("tap spot1\nframes 2\ntap spot4\nframes 2\n");
  EXPECT_EQ(Ratio(lv), "4/4");

  // Collecting the remote hides the found marks again; they stay untappable.
  lw.Run("wait 1.4\ntap ykq_dj\nframes 2\n");
  EXPECT_FALSE(lv->sw_ykqAnim->gameObject()->activeSelf());
  for (const auto& group : lv->canvasList) {
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts);
  }
  lw.Run("tap trueBtn\nframes 2\nexpect active goods:ykq_dj\n");
}

struct RemoteZone {
  const char* zone;
  bool television;  // sw_dsAnim plays
  bool mother;      // sw_maAnim plays
};

class Level16Remote : public ::testing::TestWithParam<RemoteZone> {};

TEST_P(Level16Remote, WorksOnlyOnTheTwoScreens) {
  const RemoteZone& c = GetParam();
  LevelWorld lw(16);
  auto* lv = lw.Level<LV_16>();
  ASSERT_NE(lv, nullptr);
  // A bare object that carries nothing but the zone's name stands in for the drop target, so the
  // level has to decide by that name alone.
  engine::SceneObject zone(c.zone);
  lv->UseGoods(lv->ykq_dj->name(), &zone);
  lv->UseGoods("d_ykq", &zone);  // another goods' name never counts
  lw.Run("frames 2\n");
  EXPECT_EQ(lv->sw_dsAnim->gameObject()->activeSelf(), c.television);
  EXPECT_EQ(lv->sw_maAnim->gameObject()->activeSelf(), c.mother);
}

// The first two rows each start one animation and leave the other off; the last two must start
// neither, even for a zone named as closely as sw_ds. The zone doubles as the test's suffix, so
// each must be unique.
INSTANTIATE_TEST_SUITE_P(Zones, Level16Remote,
                         ::testing::Values(RemoteZone{"sw_pm", true, false}, RemoteZone{"sw16_pm", false, true},
                                           RemoteZone{"sw_ds", false, false}, RemoteZone{"lamp", false, false}),
                         [](const auto& tc) { return std::string(tc.param.zone); });

TEST(Level16, TheRemoteReactsToMothersScreenInThisLevelOnly) {
  LevelWorld lw(16);
  ASSERT_NE(lw.Level<LV_16>(), nullptr);
  // Starting from false makes a missing ykq_dj row fail as well as a row without the target.
  bool listed = false;
  for (const auto& row : MenuFrame::Instance()->goodsDataList)
    if (row->IconID == "ykq_dj")
      for (const std::string& t : row->UseTarget) listed = listed || t == LV_16::kMotherZone;
  EXPECT_TRUE(listed);
}

}  // namespace

// Level 21: what the door shows at each lamp position, the button that only works while the door
// is shut, the two stars, and the secret step behind the calendar's 30th.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/anim/Animator.h"
#include "game/levels/LV_21.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

// The button collected and fitted into its socket beside the door.
void FitButton(LevelWorld& lw) {
  lw.Run(leveltest::Collect({"d_an"}) + "drag goods:d_an sw21_an\nframes 2\nexpect active sw_an\n");
}

void Press(LevelWorld& lw, int times) {
  for (int i = 0; i < times; ++i) lw.Run("tap sw_an\nframes 1\n");
}

std::string ReadSet(const LevelWorld& lw) {
  std::ifstream in(lw.world->dataDir / "config" / "Set.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

enum class Behind { Nothing, Mother, Note, Father, Star };

struct DoorRow {
  int position;
  Behind behind;
};

class Level21Door : public ::testing::TestWithParam<DoorRow> {};

TEST_P(Level21Door, OpensOnWhatBelongsToTheLitLamp) {
  const DoorRow& row = GetParam();
  LevelWorld lw(21);
  auto* lv = lw.Level<LV_21>();
  ASSERT_NE(lv, nullptr);
  FitButton(lw);
  Press(lw, row.position);
  ASSERT_EQ(lv->CurNum(), row.position);
  EXPECT_EQ(lv->SelectedLamp(), lv->dengList[static_cast<size_t>(row.position)].get());
  for (size_t i = 0; i < lv->dengList.size(); ++i)
    EXPECT_EQ(lv->dengList[i]->activeSelf(), static_cast<int>(i) == row.position) << "lamp " << i;

  lw.Run("tap sw_men\nframes 2\nexpect inactive dlGrid\n");
  EXPECT_EQ(lv->sw_maAnim->gameObject()->activeSelf(), row.behind == Behind::Mother);
  EXPECT_EQ(lv->sw_baAnim->gameObject()->activeSelf(), row.behind == Behind::Father);
  EXPECT_EQ(lv->sw_ldl->activeSelf(), row.behind == Behind::Note);
  EXPECT_EQ(lv->sw_menx->activeSelf(), row.behind == Behind::Star);

  // Long enough for a parent's clip and the result popup's second after it.
  lw.Run("wait 3.5\n");
  const bool fails = row.behind == Behind::Mother || row.behind == Behind::Father;
  EXPECT_EQ(LevelWorld::NodeShown("OverNode"), fails);
  if (fails) lw.Run("expect inactive nextBtn\n");
}

INSTANTIATE_TEST_SUITE_P(Positions, Level21Door,
                         ::testing::Values(DoorRow{0, Behind::Nothing}, DoorRow{1, Behind::Mother},
                                           DoorRow{2, Behind::Note}, DoorRow{3, Behind::Father},
                                           DoorRow{4, Behind::Star}, DoorRow{5, Behind::Nothing}),
                         [](const auto& tc) { return "position" + std::to_string(tc.param.position); });

TEST(Level21, TheLampWrapsPastTheLastPositionBackToTheFirst) {
  LevelWorld lw(21);
  auto* lv = lw.Level<LV_21>();
  FitButton(lw);
  Press(lw, static_cast<int>(lv->dengList.size()));
  EXPECT_EQ(lv->CurNum(), 0);
  EXPECT_TRUE(lv->dengList.front()->activeSelf());
  EXPECT_FALSE(lv->dengList.back()->activeSelf());
}

TEST(Level21, TheButtonDoesNothingWhileTheDoorIsOpen) {
  LevelWorld lw(21);
  auto* lv = lw.Level<LV_21>();
  FitButton(lw);
  Press(lw, 2);
  lw.Run("tap sw_men\nframes 2\nexpect active sw_ldl\n");
  Press(lw, 1);
  EXPECT_EQ(lv->CurNum(), 2);
  // Shut again, the button works and the note is shown anew on the next opening.
  lw.Run("tap sw_men\nframes 2\nexpect active dlGrid\n");
  EXPECT_TRUE(lv->sw_ldl->activeSelf());  // the check ran on closing too
  Press(lw, 1);
  EXPECT_EQ(lv->CurNum(), 3);
}

TEST(Level21, TwoStarsOpenTheStarBoxAndTheRemotePasses) {
  LevelWorld lw(21);
  auto* lv = lw.Level<LV_21>();
  FitButton(lw);
  Press(lw, LV_21::kStarAt);
  lw.Run("tap sw_men\nframes 2\ntap sw_menx\nframes 2\n");
  EXPECT_EQ(lv->GetXingNum(), 1);
  EXPECT_TRUE(lv->sw_xx0->activeSelf());
  EXPECT_FALSE(lv->sw_xx1->activeSelf());
  EXPECT_FALSE(lv->sw_agAnim->gameObject()->activeSelf());
  // Closing shows the star again behind the shut door; it is seen once the door opens.
  lw.Run("tap sw_men\nframes 2\n");
  EXPECT_TRUE(lv->sw_menx->activeSelf());
  lw.Run("tap sw_men\nframes 2\ntap sw_menx\nframes 2\n");
  EXPECT_EQ(lv->GetXingNum(), 2);
  EXPECT_TRUE(lv->sw_xx1->activeSelf());
  EXPECT_TRUE(lv->sw_agAnim->gameObject()->activeSelf());
  // Two stars taken: the star no longer comes back.
  lw.Run("wait 1.6\ntap sw_men\nframes 2\ntap sw_men\nframes 2\n");
  EXPECT_FALSE(lv->sw_menx->activeSelf());

  lw.Run(leveltest::Collect({"d_ykq"}) + "drag goods:d_ykq sw_ds\nwait 3.5\nexpect node OverNode\n");
}

TEST(Level21, TheNumberClosesTheDoorAndSavesTheSecretStepAtOnce) {
  LevelWorld lw(21);
  auto* lv = lw.Level<LV_21>();
  FitButton(lw);
  Press(lw, 2);
  lw.Run("tap sw_men\nframes 2\nexpect inactive dlGrid\n");
  lv->sw_ldl->SetActive(false);
  lw.Run("tap sw_30\nframes 2\nexpect active dlGrid\nexpect inactive sw_30\nexpect active sw_jsAnim\n");
  EXPECT_FALSE(lv->sw_men->isTrue);
  EXPECT_TRUE(lv->sw_ldl->activeSelf());  // the position check ran once more
  EXPECT_NE(ReadSet(lw).find("\"unlock1\":true"), std::string::npos) << ReadSet(lw);
  // The clip keeps its last frame with its animator switched off.
  lw.Run("wait 2\n");
  EXPECT_TRUE(lv->sw_jsAnim->gameObject()->activeSelf());
  EXPECT_FALSE(lv->sw_jsAnim->MyAnim()->enabled());
}

TEST(Level21, TheSecretStepOutlivesAFailedLevelAndARestart) {
  const auto dir = shelltest::FreshDir("lv21");
  std::filesystem::create_directories(dir / "config");
  std::ofstream(dir / "config" / "Set.json", std::ios::binary)
      << R"({"maxLevel":29,"unlockLevel":21,"unlock1":false,"unlock2":false})";
  {
    LevelWorld lw(21, dir);
    // At position 1 the number's closing of the door brings mother out: the level fails.
    FitButton(lw);
    Press(lw, LV_21::kMotherAt);
    lw.Run("tap sw_30\nwait 3.5\nexpect node OverNode\n");
  }
  LevelWorld again(21, dir);
  const std::string set = ReadSet(again);
  EXPECT_NE(set.find("\"unlock1\":true"), std::string::npos) << set;
  EXPECT_NE(set.find("\"unlockLevel\":21"), std::string::npos) << set;
  std::filesystem::remove_all(dir);
}

}  // namespace

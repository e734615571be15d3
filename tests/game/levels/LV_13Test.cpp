// Level 13: what the piano does with each entry of notes: the lamps put out one per note, the
// entry compared only at the code's length, and the close-up closed after it.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_13.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

enum class Outcome { Open, Right, Wrong };

struct Entry {
  const char* name;
  std::string notes;
  Outcome outcome;
};

class Level13Entries : public ::testing::TestWithParam<Entry> {};

TEST_P(Level13Entries, LampsAndOutcome) {
  const Entry& e = GetParam();
  LevelWorld lw(13);
  auto* lv = lw.Level<LV_13>();
  ASSERT_NE(lv, nullptr);
  ASSERT_EQ(lv->dengList.size(), std::string(LV_13::kTruePwd).size());
  lw.Run("tap sw_gq\nframes 2\n");
  for (size_t i = 0; i < e.notes.size(); ++i) {
    lw.Run(std::string("tap Canvas/Lv_13/sw_back/keys/") + e.notes[i] + "\nframes 1\n");
    if (e.outcome != Outcome::Open && i + 1 == e.notes.size()) break;
    for (size_t d = 0; d < lv->dengList.size(); ++d)
      EXPECT_EQ(lv->dengList[d]->activeSelf(), d > i) << "lamp " << d << " after note " << i;
  }
  EXPECT_EQ(lv->sw_back->activeSelf(), e.outcome == Outcome::Open);
  EXPECT_EQ(lv->sw_jlAnim->gameObject()->activeSelf(), e.outcome == Outcome::Right);
  EXPECT_EQ(lv->sw_zmAnim->gameObject()->activeSelf(), e.outcome == Outcome::Wrong);
  if (e.outcome != Outcome::Open) {
    // The entry is reset with the close-up: empty, every lamp lit for the next opening.
    EXPECT_EQ(lv->CurPwd(), "");
    for (const auto& deng : lv->dengList) EXPECT_TRUE(deng->activeSelf());
  } else {
    EXPECT_EQ(lv->CurPwd(), e.notes);
  }
  // The clip, then the result popup's second.
  lw.Run("wait 3\n");
  EXPECT_EQ(LevelWorld::NodeShown("OverNode"), e.outcome == Outcome::Wrong);
}

INSTANTIATE_TEST_SUITE_P(Notes, Level13Entries,
                         ::testing::Values(Entry{"TheCode", "3344221", Outcome::Right},
                                           Entry{"LastNoteWrong", "3344222", Outcome::Wrong},
                                           Entry{"Scale", "1234567", Outcome::Wrong},
                                           Entry{"CodeShortOfOneNote", "334422", Outcome::Open},
                                           Entry{"OneNote", "3", Outcome::Open}),
                         [](const ::testing::TestParamInfo<Entry>& i) { return std::string(i.param.name); });

TEST(Level13, PianoStaysShutOnceItHasGivenTheRemote) {
  LevelWorld lw(13);
  auto* lv = lw.Level<LV_13>();
  ASSERT_NE(lv, nullptr);
  lw.Run("tap sw_gq\nframes 2\n");
  for (char c : std::string(LV_13::kTruePwd))
    lw.Run(std::string("tap Canvas/Lv_13/sw_back/keys/") + c + "\nframes 1\n");
  lw.Run("wait 2.2\nexpect active getGoodsPanel\ntap trueBtn\nframes 2\nexpect active goods:d_ykq\n");
  lw.Run("tap sw_gq\nframes 2\n");
  EXPECT_FALSE(lv->sw_back->activeSelf());
}

}  // namespace

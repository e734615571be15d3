/*
 * Runs MoveMap for a fixed number of frames and checks where the strip stands, how often it
 * wrapped and whether it is still playing.
 */
#include "game/ui/MoveMap.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

TEST(MoveMapTest, TheStripWrapsBackToItsStartAndStopsUnlessLooping) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    engine::Runtime rt;
    engine::SceneObject* strip = rt.CreateRoot("strip");
    auto* map = strip->AddComponent<MoveMap>();
    map->speed = 60;  // one unit per frame
    map->loop = loop;
    map->StartPos = {0, 0, 0};
    // The end lies between two steps so that rounding cannot shift the wrap: ten frames reach -10,
    // and the eleventh passes -10.5.
    map->endPos = {-10.5f, 0, 0};
    int wraps = 0;
    map->endCallBack = [&] { ++wraps; };
    for (int i = 0; i < 5; ++i) rt.RunFrame(1.0 / 60);
    EXPECT_NEAR(strip->transform()->localPosition().x, -5.f, 1e-3);
    for (int i = 0; i < 6; ++i) rt.RunFrame(1.0 / 60);
    EXPECT_EQ(wraps, 1);
    // The overshoot is dropped: the strip is put exactly on StartPos, not at -0.5.
    EXPECT_EQ(strip->transform()->localPosition().x, 0.f);
    EXPECT_EQ(map->isPlaying, loop);
    for (int i = 0; i < 11; ++i) rt.RunFrame(1.0 / 60);
    EXPECT_EQ(wraps, loop ? 2 : 1);
  }
}

TEST(MoveMapTest, ResetPosPlacesTheStrip) {
  engine::Runtime rt;
  engine::SceneObject* strip = rt.CreateRoot("strip");
  auto* map = strip->AddComponent<MoveMap>();
  map->ResetPos({3, 4, 0});
  EXPECT_EQ(strip->transform()->localPosition(), engine::Vector3(3, 4, 0));
}

}  // namespace

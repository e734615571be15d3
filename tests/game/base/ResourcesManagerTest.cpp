/*
 * Pins down how ResourcesManager finds, caches and instantiates assets, using files that a test
 * writes into its own GameEnv before asking for them. GoogleTest builds the fixture anew for each
 * test, and env.Restart() begins another run inside one test, which tells caching within a run
 * from what survives it. The sprite-ordering test needs no environment, since GetAnimationSprites
 * is static.
 */
#include "game/base/ResourcesManager.h"

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/game/data/GameEnv.h"

namespace {

using engine::SceneObject;

class ResourcesManagerTest : public ::testing::Test {
protected:
  rrtest::GameEnv env;
  // Asks for the instance on every call instead of keeping it, because a reference taken before
  // env.Restart() would belong to the earlier run.
  ResourcesManager& res() { return ResourcesManager::Instance(); }
};

TEST_F(ResourcesManagerTest, LivesOnItsOwnObjectOncePerRun) {
  ResourcesManager* first = &res();
  EXPECT_EQ(&res(), first);
  SceneObject* go = env.runtime->FindRoot("ResourcesManager");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<ResourcesManager>(), first);

  env.Restart();
  // Restarting does not bring the manager back by itself; the next Instance() call creates its
  // object.
  EXPECT_EQ(env.runtime->FindRoot("ResourcesManager"), nullptr);
  res();
  EXPECT_NE(env.runtime->FindRoot("ResourcesManager"), nullptr);
}

TEST_F(ResourcesManagerTest, InstancesAreNamedAndPlacedAsAsked) {
  env.assets.Write("Templates/Frames/Box.json", R"({"name":"Box","children":[{"name":"Lid"}]})");
  SceneObject* parent = env.runtime->CreateRoot("Canvas");

  SceneObject* a = res().GetSceneObject("Frames/Box", "MainFrame", parent);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "MainFrame");
  EXPECT_EQ(a->parent(), parent);
  EXPECT_NE(a->Find("Lid"), nullptr);

  SceneObject* b = res().GetSceneObject("Frames/Box", "Other", nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(env.runtime->FindRoot("Other"), b);
  EXPECT_NE(a, b);
  EXPECT_EQ(res().templateLoads(), 1) << "the second instance comes from the cache";
}

TEST_F(ResourcesManagerTest, ATemplateMissingOnceStaysMissing) {
  EXPECT_EQ(res().GetSceneObject("Frames/Levels/Lv_31", "Lv_31", nullptr), nullptr);
  // The asset appearing later changes nothing for this run.
  env.assets.Write("Templates/Frames/Levels/Lv_31.json", R"({"name":"Lv_31"})");
  EXPECT_EQ(res().GetSceneObject("Frames/Levels/Lv_31", "Lv_31", nullptr), nullptr);
  // Two requests count one load: the failed attempt is remembered, so the second does not pick up
  // the file written in between.
  EXPECT_EQ(res().templateLoads(), 1);

  env.Restart();
  EXPECT_NE(res().GetSceneObject("Frames/Levels/Lv_31", "Lv_31", nullptr), nullptr);
}

TEST_F(ResourcesManagerTest, EachKindIsLookedForInItsRootThenAtTheBarePath) {
  env.assets.WritePng("Sprites/Goods/d_ykq.png", 4, 4, 255, 0, 0);
  env.assets.WritePng("Goods/d_ykq.png", 4, 4, 0, 0, 255);
  env.assets.WritePng("Goods/d_xg.png", 4, 4, 0, 255, 0);
  auto ykq = res().GetSprite("Goods/d_ykq");
  ASSERT_NE(ykq, nullptr);
  // Red is the copy under Sprites/, blue the one at the bare path, so a full red channel shows
  // that the root wins.
  EXPECT_EQ(ykq->texture->GetPixel(0, 0).r, 1.f);
  auto xg = res().GetSprite("Goods/d_xg");
  ASSERT_NE(xg, nullptr);
  EXPECT_EQ(xg->texture->GetPixel(0, 0).g, 1.f);
  EXPECT_EQ(res().GetSprite("Goods/none"), nullptr);

  // The three leading bytes are a UTF-8 byte order mark, which GetJson has to drop for the text to
  // equal [1].
  env.assets.Write("Config/Tip.json", "\xEF\xBB\xBF[1]");
  env.assets.Write("Localizedtest.csv", "key,CN\n");
  EXPECT_EQ(res().GetJson("Tip"), "[1]");
  EXPECT_EQ(res().GetJson("Localizedtest"), "key,CN\n");
  EXPECT_EQ(res().GetJson("Nothing"), "");
}

TEST_F(ResourcesManagerTest, ClipsComeFromTheAudioRoot) {
  engine::RecordingAudioBackend::InstallNew();
  env.assets.Write("Audio/goods_get.wav", rrtest::MakeWav(8000, 1, 4000));
  auto clip = res().GetAudio("goods_get");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "goods_get");
  // 4000 samples at 8000 per second last 0.5 s.
  EXPECT_NEAR(clip->length(), 0.5f, 1e-4);
  EXPECT_EQ(res().GetAudio("mofa"), nullptr);
}

TEST(AnimationSprites, FramesOfOneAnimationInNumericOrder) {
  auto sprite = [](const char* name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
  };
  // Sorted as text, run_10 would come before run_2. runner_1 and run_x_3 share the prefix but are
  // not numbered frames of run, the null entry is skipped, and the bare name sorts first.
  const std::vector<engine::SpritePtr> all{sprite("run_10"), sprite("walk_1"), sprite("run_2"),   sprite("runner_1"),
                                           sprite("run_1"),  nullptr,          sprite("run_x_3"), sprite("run")};
  std::vector<std::string> names;
  for (const auto& s : ResourcesManager::GetAnimationSprites("run", all)) names.push_back(s->name);
  EXPECT_EQ(names, (std::vector<std::string>{"run", "run_1", "run_2", "run_10"}));
  EXPECT_TRUE(ResourcesManager::GetAnimationSprites("jump", all).empty());
}

}  // namespace

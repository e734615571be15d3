#include "engine/assets/AssetPrefetch.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "tests/engine/assets/TempAssets.h"

using namespace engine;
using rrtest::QuietLog;
using rrtest::TempAssets;

namespace {

class AssetPrefetchTest : public ::testing::Test {
protected:
  Runtime rt;
  TempAssets root;
  AssetDatabase& db = AssetDatabase::Current();
  void SetUp() override {
    db.SetRoots({root.root});
    // A level naming two pictures (one with a 2x file, which a 2x screen reads) and including a
    // shared part that names a third; a string that only looks like a path names nothing.
    root.WritePng("Sprites/Lv/bg.png", 4, 2, 10, 20, 30);
    root.WritePng("Sprites/Lv/sign.png", 2, 2, 1, 1, 1);
    root.WritePng("Sprites/Lv/sign@2x.png", 4, 4, 200, 100, 50, 128);
    root.WritePng("Sprites/Com/tv.png", 5, 5, 0, 0, 0);
    root.Write("Templates/Common/Tv.json", R"({"name": "Tv", "components": [{"type": "Image", "sprite": "Com/tv"}]})");
    root.Write("Templates/Lv.json", R"({"name": "Lv", "components": [{"type": "Image", "sprite": "Lv/bg"}],
      "children": [{"name": "sign", "components": [{"type": "Image", "sprite": "Lv/sign", "color": "#ffffff"}]},
                   {"name": "tv", "template": "Common/Tv"},
                   {"name": "label", "components": [{"type": "Image", "sprite": "Lv/nothing here"}]},
                   {"name": "wave", "components": [{"type": "Animator", "clips": ["Lv/wave"]}]}]})");
    root.Write("Clips/Lv/wave.json", R"({"length": 1, "tracks": []})");
    db.SetPictureDensity(2);
  }
  const Image* ImageOf(const SceneObject* tree, const std::string& child) {
    const SceneObject* o = child.empty() ? tree : tree->Find(child);
    return o ? o->GetComponent<Image>() : nullptr;
  }
};

// What the worker made is what the loaders would have made themselves, and the loaders take it
// instead of reading again: nothing is left over once the template is built.
TEST_F(AssetPrefetchTest, TemplateAndEveryPictureItNamesAreReadAheadAndTaken) {
  QuietLog quiet;  // "Lv/nothing here" is reported as a missing sprite by the reader
  db.Prefetch({"Lv"});
  ASSERT_NE(db.prefetch(), nullptr);
  db.prefetch()->WaitIdle();
  EXPECT_EQ(db.prefetch()->pendingResults(), 6u);  // two templates, three pictures, a clip

  const int parsed = db.parseCount();
  const SceneObject* tree = db.LoadTemplate("Lv");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(db.parseCount(), parsed + 3);  // each counted once, wherever it was parsed
  EXPECT_EQ(db.prefetch()->pendingResults(), 0u);

  const Image* bg = ImageOf(tree, "");
  const Image* sign = ImageOf(tree, "sign");
  const Image* tv = ImageOf(tree, "tv");
  ASSERT_TRUE(bg && bg->sprite && sign && sign->sprite && tv && tv->sprite);
  EXPECT_EQ(bg->sprite->texture->width(), 4);
  const Color px = bg->sprite->texture->GetPixel(1, 1);
  EXPECT_NEAR(px.r * 255, 10, 0.5);
  EXPECT_NEAR(px.b * 255, 30, 0.5);
  EXPECT_TRUE(bg->sprite->texture->opaque());
  EXPECT_EQ(sign->sprite->texture->width(), 4);  // the 2x file
  EXPECT_EQ(sign->sprite->size().x, 2);
  EXPECT_FALSE(sign->sprite->texture->opaque());
  EXPECT_EQ(sign->sprite->path, "Lv/sign");
  EXPECT_EQ(tv->sprite->name, "tv");
  EXPECT_EQ(db.LoadSprite("Lv/bg"), bg->sprite);  // and cached as any other
}

// Asking before the worker is done waits for the planned result rather than reading it twice;
// what was cached already is not read again.
TEST_F(AssetPrefetchTest, LoadingRightAwayWaitsAndCachedFilesAreSkipped) {
  QuietLog quiet;
  SpritePtr tv = db.LoadSprite("Com/tv");
  db.Prefetch({"Lv"});
  const SceneObject* tree = db.LoadTemplate("Lv");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(ImageOf(tree, "tv")->sprite, tv);
  db.prefetch()->WaitIdle();
  EXPECT_EQ(db.prefetch()->pendingResults(), 0u);
}

// A newer read-ahead replaces the older one, and leaving a screen drops what nobody asked for.
TEST_F(AssetPrefetchTest, ReplacedOrUnclaimedResultsAreDropped) {
  root.Write("Templates/Other.json", R"({"name": "Other", "components": [{"type": "Image", "sprite": "Com/tv"}]})");
  db.Prefetch({"Lv"});
  db.Prefetch({"Other"});
  db.prefetch()->WaitIdle();
  EXPECT_EQ(db.prefetch()->pendingResults(), 2u);
  db.Release("Lv");
  EXPECT_EQ(db.prefetch()->pendingResults(), 0u);
  ASSERT_NE(db.LoadTemplate("Other"), nullptr);  // read on the spot, as without a read-ahead
}

// A single picture asked for ahead (a preview about to be shown) is decoded at the screen's
// density beside a level's read-ahead, which does not drop it, and taken by the loader; only the
// latest request is kept, and a cached picture is not decoded again.
TEST_F(AssetPrefetchTest, APictureAskedForAheadIsDecodedBesideTheReadAheadAndTaken) {
  root.Write("Templates/Other.json", R"({"name": "Other", "components": [{"type": "Image", "sprite": "Com/tv"}]})");
  db.PrefetchPicture("Lv/sign");
  db.Prefetch({"Other"});
  ASSERT_NE(db.pictureAhead(), nullptr);
  db.pictureAhead()->WaitIdle();
  EXPECT_EQ(db.pictureAhead()->pendingResults(), 1u);
  SpritePtr sign = db.LoadSprite("Lv/sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(db.pictureAhead()->pendingResults(), 0u) << "taken, not decoded again";
  EXPECT_EQ(sign->texture->width(), 4);  // the 2x file
  EXPECT_EQ(sign->size().x, 2);
  EXPECT_EQ(sign->name, "sign");

  db.PrefetchPicture("Lv/sign");
  db.pictureAhead()->WaitIdle();
  EXPECT_EQ(db.pictureAhead()->pendingResults(), 0u) << "cached already";
  db.PrefetchPicture("Lv/bg");
  db.PrefetchPicture("Com/tv");
  db.PrefetchPicture("Lv/no such picture");
  db.pictureAhead()->WaitIdle();
  EXPECT_EQ(db.pictureAhead()->pendingResults(), 1u) << "the latest picture found";
  EXPECT_EQ(db.LoadSprite("Com/tv")->texture->width(), 5);
}

// Broken files read ahead are reported exactly as without reading ahead: once, by the loader.
TEST_F(AssetPrefetchTest, BrokenFilesAreStillReportedOnceByTheLoader) {
  QuietLog quiet;
  root.Write("Templates/Broken.json", R"({"name": "Broken", "children": [)");
  root.Write("Sprites/Lv/bad.png", "not a picture");
  root.Write("Templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Image", "sprite": "Lv/bad"}]})");
  db.Prefetch({"Broken", "Bad"});
  db.prefetch()->WaitIdle();
  Log::Clear();
  EXPECT_EQ(db.LoadTemplate("Broken"), nullptr);
  EXPECT_EQ(Log::Count("Broken.json"), 1u);
  ASSERT_NE(db.LoadTemplate("Bad"), nullptr);
  EXPECT_EQ(Log::Count("bad.png"), 1u);
}

// The database can go while its worker is still busy.
TEST(AssetPrefetchLifetime, DestroyedWhileReading) {
  TempAssets root;
  for (int i = 0; i < 20; ++i) root.WritePng("Sprites/P/" + std::to_string(i) + ".png", 64, 64, 1, 2, 3);
  std::string children;
  for (int i = 0; i < 20; ++i)
    children += std::string(i ? "," : "") + R"({"components": [{"type": "Image", "sprite": "P/)" + std::to_string(i) +
                R"("}]})";
  root.Write("Templates/Many.json", R"({"name": "Many", "children": [)" + children + "]}");
  for (int round = 0; round < 5; ++round) {
    Runtime rt;
    AssetDatabase& db = AssetDatabase::Current();
    db.SetRoots({root.root});
    db.Prefetch({"Many"});
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetPrefetch.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "tests/engine/assets/PictureBomb.h"
#include "tests/engine/assets/TempAssets.h"

using namespace engine;
using rrtest::QuietLog;
using rrtest::TempAssets;

namespace {

class PictureBombTest : public ::testing::Test {
protected:
  Runtime rt;
  TempAssets root;
  AssetDatabase& db = AssetDatabase::Current();
  void SetUp() override {
    db.SetRoots({root.root});
    // 3.5 MB on disk, 3.6 GB once decoded: the decoder writes past a buffer it can not index.
    root.Write("Sprites/Main/bg.png", rrtest::PngOfZeros(30000, 30000));
    root.WritePng("Sprites/Main/logo.png", 4, 2, 10, 20, 30);
    root.Write("Templates/Main.json", R"({"name": "Main", "components": [{"type": "Image", "sprite": "Main/bg"}],
      "children": [{"name": "logo", "components": [{"type": "Image", "sprite": "Main/logo"}]}]})");
  }
};

// The picture is refused with one line naming it, once per run, and the screen is built without it.
TEST_F(PictureBombTest, HugePictureIsRefusedOnceAndTheRestLoads) {
  QuietLog quiet;
  for (bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead ? "read ahead" : "loaded on the spot");
    db.ClearCache();
    Log::Clear();
    if (readAhead) {
      db.Prefetch({"Main"});
      db.prefetch()->WaitIdle();
    }
    SceneObject* screen = db.InstantiateTemplate("Main");
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->GetComponent<Image>()->sprite);
    ASSERT_TRUE(screen->Find("logo")->GetComponent<Image>()->sprite);
    EXPECT_EQ(Log::Count("Sprites/Main/bg.png"), 1u);
    EXPECT_EQ(Log::Lines().size(), 1u) << Log::Lines().front();
    EXPECT_FALSE(db.LoadSprite("Main/bg"));
    EXPECT_EQ(Log::Lines().size(), 1u);
    DestroyImmediate(screen);
  }
}

}  // namespace

// The animator's UI properties and sprite-valued template fields against the real UI components.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/assets/TempAssets.h"

using namespace engine;

namespace {

TEST(UiBindings, TemplateImagesTakeSpritePathsAndClipsDriveColourSpriteAndAlpha) {
  Runtime rt;
  rrtest::TempAssets files;
  AssetDatabase& db = AssetDatabase::Current();
  db.SetRoots({files.root});
  files.WritePng("Sprites/Lv_3/tv_off.png", 4, 2, 0, 0, 0);
  files.WritePng("Sprites/Lv_3/tv_on.png", 4, 2, 255, 255, 255);
  // Three tracks name the child by path and the last has none, so it acts on the object that holds
  // the Animator, where the CanvasGroup sits. Numeric keys blend between times, while the sprite
  // keys switch when their time is reached.
  files.Write("Clips/Lv_3/tv.json", R"({"length": 1, "tracks": [
    {"path": "pm", "property": "color.a", "keys": [[0, 0], [1, 1]]},
    {"path": "pm", "property": "color.r", "keys": [[0, 1], [1, 0]]},
    {"path": "pm", "property": "sprite", "keys": [[0, "Lv_3/tv_off"], [0.5, "Lv_3/tv_on"]]},
    {"property": "alpha", "keys": [[0, 1], [1, 0.5]]}]})");
  files.Write("Templates/Tv.json", R"({"name": "sw_ds", "components": [
      {"type": "CanvasGroup"}, {"type": "Animator", "clips": ["Lv_3/tv"]}],
    "children": [{"name": "pm", "components": [{"type": "Image", "sprite": "Lv_3/tv_off", "color": "#FFFFFF"}]}]})");

  SceneObject* tv = db.InstantiateTemplate("Tv");
  ASSERT_TRUE(tv);
  auto* pm = tv->Find("pm")->GetComponent<Image>();
  ASSERT_TRUE(pm);
  // Comparing the pointers is enough because loading the same path again hands back the same
  // shared sprite.
  EXPECT_EQ(pm->sprite, db.LoadSprite("Lv_3/tv_off"));
  EXPECT_FLOAT_EQ(pm->color.a, 0);                 // the clip's first pose applies on activation
  // At 0.75 the values are a = 0.75, r = 1 - 0.75 = 0.25 and alpha = 1 - 0.5 * 0.75 = 0.625, and
  // the sprite key at 0.5 has passed.
  for (int i = 0; i < 6; ++i) rt.RunFrame(0.125);  // t = 0.75
  EXPECT_FLOAT_EQ(pm->color.a, 0.75f);
  EXPECT_FLOAT_EQ(pm->color.r, 0.25f);
  EXPECT_EQ(pm->sprite, db.LoadSprite("Lv_3/tv_on"));
  EXPECT_FLOAT_EQ(tv->GetComponent<CanvasGroup>()->alpha, 0.625f);
}

}  // namespace

// Where the words of a generated picture are: measured when the label is drawn, kept in the
// index file the scene check reads.
#include <gtest/gtest.h>

#include "tools/artgen/ArtManifest.h"
#include "tools/artgen/LabelIndex.h"
#include "tools/artgen/SpriteRenderer.h"
#include "tools/artgen/Typesetter.h"

namespace {

using namespace rrtools::art;

// Needs the fonts the project installs; skipped where they are missing.
TEST(LabelInk, IsWhereTheLettersAreNotTheWholePicture) {
  FontSetup fonts;
  std::string why;
  if (!ResolveFonts(fonts, &why)) GTEST_SKIP() << "fonts missing: " << why;
  Typesetter ts(fonts);
  ASSERT_TRUE(ts.Ready(&why)) << why;
  // A solid picture with its label in the lower right quarter.
  auto sprites = ParseArtManifest(R"({ "sprites": [
    { "path": "a.png", "size": [200, 100], "shape": "rect", "fill": "#336699",
      "label": "Remote", "label_box": [0.5, 0.5, 0.5, 0.5] } ] })");
  PixelRect ink;
  Image img = RenderSprite(sprites[0], &ts, &ink);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.x, 100);
  EXPECT_GE(ink.y, 50);
  EXPECT_LE(ink.x + ink.w, 200);
  EXPECT_LE(ink.y + ink.h, 100);
  EXPECT_GT(ink.w, 30) << "six letters are wider than that";
  EXPECT_EQ(img.width, 200);

  PixelRect none{1, 2, 3, 4};
  auto plain = ParseArtManifest(R"({ "sprites": [ { "path": "b.png", "size": [20, 20], "shape": "rect" } ] })");
  RenderSprite(plain[0], nullptr, &none);
  EXPECT_TRUE(none.Empty()) << "a picture without a label has no ink to report";
}

TEST(LabelIndexFile, ReadsBackWhatItWroteAndRefusesWhatItDidNot) {
  LabelIndex index;
  index["Sprites/Lv_7/sign@jp.png"] = {"出口", 200, 100, {12, 60, 80, 28}};
  index["Sprites/Lv_7/sign.png"] = {"出口 \"a\"\n", 200, 100, {10, 58, 84, 30}};
  const auto back = ParseLabelIndex(LabelIndexJson(index));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, index);
  EXPECT_FALSE(ParseLabelIndex("{\"a.png\": {\"text\": 3}}").has_value());
  EXPECT_FALSE(ParseLabelIndex("not json").has_value());
  EXPECT_EQ(LabelIndexPath("/out", "/src/assets/art/lv7.json"), std::filesystem::path("/out/Labels/lv7.json"));
}

}  // namespace

/*
 * Feeds small JSON manifests to ParseArtManifest and checks the sprite list that comes back, or
 * the error text when an entry is wrong. The manifest tests build their expected colours with
 * ParseColour, so the first test pins that function against plain numbers. Good manifests are
 * checked after defaults, styles, ranges and default boxes have been applied; bad ones go through
 * ErrorOf, which turns the thrown ManifestError into a string to search. The tests share no state
 * and can run in any order.
 */
#include "tools/artgen/ArtManifest.h"

#include <gtest/gtest.h>

using namespace rrtools::art;
using rrtools::ManifestError;

namespace {

// An empty result means the manifest was accepted. Another type of exception is not caught here,
// so it leaves the function and fails the calling test.
std::string ErrorOf(const std::string& manifest) {
  try {
    ParseArtManifest(manifest);
  } catch (const ManifestError& e) {
    return e.what();
  }
  return "";
}

TEST(ParseColour, AcceptsTheWrittenForms) {
  struct Case {
    const char* text;
    Rgba want;
  } cases[] = {
      {"#ff8000", {1, 128 / 255.0f, 0, 1}},
      {"#f80", {1, 136 / 255.0f, 0, 1}},
      {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
      {"#0f08", {0, 1, 0, 136 / 255.0f}},
      {"white", {1, 1, 1, 1}},
      {"transparent", {0, 0, 0, 0}},
  };
  // In the short form one hex digit stands for a pair: the 8 in #f80 becomes 0x88 = 136, while
  // #ff8000 gives 0x80 = 128. Alpha is 1 when the text leaves it out.
  for (const auto& c : cases) {
    auto got = ParseColour(c.text);
    ASSERT_TRUE(got) << c.text;
    EXPECT_NEAR(got->r, c.want.r, 1e-6) << c.text;
    EXPECT_NEAR(got->g, c.want.g, 1e-6) << c.text;
    EXPECT_NEAR(got->b, c.want.b, 1e-6) << c.text;
    EXPECT_NEAR(got->a, c.want.a, 1e-6) << c.text;
  }
  // Five or ten digits are refused, and so is an unknown name; failure is an empty result, not an
  // exception.
  for (const char* bad : {"", "ff8000", "#ff80f", "#ggg", "#ff8000ff00", "red"}) {
    EXPECT_FALSE(ParseColour(bad)) << bad;
  }
}

TEST(ParseArtManifest, LayersDefaultsStylesAndEntryInThatOrder) {
  auto sprites = ParseArtManifest(R"({
    "defaults": { "fill": "#111111", "label_color": "#222222", "size": [10, 10] },
    "styles": { "big": { "size": [200, 100], "fill": "#333333" },
                "red": { "fill": "#ff0000" } },
    "sprites": [
      { "path": "a.png" },
      { "path": "b.png", "style": "big" },
      { "path": "c.png", "style": ["big", "red"], "label": "x" },
      { "path": "d.png", "style": "big", "fill": "#00ff00", "_note": "comments are ignored" }
    ]
  })");
  ASSERT_EQ(sprites.size(), 4u);
  EXPECT_EQ(sprites[0].width, 10);
  EXPECT_EQ(sprites[0].layers[0].fill[0], *ParseColour("#111111"));
  EXPECT_EQ(sprites[1].width, 200);
  EXPECT_EQ(sprites[1].layers[0].fill[0], *ParseColour("#333333"));
  // A style list is applied left to right: big sets #333333, then red replaces it with #ff0000.
  EXPECT_EQ(sprites[2].layers[0].fill[0], *ParseColour("#ff0000"));
  ASSERT_TRUE(sprites[2].label);
  EXPECT_EQ(sprites[2].label->colour, *ParseColour("#222222"));
  // The entry's own fill is applied last, over the #333333 from its style.
  EXPECT_EQ(sprites[3].layers[0].fill[0], *ParseColour("#00ff00"));
  EXPECT_NE(sprites[1].fingerprint, sprites[3].fingerprint);
}

TEST(ParseArtManifest, RangeRepeatsAnEntryWithItsNumber) {
  auto sprites = ParseArtManifest(R"({ "sprites": [
    { "path": "Sprites/Grid/{i}.png", "range": [9, 11], "size": [8, 8], "label": "第{i}关",
      "layers": [ { "shape": "circle", "fill": "#fff" } ] } ] })");
  // Both ends of the range count, so [9, 11] makes 9, 10 and 11, written without padding.
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[0].path, "Sprites/Grid/9.png");
  EXPECT_EQ(sprites[2].path, "Sprites/Grid/11.png");
  EXPECT_EQ(sprites[1].label->text, "第10关");
  // The manifest lists one circle but two layers come back, because the entry's own shape is a
  // layer as well.
  EXPECT_EQ(sprites[1].layers.size(), 2u);
  EXPECT_NE(sprites[0].fingerprint, sprites[1].fingerprint);
}

TEST(ParseArtManifest, DefaultBoxesLeaveRoomForBothIconAndLabel) {
  auto sprites = ParseArtManifest(R"({ "sprites": [
    { "path": "a.png", "size": [50, 50], "icon": "🍎", "label": "苹果" },
    { "path": "b.png", "size": [50, 50], "label": "only" } ] })");
  const auto& both = sprites[0];
  // y grows downwards, so the icon's bottom edge may touch the label's top edge but not pass it.
  EXPECT_LE(both.icon->box.y + both.icon->box.h, both.label->box.y) << "icon overlaps label";
  EXPECT_GT(sprites[1].label->box.h, both.label->box.h);
}

TEST(ParseArtManifest, MistakesNameTheEntryAndTheField) {
  // Two cases clash only once expanded: "./a.png" tidies to the "a.png" already listed, and a
  // range without {i} in its path makes t.png twice.
  struct Case {
    const char* manifest;
    const char* mustMention;
  } cases[] = {
      {R"({ "sprites": [ { "path": "a.png", "size": [1, 1], "colour": "#fff" } ] })", "colour"},
      {R"({ "sprites": [ { "path": "a.png", "size": [1, 1], "fill": "#ff00zz" } ] })", "fill"},
      {R"({ "sprites": [ { "path": "../a.png", "size": [1, 1] } ] })", "path"},
      {R"({ "sprites": [ { "path": "/tmp/a.png", "size": [1, 1] } ] })", "absolute"},
      {R"({ "sprites": [ { "path": "a.jpg", "size": [1, 1] } ] })", ".png"},
      {R"({ "sprites": [ { "path": "a.png", "size": [0, 5] } ] })", "size"},
      {R"({ "sprites": [ { "path": "a.png" } ] })", "size"},
      {R"({ "sprites": [ { "path": "a.png", "size": [1, 1], "shape": "star" } ] })", "star"},
      {R"({ "sprites": [ { "path": "a.png", "size": [1, 1], "shape": "polygon",
                           "points": [[0, 0], [1, 1]] } ] })", "three points"},
      {R"({ "sprites": [ { "path": "a.png", "size": [1, 1], "style": "nope" } ] })", "nope"},
      {R"({ "sprites": [ { "path": "a.png", "size": [1, 1],
                           "layers": [ { "fill": "#fff", "label": "x" } ] } ] })", "layers[0]"},
      {R"({ "sprites": [ { "path": "a.png", "size": [1, 1] }, { "path": "./a.png", "size": [2, 2] } ] })",
       "sprites[1]"},
      {R"({ "sprites": [ { "path": "t.png", "range": [1, 2], "size": [1, 1] } ] })", "already made"},
      {R"({ "sprite": [] })", "sprite"},
      {R"({ "sprites": [ )", "JSON"},
  };
  for (const auto& c : cases) {
    std::string err = ErrorOf(c.manifest);
    // An accepted manifest leaves err empty, the search finds nothing, and the case fails as it
    // should.
    EXPECT_NE(err.find(c.mustMention), std::string::npos)
        << "manifest: " << c.manifest << "\nerror: " << (err.empty() ? "(none)" : err);
  }
}

}  // namespace

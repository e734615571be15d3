/*
 * Draws shapes and text into small images and checks single pixels after ToRgba8 has turned the
 * float image into bytes. Layer builds the shape to draw and Pixel reads the result back, so the
 * drawing tests need no image files. The last test runs the longer path from manifest through
 * RenderSprite with a Typesetter, and depends on installed fonts.
 */
#include "tools/artgen/Raster.h"

#include <gtest/gtest.h>

#include "tools/artgen/SpriteRenderer.h"
#include "tools/artgen/Typesetter.h"

using namespace rrtools::art;

namespace {

// width must be that of the image the bytes came from, and x, y must lie inside it. For width 40,
// pixel (1, 20) starts at byte (20 * 40 + 1) * 4 = 3204. The values are returned as int so that a
// failed comparison prints numbers, not characters.
std::array<int, 4> Pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Both colours must be valid text, since the results are dereferenced unchecked. One fill colour
// paints flat; the gradient test puts two in the list.
ShapeLayer Layer(Shape shape, const char* fill, const char* outline, float width) {
  ShapeLayer l;
  l.shape = shape;
  l.fill = {*ParseColour(fill)};
  l.outline = *ParseColour(outline);
  l.outlineWidth = width;
  return l;
}

TEST(DrawLayer, FillInsideOutlineAtTheEdgeNothingOutside) {
  Image img(40, 40);
  DrawLayer(img, Layer(Shape::Ellipse, "#ff0000", "#0000ff", 3));
  auto px = ToRgba8(img);
  EXPECT_EQ(Pixel(px, 40, 20, 20), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(px, 40, 1, 20), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(px, 40, 1, 1)[3], 0) << "the corner lies outside a circle";

  Image rect(40, 40);
  DrawLayer(rect, Layer(Shape::Rect, "#ff0000", "#0000ff", 3));
  // The corner pixel is fully blue, so a rectangle's outline has to lie within the image, not
  // straddle its edge.
  EXPECT_EQ(Pixel(ToRgba8(rect), 40, 0, 0), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST(DrawLayer, PolygonCoversOnlyItsInside) {
  Image img(20, 20);
  ShapeLayer tri = Layer(Shape::Polygon, "#00ff00", "transparent", 0);
  // Points are fractions of the image: the slanted side runs along x + y = 20 pixels, which puts
  // (3, 3) inside and (16, 16) outside.
  tri.points = {{0, 0}, {1, 0}, {0, 1}};
  DrawLayer(img, tri);
  auto px = ToRgba8(img);
  EXPECT_EQ(Pixel(px, 20, 3, 3)[3], 255);
  EXPECT_EQ(Pixel(px, 20, 16, 16)[3], 0);
}

TEST(DrawLayer, GradientRunsTopToBottom) {
  Image img(4, 100);
  ShapeLayer l = Layer(Shape::Rect, "#000000", "transparent", 0);
  l.fill = {*ParseColour("#000000"), *ParseColour("#ffffff")};
  DrawLayer(img, l);
  auto px = ToRgba8(img);
  // Row 2 has its centre at 2.5 % of the height, about 6 of 255; row 97 is at 97.5 %, about 249.
  EXPECT_LT(Pixel(px, 4, 2, 2)[0], 10);
  EXPECT_NEAR(Pixel(px, 4, 2, 50)[0], 128, 4);
  EXPECT_GT(Pixel(px, 4, 2, 97)[0], 245);
}

TEST(Resample, KeepsColourOfTranslucentEdgesWhenShrinking) {
  // Straight-alpha averaging would darken half-transparent orange towards black.
  Image img(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      float a = x < 4 ? 1.0f : 0.0f;
      float* p = img.At(x, y);
      // Colour is stored multiplied by alpha. The average is (0.5, 0.25, 0, 0.5), and dividing by
      // alpha again gives back orange, 255 and 128, at half opacity.
      p[0] = 1.0f * a, p[1] = 0.5f * a, p[2] = 0, p[3] = a;
    }
  }
  auto px = ToRgba8(Resample(img, 1, 1));
  EXPECT_EQ(Pixel(px, 1, 0, 0), (std::array<int, 4>{255, 128, 0, 128}));
}

// Needs the fonts the project installs; skipped where they are missing.
TEST(RenderSprite, EmojiComeOutInColourNextToText) {
  FontSetup fonts;
  std::string why;
  // The emoji font is checked separately because ResolveFonts can succeed without one.
  if (!ResolveFonts(fonts, &why) || fonts.emoji.path.empty()) GTEST_SKIP() << "fonts missing: " << why;
  Typesetter ts(fonts);
  ASSERT_TRUE(ts.Ready(&why)) << why;

  Image text = ts.Render("苹果", 40, Rgba{0, 0, 0, 1}, false);
  Image mixed = ts.Render("🍎苹果", 40, Rgba{0, 0, 0, 1}, false);
  EXPECT_GT(mixed.width, text.width + 20) << "the emoji run was dropped";
  EXPECT_EQ(mixed.height, text.height) << "emoji run not scaled to the line";

  auto sprites = ParseArtManifest(R"({ "sprites": [
    { "path": "a.png", "size": [64, 64], "shape": "none", "icon": "🍎" } ] })");
  auto px = ToRgba8(RenderSprite(sprites[0], &ts));
  int reddish = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    // With shape "none" the icon is the one thing that can colour a pixel, so strong red must come
    // from the glyph; 200 pixels is about 5 % of 64 x 64.
    if (px[i + 3] > 200 && px[i] > 150 && px[i + 1] < 90 && px[i + 2] < 90) ++reddish;
  }
  EXPECT_GT(reddish, 200) << "the apple is not red: colour glyphs did not render";
}

}  // namespace

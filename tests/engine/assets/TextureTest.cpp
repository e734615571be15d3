/*
 * Checks that a Texture gives back the pixels written to it, turns other surface formats into
 * RGBA32, and raises its version when its content changes.
 */
#include "engine/assets/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Texture, PixelsRoundTripAndEditsBumpTheVersion) {
  auto t = Texture::Create(3, 2, Color{1, 0, 0, 1});
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  EXPECT_EQ(t->GetPixel(2, 1), (Color{1, 0, 0, 1}));
  const uint32_t v = t->version();
  t->SetPixel(1, 0, Color{0, 1, 0, 0.5f});
  EXPECT_GT(t->version(), v);
  const Color c = t->GetPixel(1, 0);
  EXPECT_EQ(c.g, 1.f);
  // Alpha is kept in 8 bits, where 0.5 falls between 127 and 128, so the value read back may be
  // off by up to one step.
  EXPECT_NEAR(c.a, 0.5f, 1.f / 255);
  // Outside the surface: reads are clear, writes are ignored.
  EXPECT_EQ(t->GetPixel(3, 0), Color::clear());
  EXPECT_EQ(t->GetPixel(-1, 0), Color::clear());
  t->SetPixel(0, 2, Color::white());
  EXPECT_NE(Texture::Create(1, 1)->id(), t->id());
}

TEST(Texture, OtherSurfaceFormatsAreConvertedToRgba) {
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 0, 0, 255));
  Texture t(rgb, "blue");
  ASSERT_TRUE(t.surface());
  EXPECT_EQ(t.surface()->format->format, static_cast<uint32_t>(SDL_PIXELFORMAT_RGBA32));
  // RGB24 has no alpha, so converted pixels must come out opaque.
  EXPECT_EQ(t.GetPixel(1, 1), (Color{0, 0, 1, 1}));
  EXPECT_EQ(t.name(), "blue");

  const uint32_t v = t.version();
  t.Replace(SDL_CreateRGBSurfaceWithFormat(0, 5, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  // The size follows the new surface, 5 by 1, and not the old 2 by 2.
  EXPECT_EQ(t.width(), 5);
  EXPECT_EQ(t.height(), 1);
  EXPECT_GT(t.version(), v);
}

}  // namespace

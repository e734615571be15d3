#pragma once
#include <cstdint>
#include <vector>

#include "tools/artgen/ArtManifest.h"

namespace rrtools::art {

// An RGBA image with premultiplied float channels: compositing and resampling stay simple and
// free of dark fringes around anti-aliased and scaled edges.
struct Image {
  int width = 0, height = 0;
  std::vector<float> px;  // 4 floats per pixel, rows top to bottom

  Image() = default;
  Image(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h * 4, 0.0f) {}
  float* At(int x, int y) { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
  const float* At(int x, int y) const { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
  bool Empty() const { return width <= 0 || height <= 0; }
};

// Draws one anti-aliased shape with its fill and inner outline over dst.
void DrawLayer(Image& dst, const ShapeLayer& layer);

// Box-filtered when shrinking, bilinear when enlarging.
Image Resample(const Image& src, int width, int height);

// src over dst with src's top-left corner at (x, y); parts outside dst are clipped.
void Composite(Image& dst, const Image& src, int x, int y);

// src on top of a halo of `colour` grown `radius` pixels around its opaque parts; the result is
// 2 * radius larger each way.
Image WithOutline(const Image& src, int radius, Rgba colour);

// Whole pixels of an image, y down from the top row; empty when w or h is 0.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// Scales src to fit inside the box (keeping its aspect; never enlarging unless allowGrow) and
// draws it centred there. Returns where the scaled src went (before clipping to dst).
PixelRect PlaceInBox(Image& dst, const Image& src, const Box& box, bool allowGrow);

// The smallest rectangle holding every pixel of `img` whose alpha exceeds `minAlpha`.
PixelRect InkBounds(const Image& img, float minAlpha = 0.1f);

// Straight-alpha RGBA bytes, as PNG wants them.
std::vector<std::uint8_t> ToRgba8(const Image& img);

// From 32-bit pixels with straight alpha, given per-channel shifts (as an SDL surface describes
// them).
Image FromPixels32(const std::uint32_t* pixels, int width, int height, int pitchPixels, int rShift,
                   int gShift, int bShift, int aShift);

}  // namespace rrtools::art

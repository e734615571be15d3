/*
 * Draws shapes and combines images in software, on premultiplied float pixels. DrawLayer measures
 * each pixel centre's signed distance to a shape, turns it into coverage and blends the result
 * with Over, which Composite also uses. WithOutline and PlaceInBox build on Composite, the latter
 * scaling through Resample first. FromPixels32 multiplies alpha in and ToRgba8 divides it out
 * again, so everything between them must keep colours premultiplied.
 */
#include "tools/artgen/Raster.h"

#include <algorithm>
#include <cmath>

namespace rrtools::art {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distances, negative inside; (px, py) relative to the shape's centre.
float RoundedBoxDistance(float px, float py, float halfW, float halfH, float r) {
  // A radius above half the shorter side would turn the inner box inside out. A 100 by 20 box
  // asking for 30 gets 10, a capsule.
  r = std::min({r, halfW, halfH});
  float qx = std::abs(px) - (halfW - r);
  float qy = std::abs(py) - (halfH - r);
  // q is the offset from the inner box left after removing r; the first term counts outside it,
  // the second inside. With half sizes 10 and 5 and r 2, the point (10, 0) gives q = (2, -3) and 2
  // + 0 - 2 = 0, on the edge.
  return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Not exact away from the edge, but exact enough within the few pixels where anti-aliasing and
// outlines look at it.
float EllipseDistance(float px, float py, float rx, float ry) {
  // k0 is 1 on the edge, and dividing by k1 scales the error to pixels. For a circle of radius 10
  // and the point (8, 0): 0.8 * -0.2 / 0.08 = -2.
  float k0 = Length(px / rx, py / ry);
  float k1 = Length(px / (rx * rx), py / (ry * ry));
  // At the centre both terms vanish, so the division is replaced by the depth to the nearest edge.
  if (k1 < 1e-6f) return -std::min(rx, ry);
  return k0 * (k0 - 1.0f) / k1;
}

// Keeps the smallest squared distance to an edge and flips the sign at each edge crossing, so
// winding direction does not matter. The corner list must not be empty.
float PolygonDistance(float px, float py, const std::vector<std::pair<float, float>>& v) {
  float d = (px - v[0].first) * (px - v[0].first) + (py - v[0].second) * (py - v[0].second);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    float ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
    float wx = px - v[i].first, wy = py - v[i].second;
    // Clamping keeps the nearest point on the segment, and the floor avoids dividing by zero when
    // two corners coincide.
    float t = Clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-12f));
    float bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    // One end of the edge's height range is included and the other not, so a corner shared by two
    // edges is not crossed twice.
    bool c1 = py >= v[i].second, c2 = py < v[j].second, c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Both pixels must be premultiplied. Half-opaque white (0.5 in each channel) over opaque black
// gives 0.5 grey with alpha 1.
void Over(float* d, const float* s) {
  float k = 1.0f - s[3];
  d[0] = s[0] + d[0] * k;
  d[1] = s[1] + d[1] * k;
  d[2] = s[2] + d[2] * k;
  d[3] = s[3] + d[3] * k;
}

// Needs at least one stop. With three stops, t = 0.75 gives pos 1.5, halfway between the second
// and third.
Rgba GradientAt(const std::vector<Rgba>& stops, float t) {
  if (stops.size() == 1) return stops[0];
  float pos = Clamp01(t) * static_cast<float>(stops.size() - 1);
  // Keeps t = 1 in the last segment with f = 1, instead of reading past the final stop.
  size_t i = std::min(static_cast<size_t>(pos), stops.size() - 2);
  float f = pos - static_cast<float>(i);
  const Rgba& a = stops[i];
  const Rgba& b = stops[i + 1];
  return Rgba{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
              a.a + (b.a - a.a) * f};
}

}  // namespace

void DrawLayer(Image& dst, const ShapeLayer& layer) {
  if (layer.shape == Shape::None) return;
  const float W = static_cast<float>(dst.width), H = static_cast<float>(dst.height);
  const float x0 = layer.box.x * W, y0 = layer.box.y * H;
  const float bw = layer.box.w * W, bh = layer.box.h * H;
  // Also protects the divisions by the box height and the ellipse radii below.
  if (bw <= 0 || bh <= 0) return;
  const float cx = x0 + bw / 2, cy = y0 + bh / 2;

  std::vector<std::pair<float, float>> pts;
  for (auto [fx, fy] : layer.points) pts.emplace_back(x0 + fx * bw, y0 + fy * bh);
  // Polygon corners may lie outside the box, so the scanned area grows to include them.
  float minX = x0, maxX = x0 + bw, minY = y0, maxY = y0 + bh;
  for (auto [x, y] : pts) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  // The extra pixel leaves room for the soft edge; clipping to the image keeps At in range.
  int ix0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
  int iy0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
  int ix1 = std::min(dst.width, static_cast<int>(std::ceil(maxX)) + 1);
  int iy1 = std::min(dst.height, static_cast<int>(std::ceil(maxY)) + 1);
  const float ow = layer.outlineWidth;
  const Rgba& oc = layer.outline;

  for (int y = iy0; y < iy1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    // The gradient is vertical, so one colour serves the whole row.
    const Rgba fc = GradientAt(layer.fill, (py - y0) / bh);
    for (int x = ix0; x < ix1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      float d = 0;
      switch (layer.shape) {
        case Shape::Rect: d = RoundedBoxDistance(px - cx, py - cy, bw / 2, bh / 2, 0); break;
        case Shape::Rounded:
          d = RoundedBoxDistance(px - cx, py - cy, bw / 2, bh / 2, layer.radius);
          break;
        case Shape::Ellipse: d = EllipseDistance(px - cx, py - cy, bw / 2, bh / 2); break;
        case Shape::Polygon: d = PolygonDistance(px, py, pts); break;
        case Shape::None: break;
      }
      // Coverage falls from 1 at half a pixel inside to 0.5 on the edge and 0 at half a pixel
      // outside.
      float outer = Clamp01(0.5f - d);
      if (outer <= 0) continue;
      // The fill covers the shape shrunk by the outline width, and the outline gets the rest. With
      // width 2, d = -1 is all outline and d = -3 all fill.
      float inner = ow > 0 ? Clamp01(0.5f - (d + ow)) : outer;
      float fa = fc.a * inner, oa = oc.a * (outer - inner);
      // The two coverages do not overlap, so their premultiplied colours simply add.
      float s[4] = {fc.r * fa + oc.r * oa, fc.g * fa + oc.g * oa, fc.b * fa + oc.b * oa, fa + oa};
      Over(dst.At(x, y), s);
    }
  }
}

Image Resample(const Image& src, int width, int height) {
  Image out(width, height);
  if (src.Empty() || width <= 0 || height <= 0) return out;
  const float sx = static_cast<float>(src.width) / static_cast<float>(width);
  const float sy = static_cast<float>(src.height) / static_cast<float>(height);
  // Enlarging along either axis sends both axes to the bilinear path.
  if (sx >= 1 && sy >= 1) {
    // Area average: each output pixel covers an sx × sy footprint of source pixels.
    for (int y = 0; y < height; ++y) {
      float fy0 = static_cast<float>(y) * sy, fy1 = fy0 + sy;
      for (int x = 0; x < width; ++x) {
        float fx0 = static_cast<float>(x) * sx, fx1 = fx0 + sx;
        float acc[4] = {0, 0, 0, 0};
        float total = 0;
        // Shrinking 3 pixels to 2 makes sx 1.5: the first output pixel takes source 0 with weight
        // 1 and source 1 with 0.5.
        for (int yy = static_cast<int>(fy0); yy < std::min(src.height, static_cast<int>(std::ceil(fy1))); ++yy) {
          float wy = std::min(fy1, static_cast<float>(yy + 1)) - std::max(fy0, static_cast<float>(yy));
          for (int xx = static_cast<int>(fx0); xx < std::min(src.width, static_cast<int>(std::ceil(fx1))); ++xx) {
            float w = wy * (std::min(fx1, static_cast<float>(xx + 1)) - std::max(fx0, static_cast<float>(xx)));
            if (w <= 0) continue;
            const float* p = src.At(xx, yy);
            for (int c = 0; c < 4; ++c) acc[c] += p[c] * w;
            total += w;
          }
        }
        float* o = out.At(x, y);
        // Dividing by the weight actually gathered keeps brightness right when the image border
        // trims a footprint.
        for (int c = 0; c < 4; ++c) o[c] = total > 0 ? acc[c] / total : 0;
      }
    }
    return out;
  }
  for (int y = 0; y < height; ++y) {
    // The half-pixel shifts align pixel centres. Doubling a 2-pixel row puts output 1 at 0.25,
    // three parts source 0 to one part source 1; the clamp repeats border pixels.
    float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(src.height - 1));
    int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, src.height - 1);
    float ty = fy - static_cast<float>(y0);
    for (int x = 0; x < width; ++x) {
      float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(src.width - 1));
      int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, src.width - 1);
      float tx = fx - static_cast<float>(x0);
      const float *a = src.At(x0, y0), *b = src.At(x1, y0), *c = src.At(x0, y1), *d = src.At(x1, y1);
      float* o = out.At(x, y);
      for (int k = 0; k < 4; ++k) {
        float top = a[k] + (b[k] - a[k]) * tx;
        float bottom = c[k] + (d[k] - c[k]) * tx;
        o[k] = top + (bottom - top) * ty;
      }
    }
  }
  return out;
}

void Composite(Image& dst, const Image& src, int x, int y) {
  // A negative offset skips the source rows above dst: y = -3 starts at row 3.
  for (int sy = std::max(0, -y); sy < src.height && sy + y < dst.height; ++sy) {
    for (int sx = std::max(0, -x); sx < src.width && sx + x < dst.width; ++sx) {
      Over(dst.At(sx + x, sy + y), src.At(sx, sy));
    }
  }
}

Image WithOutline(const Image& src, int radius, Rgba colour) {
  if (radius <= 0) return src;
  Image out(src.width + 2 * radius, src.height + 2 * radius);
  // Weights of a soft-edged disc; the halo at a pixel is the largest weighted source alpha
  // within it. Labels are small, so the direct search is fast enough.
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> disc;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      // The weight is 0.5 at exactly `radius` away and 1 from half a pixel nearer. For radius 2,
      // offset (2, 1) weighs about 0.26.
      float w = Clamp01(static_cast<float>(radius) + 0.5f -
                        std::sqrt(static_cast<float>(dx * dx + dy * dy)));
      if (w > 0) disc.push_back({dx, dy, w});
    }
  }
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      float a = 0;
      for (const Tap& t : disc) {
        int sx = x - radius + t.dx, sy = y - radius + t.dy;
        if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
        // Taking the maximum, not a sum, stops overlapping taps from thickening the halo's soft
        // edge.
        a = std::max(a, src.At(sx, sy)[3] * t.weight);
      }
      float* o = out.At(x, y);
      float ca = a * colour.a;
      o[0] = colour.r * ca, o[1] = colour.g * ca, o[2] = colour.b * ca, o[3] = ca;
    }
  }
  // The source goes on last, shifted by the margin added on each side.
  Composite(out, src, radius, radius);
  return out;
}

PixelRect PlaceInBox(Image& dst, const Image& src, const Box& box, bool allowGrow) {
  if (src.Empty()) return {};
  float bw = box.w * static_cast<float>(dst.width), bh = box.h * static_cast<float>(dst.height);
  // The tighter side decides: 200 by 50 in a 100 by 100 pixel box scales by 0.5 to 100 by 25.
  float scale = std::min(bw / static_cast<float>(src.width), bh / static_cast<float>(src.height));
  if (!allowGrow) scale = std::min(scale, 1.0f);
  // Very thin sources still keep one pixel each way.
  int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.width) * scale)));
  int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.height) * scale)));
  Image scaled = (w == src.width && h == src.height) ? src : Resample(src, w, h);
  int x = static_cast<int>(std::lround(box.x * static_cast<float>(dst.width) + (bw - static_cast<float>(w)) / 2));
  int y = static_cast<int>(std::lround(box.y * static_cast<float>(dst.height) + (bh - static_cast<float>(h)) / 2));
  Composite(dst, scaled, x, y);
  return {x, y, w, h};
}

PixelRect InkBounds(const Image& img, float minAlpha) {
  // Starts inverted, so x1 stays -1 if no pixel qualifies and the result is empty.
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.At(x, y)[3] > minAlpha) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<std::uint8_t> ToRgba8(const Image& img) {
  std::vector<std::uint8_t> out(static_cast<size_t>(img.width) * img.height * 4);
  for (size_t i = 0; i < out.size(); i += 4) {
    const float* p = &img.px[i];
    float a = Clamp01(p[3]);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    // Fully transparent pixels keep zero bytes, avoiding a division by zero. Otherwise 0.25 at
    // alpha 0.5 becomes 0.5, stored as 128.
    if (a > 0) {
      out[i] = byte(p[0] / a), out[i + 1] = byte(p[1] / a), out[i + 2] = byte(p[2] / a);
    }
    out[i + 3] = byte(a);
  }
  return out;
}

Image FromPixels32(const std::uint32_t* pixels, int width, int height, int pitchPixels, int rShift,
                   int gShift, int bShift, int aShift) {
  Image img(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The row pitch counts pixels, not bytes, and may exceed the width when rows are padded.
      std::uint32_t v = pixels[static_cast<size_t>(y) * pitchPixels + x];
      float a = static_cast<float>((v >> aShift) & 0xff) / 255.0f;
      float* o = img.At(x, y);
      o[0] = static_cast<float>((v >> rShift) & 0xff) / 255.0f * a;
      o[1] = static_cast<float>((v >> gShift) & 0xff) / 255.0f * a;
      o[2] = static_cast<float>((v >> bShift) & 0xff) / 255.0f * a;
      o[3] = a;
    }
  }
  return img;
}

}  // namespace rrtools::art

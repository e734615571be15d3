#pragma once
// The pixel loops of the software target: pictures as textures keep them (RGBA32 bytes) copied or
// blended onto a 32-bit XRGB target (SDL's RGB888 / ARGB8888 layouts), and flat colours blended
// over it. Each rounds exactly as the SDL software blitter it stands in for, so that a frame drawn
// through these looks the same as one drawn through SDL_RenderCopy and SDL_RenderFillRect — only
// faster: SDL mixes a pixel of partial alpha one channel at a time, these four pixels at once.
//
// Rectangles are already clipped by the caller; pitches are in bytes.
#include <cstdint>

namespace engine::softblit {

// Copies w × h RGBA32 pixels over the target (what SDL does for a picture drawn without blending).
void CopyRgba(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);

// Mixes w × h RGBA32 pixels into the target by their own alpha, as SDL's per-pixel-alpha blit
// does (alpha 255 replaces, alpha 0 leaves the target, otherwise s·a / 256 + d·(255 − a) / 256).
void BlendRgba(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);

// The same with the picture's alpha scaled by `alphaMod` (a fading picture), rounded as SDL's
// modulated blit: a' = a·m / 255, then s·a' / 255 + d·(255 − a') / 255.
void BlendRgbaModulated(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, uint8_t alphaMod);

// Mixes a flat colour of alpha `a` into w × h target pixels, as SDL's blended rectangle fill:
// c·a / 255 + d·(255 − a) / 255.
void FillBlend(uint8_t* dst, int dstPitch, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// One textured triangle blended onto the target, rasterised and sampled exactly as SDL's software
// renderer does it (nearest texel, top-left fill rule, positions truncated to whole pixels) with
// one colour `rgba` multiplying every texel, but without its two 64-bit divisions per pixel.
// `dst` are the corners in target pixels, `uv` in texels (the texture coordinate times the size);
// `clip` is the part of the target that may change (x0, y0, x1, y1; x1, y1 exclusive).
struct TrianglePoint {
  int x, y;
};
void BlendTriangle(const uint8_t* src, int srcPitch, int srcW, int srcH, const TrianglePoint uv[3],
                   const TrianglePoint dst[3], uint8_t* target, int targetPitch, const int clip[4],
                   const uint8_t rgba[4]);

}  // namespace engine::softblit

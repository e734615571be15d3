#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// One corner of a drawn triangle, in screen pixels (y grows downwards), with a colour that
// multiplies the texture and texture coordinates in 0..1.
struct Vertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

// What the canvas draws through. Implemented over SDL_Renderer (window and off-screen software
// surface alike) in the backends.
class Renderer {
public:
  virtual ~Renderer() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void Clear(Color c) = 0;
  // Triangles as index triples into `vertices`; `texture` nullptr draws plain colour.
  virtual void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount) = 0;
  // Axis-aligned clip in window pixels: x, y is the TOP-left corner (y down, like SDL_Rect),
  // then width and height; the canvas renderer passes whole pixels. nullopt turns clipping off.
  virtual void SetClip(std::optional<Rect> screenRect) = 0;
  virtual std::optional<Rect> clip() const = 0;
  // Whether an axis-aligned, unmirrored quad of one colour at full alpha — plain, or sampling an
  // opaque part of a texture with coordinates inside it — replaces every pixel whose centre it
  // covers (drawn without blending), so that what lies wholly under it may be left out.
  virtual bool CopiesOpaqueQuads() const { return false; }
  // Makes ready what drawing these triangles would first have to make (stretched and tinted
  // copies of the texture), without drawing anything: done ahead for a scene about to be shown,
  // so that the frame showing it only draws. Returns how many it made (none where they were made
  // already, or where the renderer keeps no such copies).
  virtual int PrepareTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) {
    (void)texture, (void)vertices, (void)vertexCount, (void)indices, (void)indexCount;
    return 0;
  }
  // Off, everything is drawn the long way (every graphic, a clear each frame): the reference that
  // the shortcuts are checked against.
  void SetShortcuts(bool on) {
    if (on != m_shortcuts) m_stale = true;
    m_shortcuts = on;
  }
  bool shortcuts() const { return m_shortcuts; }
  // Starts the counters of a frame that is not cleared (an opaque picture covers the target).
  void ResetCounters() {
    m_counters = {};
    if (m_rects) m_rects->clear();
  }

  // The target keeps the last picture drawn into it, so a frame that would draw the same again is
  // not drawn (CanvasRenderer::DrawIfChanged). Invalidate says the target no longer shows what
  // the scene last drew, or that something outside the scene's graphics changed what belongs on
  // it: the next frame is drawn in full. Backends call it on a resize and when a window is
  // uncovered; anything that draws onto the target around the canvas calls it (through
  // ScreenOutput::MarkChanged) on every frame it draws.
  void Invalidate() { m_stale = true; }
  bool stale() const { return m_stale; }
  // The whole picture has just been drawn (the canvas's draw, after which the target is current).
  void MarkCurrent() { m_stale = false; }
  // Whether anything was drawn since the last present: a frame that drew nothing is not shown.
  bool drawnSincePresent() const { return m_drawn; }
  // A copy of what was last drawn (before it is presented), or nullptr where the target cannot
  // be read back.
  virtual std::shared_ptr<Texture> ReadScreen() const { return nullptr; }

  // What has been drawn since the last Clear: textured quads (a triangle pair counts as one) and
  // the pixels they cover on the target, clipped; `blendedPixels` of them were mixed with what lay
  // under them (the rest were copied over it), so that a yardstick can draw the same mix.
  struct DrawCounters {
    uint64_t quads = 0;
    uint64_t pixels = 0;
    uint64_t blendedPixels = 0;
    uint64_t unlistedPixels = 0;  // triangles, and what SDL draws itself: not in RecordRects
  };
  const DrawCounters& counters() const { return m_counters; }

  // A rectangle as drawn onto the target: `w` × `h` pixels at (dx, dy), taken 1:1 from (sx, sy) of
  // `pixels` (RGBA32, `sourceWidth` × `sourceHeight`, rows `pitch` bytes apart; a stretched or
  // tinted picture's prepared copy), or filled with `color`. So that a yardstick can replay the
  // frame with the same pictures, sizes and blending. `pixels` stays valid only until the
  // renderer next draws or presents.
  struct DrawnRect {
    enum class Kind : uint8_t { Copy, Blend, Fill, FillBlend };
    Kind kind;
    int dx, dy, w, h;
    int sx = 0, sy = 0, sourceWidth = 0, sourceHeight = 0, pitch = 0;
    const void* pixels = nullptr;
    uint8_t alpha = 255;              // multiplies the picture's alpha (Blend)
    uint8_t color[4] = {0, 0, 0, 0};  // RGBA (fills)
  };
  // From now on the rectangles drawn straight onto the software target are also listed in `into`,
  // which restarts with the counters; nullptr stops it. What SDL draws itself (triangles, the
  // accelerated renderer) is only counted.
  void RecordRects(std::vector<DrawnRect>* into) { m_rects = into; }

protected:
  DrawCounters m_counters;
  std::vector<DrawnRect>* m_rects = nullptr;
  bool m_shortcuts = true;
  bool m_stale = true;   // a new target holds no picture of the scene yet
  bool m_drawn = false;  // implementations set it when they draw and clear it when they present
};

}  // namespace engine

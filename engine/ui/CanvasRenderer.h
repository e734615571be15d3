#pragma once
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Runtime;
class SceneObject;
class Canvas;

// Draws the UI. Root canvases are drawn by sortingOrder (then root order); below each, objects in
// sibling order (later siblings on top). Inactive objects and disabled graphics are skipped,
// CanvasGroup alphas multiply down the tree, and RectMask2D / Mask clip their children to the
// screen box of their rectangle (nested masks intersect). Vertices are mapped from world units to
// the renderer's pixels through the canvas's camera view at the renderer's size.
//
// The whole frame is gathered first and then drawn, so that, on a renderer that copies opaque
// quads (Renderer::CopiesOpaqueQuads), a graphic lying wholly under the opaque part of one drawn
// later, or wholly off the screen or its clip, is left out, and the target is not cleared where an
// opaque picture covers all of it. What is left out would not have shown: the pixels are the same.
//
// Consecutive graphics with the same texture and clip go out as one DrawTriangles call. All
// buffers are kept between frames, so drawing an unchanged scene allocates nothing.
class CanvasRenderer {
public:
  // The current runtime's renderer state (a service).
  static CanvasRenderer& Get();
  // Draws every root canvas of `runtime` (leaves clipping off). With `clear`, the target is first
  // cleared to that colour unless what is drawn covers all of it.
  static void Draw(Renderer& renderer, Runtime& runtime, std::optional<Color> clear = std::nullopt);
  void Draw(Renderer& renderer, std::optional<Color> clear = std::nullopt);
  // The screen's draw (the render step, ScreenOutput): as Draw, but a frame that would draw
  // exactly what the target already shows is not drawn at all. It is the same when every graphic
  // has the same vertices, texture (by id and version), texture offset and clip as in the last
  // frame drawn through here, with the same clear colour, onto a target of the same size that
  // has not been invalidated since (Renderer::Invalidate). Whatever moves on screen — an object,
  // a clip, a tween, a text, a tap's pressed look — changes one of those, so no part of the game
  // has to say that it changed. Returns whether the frame was drawn; the drawing counters of a
  // frame that was not are zero, and drawCalls() and the rest keep the last drawn frame's.
  bool DrawIfChanged(Renderer& renderer, std::optional<Color> clear);
  // Draws only the root canvases that `camera` sees, cleared to its background colour: what goes
  // into its target texture (Draw and DrawIfChanged leave those canvases out). As DrawIfChanged,
  // it draws nothing when that would be what `renderer` already shows, compared with the last
  // frame drawn into that renderer (each target keeps its own). Returns whether it drew.
  bool DrawCameraIfChanged(Renderer& renderer, const Camera& camera);
  // Forgets the last frames of target renderers other than `kept` (targets gone or not drawn).
  void ForgetTargetsBut(const std::vector<const Renderer*>& kept);

  // Makes ready what the first frame showing `root` would otherwise make on the spot: the
  // renderer's stretched and tinted copies of its pictures, as `root` would be drawn once it is
  // switched on where it stands (it may be off, as a scene built ahead of its opening is). Labels
  // are left alone: each draws its own picture. Once `budget` seconds have gone into making
  // copies it stops, after the copy that used them up: call again (on a later frame) until it
  // returns true, which it does once everything is ready. True without an attached renderer.
  static bool PrepareToShow(const SceneObject& root, double budget = kNoLimit);
  bool Prepare(Renderer& renderer, const SceneObject& root, double budget = kNoLimit);
  static constexpr double kNoLimit = 1e300;

  // Of the last Draw, for tests and benchmarks.
  int drawCalls() const { return m_drawCalls; }
  int graphicsDrawn() const { return m_graphics; }
  int graphicsHidden() const { return m_hidden; }
  bool clearedLast() const { return m_cleared; }

private:
  // Whole pixels, [x0, x1) × [y0, y1).
  struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Contains(const PixelBox& b) const { return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1; }
    PixelBox Intersect(const PixelBox& b) const;
  };
  struct Item {
    const Texture* texture;
    std::optional<Rect> clip;
    int firstVertex, vertexCount, firstIndex, indexCount;
    bool hidden;
    // The texture as it was when gathered: a remembered frame never reads a texture again (it
    // may be gone), and ids are never reused.
    uint64_t textureId;
    uint32_t textureVersion;
    Vector2 uvOffset;
  };
  void Gather(Renderer& renderer);
  void DrawGathered(Renderer& renderer, std::optional<Color> clear);
  // A frame last drawn onto a target, to tell whether the next one would draw the same.
  struct Shown {
    std::vector<Item> items;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::optional<Color> clear;
    int width = -1, height = -1;
    bool shortcuts = true;
  };
  bool DrawIfChanged(Renderer& renderer, std::optional<Color> clear, Shown& shown);
  // Whether the gathered frame is `shown`; Remember makes it so.
  bool SameAsShown(const Renderer& renderer, const std::optional<Color>& clear, const Shown& shown) const;
  void Remember(const Renderer& renderer, const std::optional<Color>& clear, Shown& shown);
  void Visit(const SceneObject* o, float alpha, const std::optional<Rect>& clip);
  // Whether `c` takes part: switched on, or, while preparing, enabled below the prepared root.
  bool TakesPart(const Component* c) const;
  // Whether the root canvas goes into this Draw: the screen's, or the target camera's.
  bool SeenHere(const Canvas* canvas) const;
  void DrawGraphic(const Graphic* g, float alpha, const std::optional<Rect>& clip);
  std::optional<Rect> ClipOf(const SceneObject* o, const std::optional<Rect>& parent) const;
  PixelBox ClipBox(const std::optional<Rect>& clip) const;
  // The pixels an item surely replaces (empty when it blends or is not a plain axis quad).
  PixelBox CoverOf(const Item& item) const;
  // Marks items hidden under later opaque ones; true when one of them covers the whole target.
  bool HideCovered();
  void Emit();
  void Flush();

  Renderer* m_renderer = nullptr;
  const SceneObject* m_preparing = nullptr;  // the root of a Prepare pass
  const Camera* m_camera = nullptr;          // the camera of a DrawCamera pass
  CameraView m_view;
  std::vector<Canvas*> m_canvases;
  MeshBuilder m_mesh;
  std::vector<Item> m_items;
  std::vector<Vertex> m_frameVertices;  // every item's window-space vertices, in drawing order
  std::vector<int> m_frameIndices;      // relative to the item's first vertex
  std::vector<PixelBox> m_covers;
  std::vector<Vertex> m_vertices;
  std::vector<int> m_indices;
  Shown m_shown;                                              // the screen's
  std::unordered_map<const Renderer*, Shown> m_targetsShown;  // camera targets', by their renderer
  const Texture* m_batchTexture = nullptr;
  std::optional<Rect> m_batchClip;
  int m_drawCalls = 0, m_graphics = 0, m_hidden = 0;
  bool m_cleared = false;
};

}  // namespace engine

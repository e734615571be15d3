#pragma once
#include <optional>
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
// Consecutive graphics with the same texture and clip go out as one DrawTriangles call. All
// buffers are kept between frames, so drawing an unchanged scene allocates nothing.
class CanvasRenderer {
public:
  // The current runtime's renderer state (a service).
  static CanvasRenderer& Get();
  // Draws every root canvas of `runtime` (does not clear; leaves clipping off).
  static void Draw(Renderer& renderer, Runtime& runtime);
  void Draw(Renderer& renderer);

  // Of the last Draw, for tests and benchmarks.
  int drawCalls() const { return m_drawCalls; }
  int graphicsDrawn() const { return m_graphics; }

private:
  void Visit(const SceneObject* o, float alpha, const std::optional<Rect>& clip);
  void DrawGraphic(const Graphic* g, float alpha, const std::optional<Rect>& clip);
  std::optional<Rect> ClipOf(const SceneObject* o, const std::optional<Rect>& parent) const;
  void Flush();

  Renderer* m_renderer = nullptr;
  CameraView m_view;
  std::vector<Canvas*> m_canvases;
  MeshBuilder m_mesh;
  std::vector<Vertex> m_vertices;
  std::vector<int> m_indices;
  const Texture* m_batchTexture = nullptr;
  std::optional<Rect> m_batchClip;
  int m_drawCalls = 0, m_graphics = 0;
};

}  // namespace engine

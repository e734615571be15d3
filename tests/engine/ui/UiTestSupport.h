#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace uitest {

using namespace engine;

// Renderer that keeps every call, for checking order, colours and clipping.
class RecordingRenderer : public Renderer {
public:
  struct Call {
    const Texture* texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::optional<Rect> clip;
  };
  RecordingRenderer(int w, int h) : m_w(w), m_h(h) {}
  int width() const override { return m_w; }
  int height() const override { return m_h; }
  void Clear(Color) override { calls.clear(); }
  void DrawTriangles(const Texture* t, const Vertex* v, int vc, const int* idx, int ic) override {
    calls.push_back({t, std::vector<Vertex>(v, v + vc), std::vector<int>(idx, idx + ic), m_clip});
  }
  // Counts a call as one copy made the first time its texture is asked for at that place.
  int PrepareTriangles(const Texture* t, const Vertex* v, int vc, const int* idx, int ic) override {
    prepared.push_back({t, std::vector<Vertex>(v, v + vc), std::vector<int>(idx, idx + ic), m_clip});
    const Vector2 at = vc > 0 ? v[0].position : Vector2{};
    return m_made.insert({t, at.x, at.y}).second ? 1 : 0;
  }
  void SetClip(std::optional<Rect> r) override {
    m_clip = r;
    ++clipChanges;
  }
  std::optional<Rect> clip() const override { return m_clip; }

  // Every quad drawn, in order: (first vertex colour, window-space bounding box, clip).
  struct Quad {
    Color color;
    float x0, y0, x1, y1;
    std::optional<Rect> clip;
    const Texture* texture;
  };
  std::vector<Quad> Quads() const {
    std::vector<Quad> out;
    for (const Call& c : calls)
      for (size_t q = 0; q + 3 < c.vertices.size(); q += 4) {
        Quad k{c.vertices[q].color, 1e9f, 1e9f, -1e9f, -1e9f, c.clip, c.texture};
        for (size_t i = q; i < q + 4; ++i) {
          k.x0 = std::min(k.x0, c.vertices[i].position.x);
          k.y0 = std::min(k.y0, c.vertices[i].position.y);
          k.x1 = std::max(k.x1, c.vertices[i].position.x);
          k.y1 = std::max(k.y1, c.vertices[i].position.y);
        }
        out.push_back(k);
      }
    return out;
  }

  std::vector<Call> calls;
  std::vector<Call> prepared;  // PrepareTriangles
  int clipChanges = 0;

private:
  int m_w, m_h;
  std::set<std::tuple<const Texture*, float, float>> m_made;
  std::optional<Rect> m_clip;
};

// A fresh world with the root "Canvas" (canvas, scaler, raycaster) on a screen of the given size.
class UiFixture : public ::testing::Test {
protected:
  explicit UiFixture(int w = 1136, int h = 640) { SetScreen(w, h); }

  void SetScreen(int w, int h) {
    Application::SetScreenSize(w, h);
    screenW = w;
    screenH = h;
  }

  SceneObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    SceneObject* c = rt.CreateRoot(name);
    c->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    c->AddComponent<CanvasScaler>();
    c->AddComponent<GraphicRaycaster>();
    c->GetComponent<CanvasScaler>()->Refresh();
    return c;
  }

  // A child with a rect of `size` centred at canvas-unit offset `pos` from the parent's centre.
  static SceneObject* MakeRect(SceneObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    SceneObject* o = parent->CreateChild(name);
    o->rectTransform()->anchoredPosition = pos;
    o->rectTransform()->sizeDelta = size;
    return o;
  }
  static Image* MakeImage(SceneObject* parent, const std::string& name, Vector2 pos, Vector2 size,
                          Color color = Color::white()) {
    SceneObject* o = MakeRect(parent, name, pos, size);
    Image* img = o->AddComponent<Image>();
    img->color = color;
    return img;
  }

  // Window pixel (top-left origin) of a point given in an object's local canvas units.
  Vector2 WindowOf(const SceneObject* o, Vector2 local = {}) const {
    return ViewFor(o).WorldToWindow(o->transform()->TransformPoint(local));
  }

  void Frame() { rt.RunFrame(1.0 / 60); }
  void Push(PointerInput::Type t, Vector2 window, int id = 0) { InputState::Get().Push(PointerInput{t, id, window}); }
  void Down(Vector2 w, int id = 0) {
    Push(PointerInput::Type::Down, w, id);
    Frame();
  }
  void Move(Vector2 w, int id = 0) {
    Push(PointerInput::Type::Move, w, id);
    Frame();
  }
  void Up(Vector2 w, int id = 0) {
    Push(PointerInput::Type::Up, w, id);
    Frame();
  }
  void Tap(Vector2 w, int id = 0) {
    Push(PointerInput::Type::Down, w, id);
    Push(PointerInput::Type::Up, w, id);
    Frame();
  }
  void Tap(const SceneObject* o) { Tap(WindowOf(o)); }
  // Press at `from`, move in `steps` frames to `to`, release there.
  void DragPath(Vector2 from, Vector2 to, int steps = 4, int id = 0) {
    Down(from, id);
    for (int i = 1; i <= steps; ++i) Move(Vector2::Lerp(from, to, static_cast<float>(i) / steps), id);
    Up(to, id);
  }

  Runtime rt;
  int screenW = 1136, screenH = 640;
};

}  // namespace uitest

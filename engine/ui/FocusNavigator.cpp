#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// Pointer moves between the press and the release of a drag made by keys: as many as the
// automation's drag, so that a drop by keys and a scripted drag take the same path.
constexpr int kDragSteps = 6;

template <class T>
bool HasEnabled(const SceneObject* o) {
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<const T*>(c.get())) return true;
  return false;
}

IKeyDragSource* DragSourceOf(SceneObject* o) {
  if (!o || !o->activeInHierarchy()) return nullptr;
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled())
      if (auto* s = dynamic_cast<IKeyDragSource*>(c.get())) return s;
  return nullptr;
}

bool Pickable(SceneObject* o) {
  const IKeyDragSource* s = DragSourceOf(o);
  return s && s->CanPickByKeys();
}

bool InsideDragSource(const SceneObject* o) {
  for (const SceneObject* p = o; p; p = p->parent())
    if (DragSourceOf(const_cast<SceneObject*>(p))) return true;
  return false;
}

// The child of the root canvas that holds `o`: a frame, the HUD, a popup layer.
const SceneObject* Branch(const SceneObject* o) {
  if (!o) return nullptr;
  while (o->parent() && o->parent()->parent()) o = o->parent();
  return o;
}

Vector2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

FocusNavigator& FocusNavigator::Get() {
  Runtime& rt = Runtime::Current();
  if (FocusNavigator* f = rt.Find<FocusNavigator>()) return *f;
  EventSystem::Get();  // after the event system: the keys of a frame come after its pointer events
  FocusNavigator& f = rt.Put(std::make_unique<FocusNavigator>());
  rt.AddSystem(&f);
  f.m_registered = true;
  return f;
}

FocusNavigator* FocusNavigator::current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->Find<FocusNavigator>() : nullptr;
}

FocusNavigator::~FocusNavigator() {
  if (Runtime* rt = Runtime::CurrentOrNull(); rt && m_registered) rt->RemoveSystem(this);
}

Rect FocusNavigator::ScreenBox(const SceneObject* o) {
  if (!o) return {};
  const CameraView view = ViewFor(o, ScreenPixelSize());
  if (const RectTransform* rt = o->rectTransform()) {
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector3& c : corners) {
      const Vector2 p = view.WorldToWindow(c);
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  const Vector2 p = view.WorldToWindow(o->transform()->position());
  return {p.x, p.y, 0, 0};
}

bool FocusNavigator::Reachable(SceneObject* o, bool zones) {
  if (!o || !o->activeInHierarchy() || !o->rectTransform()) return false;
  const Vector2 screen = ScreenPixelSize();
  const Vector2 c = Centre(ScreenBox(o));
  if (!(c.x >= 0 && c.y >= 0 && c.x < screen.x && c.y < screen.y)) return false;
  auto topHit = [&]() -> SceneObject* {
    // The raycaster measures from the bottom-left corner.
    EventSystem::Get().RaycastAll({c.x, screen.y - c.y}, m_hits);
    return m_hits.empty() ? nullptr : m_hits.front().gameObject.get();
  };
  if (HasEnabled<IPointerClickHandler>(o) || HasEnabled<IPointerDownHandler>(o)) {
    SceneObject* top = topHit();
    return top && (GetEventHandler<IPointerClickHandler>(top) == o || GetEventHandler<IPointerDownHandler>(top) == o);
  }
  if (zones && HasEnabled<Collider2D>(o) && !InsideDragSource(o)) {
    // A drop zone need not answer taps; it is covered when the top hit at its centre belongs to
    // another panel (a popup, the HUD) than the zone does.
    SceneObject* top = topHit();
    return !top || Branch(top) == Branch(o);
  }
  return false;
}

std::vector<SceneObject*> FocusNavigator::Candidates() {
  std::vector<SceneObject*> out;
  const Vector2 screen = ScreenPixelSize();
  std::vector<Canvas*> canvases;
  Canvas::RootCanvases(canvases, screen);
  const bool zones = Pickable(m_picked.get());
  auto visit = [&](auto& self, SceneObject* o) -> void {
    if (!o->activeInHierarchy()) return;
    if (Reachable(o, zones)) out.push_back(o);
    for (size_t i = 0; i < o->children().size(); ++i) self(self, o->children()[i].get());
  };
  for (Canvas* cv : canvases) visit(visit, cv->gameObject());

  const float row = std::max(1.f, screen.y / 16.f);
  std::vector<std::pair<Vector2, SceneObject*>> keyed;
  keyed.reserve(out.size());
  for (SceneObject* o : out) keyed.emplace_back(Centre(ScreenBox(o)), o);
  std::stable_sort(keyed.begin(), keyed.end(), [row](const auto& a, const auto& b) {
    const float ra = std::floor(a.first.y / row), rb = std::floor(b.first.y / row);
    if (ra != rb) return ra < rb;
    return a.first.x < b.first.x;
  });
  for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
  return out;
}

void FocusNavigator::Changed() {
  // The render step (ScreenOutput) takes this counter's move as a change of the screen: a frame
  // in which nothing else changed is drawn for it.
  ++m_changes;
}

void FocusNavigator::FocusOn(SceneObject* o) {
  if (m_focus.get() != o || !m_visible) Changed();
  m_focus = o;
  m_visible = true;
  m_focusShown = o != nullptr;
  if (o) m_lastCentre = Centre(ScreenBox(o));
}

void FocusNavigator::OnInput() {
  InputState& in = InputState::Get();
  for (const PointerInput& p : in.framePointers())
    if (!p.fromKeys) {
      // The player went back to the mouse or a finger: the ring steps aside, a pick is let go.
      if (m_visible || m_picked) Changed();
      m_visible = false;
      m_picked = nullptr;
      break;
    }
  // A picked goods that was used up or taken away by the level is no longer held.
  if (m_picked && !Pickable(m_picked.get())) {
    m_picked = nullptr;
    Changed();
  }
  if (SceneObject* f = m_focus.get(); f && f->activeInHierarchy()) {
    m_lastCentre = Centre(ScreenBox(f));
    // Covered by a popup, or under the level's input mask: the ring does not show through; the
    // next focus key finds a place that can be reached.
    const bool shown = m_visible && Reachable(f, Pickable(m_picked.get()));
    if (shown != m_focusShown) Changed();
    m_focusShown = shown;
  } else if (m_focus) {
    // Switched off: the next focus key carries on from where it was.
    m_focus = nullptr;
    m_focusShown = false;
    Changed();
  }
  // While a tap or drag by keys is under way its next pointer events go out first; keys still move
  // the focus meanwhile, but nothing that would start another one (see Tap).
  const bool wasBusy = !m_steps.empty();
  if (wasBusy) {
    for (const PointerInput& p : m_steps.front()) in.Push(p);
    m_steps.pop_front();
  }
  HandleKeys(in);
  // The press of a new tap or drag goes out at once, to be routed with the next frame's input.
  if (!wasBusy && !m_steps.empty()) {
    for (const PointerInput& p : m_steps.front()) in.Push(p);
    m_steps.pop_front();
  }
}

void FocusNavigator::HandleKeys(InputState& in) {
  auto down = [&](KeyCode k) { return in.GetKeyDown(k); };
  if (down(KeyCode::Escape) && m_picked) {
    m_picked = nullptr;
    in.ConsumeKeyDown(KeyCode::Escape);
    Changed();
  }
  if (down(KeyCode::PadB)) {
    if (m_picked) {
      m_picked = nullptr;
      Changed();
    } else {
      in.AddKeyDown(KeyCode::Escape);
    }
  }
  static constexpr KeyCode kFocusKeys[] = {
      KeyCode::Tab,    KeyCode::Left,    KeyCode::Right,           KeyCode::Up,
      KeyCode::Down,   KeyCode::PageUp,  KeyCode::PageDown,        KeyCode::Return,
      KeyCode::Space,  KeyCode::PadA,    KeyCode::PadLeft,         KeyCode::PadRight,
      KeyCode::PadUp,  KeyCode::PadDown, KeyCode::PadLeftShoulder, KeyCode::PadRightShoulder,
      KeyCode::Digit1, KeyCode::Digit2,  KeyCode::Digit3,          KeyCode::Digit4,
      KeyCode::Digit5, KeyCode::Digit6,  KeyCode::Digit7,          KeyCode::Digit8,
      KeyCode::Digit9};
  bool any = false;
  for (KeyCode k : kFocusKeys) any = any || down(k);
  if (!any) return;
  if (!m_visible) {
    m_visible = true;
    Changed();
  }
  if (down(KeyCode::Tab)) Cycle(in.GetKeyDownShifted(KeyCode::Tab));
  if (down(KeyCode::Left) || down(KeyCode::PadLeft)) MoveTowards(Dir::Left);
  if (down(KeyCode::Right) || down(KeyCode::PadRight)) MoveTowards(Dir::Right);
  if (down(KeyCode::Up) || down(KeyCode::PadUp)) MoveTowards(Dir::Up);
  if (down(KeyCode::Down) || down(KeyCode::PadDown)) MoveTowards(Dir::Down);
  for (int i = 0; i < 9; ++i)
    if (down(static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + i))) PickNth(i + 1);
  if (down(KeyCode::PadLeftShoulder)) CyclePick(-1);
  if (down(KeyCode::PadRightShoulder)) CyclePick(+1);
  if (down(KeyCode::PageUp)) Pan(-1);
  if (down(KeyCode::PageDown)) Pan(+1);
  // Last: what the press does may depend on where the keys above moved the focus.
  if (down(KeyCode::Return) || down(KeyCode::Space) || down(KeyCode::PadA)) Activate();
}

void FocusNavigator::Cycle(bool backwards) {
  m_candidates = Candidates();
  if (m_candidates.empty()) return;
  const auto n = static_cast<long>(m_candidates.size());
  auto it = std::find(m_candidates.begin(), m_candidates.end(), m_focus.get());
  long next = 0;
  if (it != m_candidates.end()) {
    next = ((it - m_candidates.begin()) + (backwards ? -1 : 1) + n) % n;
  } else if (m_lastCentre.x >= 0) {
    // The focus went away (its popup closed): carry on from where it was on the screen.
    const float row = std::max(1.f, ScreenPixelSize().y / 16.f);
    const float lastRow = std::floor(m_lastCentre.y / row);
    next = backwards ? n - 1 : 0;
    for (long i = 0; i < n; ++i) {
      const Vector2 c = Centre(ScreenBox(m_candidates[static_cast<size_t>(i)]));
      const float r = std::floor(c.y / row);
      const bool after = r > lastRow || (r == lastRow && c.x > m_lastCentre.x);
      if (!backwards && after) {
        next = i;
        break;
      }
      if (backwards && !after) next = i;
    }
  } else if (backwards) {
    next = n - 1;
  }
  FocusOn(m_candidates[static_cast<size_t>(next)]);
}

namespace {

// Arrows along a focused slider move its value a tenth of the way (one step of a whole-number
// slider with fewer than ten), as a drag of its handle would; true when they did.
bool StepSlider(SceneObject* o, bool horizontal, bool forward) {
  Slider* s = o ? o->GetComponent<Slider>() : nullptr;
  if (!s || !s->isActiveAndEnabled() || !s->IsInteractable()) return false;
  const bool alongX = s->direction == Slider::Direction::LeftToRight || s->direction == Slider::Direction::RightToLeft;
  if (alongX != horizontal) return false;
  // On screen, up is forward; a reversed slider runs the other way.
  const bool reversed =
      s->direction == Slider::Direction::RightToLeft || s->direction == Slider::Direction::TopToBottom;
  const float range = s->maxValue - s->minValue;
  float step = 0.1f;
  if (s->wholeNumbers && range > 0) step = std::max(step, 1.f / range);
  s->normalizedValue(s->normalizedValue() + ((forward != reversed) ? step : -step));
  return true;
}

}  // namespace

void FocusNavigator::MoveTowards(Dir d) {
  m_candidates = Candidates();
  SceneObject* from = m_focus.get();
  if (from && std::find(m_candidates.begin(), m_candidates.end(), from) != m_candidates.end() &&
      StepSlider(from, d == Dir::Left || d == Dir::Right, d == Dir::Right || d == Dir::Up)) {
    Changed();
    return;
  }
  if (!from || std::find(m_candidates.begin(), m_candidates.end(), from) == m_candidates.end()) {
    if (!m_candidates.empty()) FocusOn(m_candidates.front());
    return;
  }
  const Vector2 here = Centre(ScreenBox(from));
  SceneObject* best = nullptr;
  float bestScore = INFINITY;
  for (SceneObject* c : m_candidates) {
    if (c == from) continue;
    const Vector2 v = Centre(ScreenBox(c)) - here;
    float along = 0, across = 0;
    switch (d) {
      case Dir::Left: along = -v.x, across = std::fabs(v.y); break;
      case Dir::Right: along = v.x, across = std::fabs(v.y); break;
      case Dir::Up: along = -v.y, across = std::fabs(v.x); break;
      case Dir::Down: along = v.y, across = std::fabs(v.x); break;
    }
    // Within a wide cone that way; straight ahead counts more than off to the side.
    if (along <= 0.5f || across > 3 * along) continue;
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  if (best) FocusOn(best);
  else if (d == Dir::Left) Pan(-1);
  else if (d == Dir::Right) Pan(+1);
}

void FocusNavigator::Activate() {
  // A second Return while the first one's drag is still moving would cross two pointer paths.
  if (busy()) return;
  m_candidates = Candidates();
  SceneObject* f = m_focus.get();
  if (!f || std::find(m_candidates.begin(), m_candidates.end(), f) == m_candidates.end()) {
    // Nothing to press, or it is covered now (a popup opened over it): the press finds the
    // focus a place first instead of tapping through.
    Cycle(false);
    return;
  }
  if (SceneObject* p = m_picked.get()) {
    m_picked = nullptr;
    Changed();
    if (p != f) DragTo(p, f);
    return;
  }
  if (Pickable(f)) {
    m_picked = f;
    Changed();
    return;
  }
  Tap(f);
}

void FocusNavigator::PickNth(int n) {
  m_candidates = Candidates();
  int seen = 0;
  for (SceneObject* c : m_candidates)
    if (Pickable(c) && ++seen == n) {
      if (m_picked.get() != c) Changed();
      m_picked = c;
      return;
    }
}

void FocusNavigator::CyclePick(int step) {
  m_candidates = Candidates();
  std::vector<SceneObject*> sources;
  for (SceneObject* c : m_candidates)
    if (Pickable(c)) sources.push_back(c);
  if (sources.empty()) return;
  const auto n = static_cast<long>(sources.size());
  auto it = std::find(sources.begin(), sources.end(), m_picked.get());
  long i = it == sources.end() ? (step > 0 ? 0 : n - 1) : ((it - sources.begin()) + step + n) % n;
  m_picked = sources[static_cast<size_t>(i)];
  Changed();
}

void FocusNavigator::Pan(int direction) {
  if (!panButton || busy()) return;
  SceneObject* b = panButton(direction);
  if (b && b->activeInHierarchy()) Tap(b);
}

void FocusNavigator::Tap(SceneObject* o) {
  const Vector2 c = Centre(ScreenBox(o));
  PointerInput move{PointerInput::Type::Move, 0, c}, press{PointerInput::Type::Down, 0, c},
      lift{PointerInput::Type::Up, 0, c};
  move.fromKeys = press.fromKeys = lift.fromKeys = true;
  m_steps.push_back({move, press});
  m_steps.push_back({lift});
}

void FocusNavigator::DragTo(SceneObject* from, SceneObject* to) {
  // Both ends are measured before the press, as a finger aims before it moves.
  const Vector2 a = Centre(ScreenBox(from)), b = Centre(ScreenBox(to));
  auto ev = [](PointerInput::Type t, Vector2 at) {
    PointerInput p{t, 0, at};
    p.fromKeys = true;
    return p;
  };
  m_steps.push_back({ev(PointerInput::Type::Move, a), ev(PointerInput::Type::Down, a)});
  for (int i = 1; i <= kDragSteps; ++i)
    m_steps.push_back({ev(PointerInput::Type::Move, Vector2::Lerp(a, b, static_cast<float>(i) / kDragSteps))});
  m_steps.push_back({ev(PointerInput::Type::Up, b)});
}

// --- the ring --------------------------------------------------------------------------------

namespace {

// A rounded rectangle's outline as a band `width` pixels wide centred on the rectangle's edge.
void StrokeRoundedRect(Renderer& r, Rect box, float radius, float width, Color color) {
  constexpr int kSeg = 6;  // segments per corner
  // Kept between frames: a ring standing still draws without allocating.
  static std::vector<Vertex> v;
  static std::vector<int> idx;
  v.clear();
  idx.clear();
  radius = std::min({radius, box.width / 2, box.height / 2});
  radius = std::max(radius, 0.f);
  const float inner = std::max(0.f, radius - width / 2), outer = radius + width / 2;
  // Corner centres clockwise from the top-left (y grows downwards), each with its start angle.
  const Vector2 centres[4] = {{box.x + radius, box.y + radius},
                              {box.x + box.width - radius, box.y + radius},
                              {box.x + box.width - radius, box.y + box.height - radius},
                              {box.x + radius, box.y + box.height - radius}};
  constexpr float kPi = 3.14159265f;
  const float starts[4] = {kPi, 1.5f * kPi, 0, 0.5f * kPi};
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= kSeg; ++s) {
      const float a = starts[c] + (0.5f * kPi) * static_cast<float>(s) / kSeg;
      const Vector2 dir{std::cos(a), std::sin(a)};
      v.push_back({centres[c] + dir * outer, color, {}});
      v.push_back({centres[c] + dir * inner, color, {}});
    }
  const int n = static_cast<int>(v.size()) / 2;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * j, i1 = 2 * j + 1;
    idx.insert(idx.end(), {o0, o1, i0, i0, o1, i1});
  }
  r.DrawTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawOne(Renderer& r, Rect box, float scale, float extra, Color fill) {
  const float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
  const float pad = (6 + extra) * scale;
  box = {box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad};
  // An object as big as the screen still shows its ring, just inside the edge.
  const float m = 6 * scale;
  const float x0 = std::max(box.x, m), y0 = std::max(box.y, m);
  const float x1 = std::min(box.x + box.width, w - m), y1 = std::min(box.y + box.height, h - m);
  if (x1 <= x0 || y1 <= y0) return;
  box = {x0, y0, x1 - x0, y1 - y0};
  // A dark rim under a warm band: readable on light walls and dark screens alike.
  StrokeRoundedRect(r, box, 14 * scale, 10 * scale, Color(0.23f, 0.14f, 0.06f, 0.9f));
  StrokeRoundedRect(r, box, 14 * scale, 5.5f * scale, fill);
}

}  // namespace

void FocusNavigator::DrawRing(Renderer& renderer) {
  if (!m_visible) return;
  const float scale =
      std::max(0.5f, std::min(static_cast<float>(renderer.width()), static_cast<float>(renderer.height())) / 640.f);
  const std::optional<Rect> clip = renderer.clip();
  renderer.SetClip(std::nullopt);
  if (SceneObject* p = m_picked.get(); p && p->activeInHierarchy())
    DrawOne(renderer, ScreenBox(p), scale, m_focus.get() == p ? 6 : 0, Color(0.45f, 0.85f, 0.4f, 1));
  if (SceneObject* f = m_focus.get(); f && f->activeInHierarchy() && m_focusShown)
    DrawOne(renderer, ScreenBox(f), scale, 0, Color(1.f, 0.8f, 0.25f, 1));
  renderer.SetClip(clip);
}

}  // namespace engine

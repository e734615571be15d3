#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Geometry2D.h"

namespace engine {

namespace {
bool BoxesOverlap(const Rect& a, const Rect& b) {
  return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

// The body a collider belongs to: the nearest Rigidbody2D on its object or an ancestor.
const Rigidbody2D* NearestBody(const Collider2D* c) {
  for (const SceneObject* o = c->gameObject(); o; o = o->parent())
    if (const Rigidbody2D* b = o->GetComponent<Rigidbody2D>()) return b;
  return nullptr;
}
}  // namespace

Physics2D::Physics2D() { Runtime::Current().AddSystem(this); }

Physics2D::~Physics2D() {
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->RemoveSystem(this);
}

Physics2D& Physics2D::Get() { return Runtime::Current().Get<Physics2D>(); }

uint64_t Physics2D::KeyOf(const Collider2D* a, const Collider2D* b) {
  uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}

void Physics2D::Register(Collider2D* c) {
  for (auto& r : m_colliders)
    if (r.get() == c) return;
  m_colliders.emplace_back(c);
}

void Physics2D::Unregister(Collider2D* c) {
  const uint32_t id = c->GetInstanceID();
  std::erase_if(m_colliders, [&](const Ref<Collider2D>& r) { return r.id() == id || !r; });
  // End this collider's overlaps now, while both sides still exist. One at a time: a handler may
  // switch off further colliders, which re-enters here and edits the list.
  for (;;) {
    auto it = std::find_if(m_contacts.begin(), m_contacts.end(),
                           [&](const Contact& ct) { return ct.a.id() == id || ct.b.id() == id; });
    if (it == m_contacts.end()) break;
    Ref<Collider2D> other = it->a.id() == id ? it->b : it->a;
    m_contacts.erase(it);
    if (Collider2D* o = other.get()) {
      Deliver(EventType::Exit, c, o);
      if (Collider2D* o2 = other.get()) Deliver(EventType::Exit, o2, c);
    }
  }
}

bool Physics2D::HasContact(uint64_t key) const {
  auto it = std::lower_bound(m_contacts.begin(), m_contacts.end(), key,
                             [](const Contact& c, uint64_t k) { return c.key < k; });
  return it != m_contacts.end() && it->key == key;
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) const { return a && b && HasContact(KeyOf(a, b)); }

bool Physics2D::Overlaps(const Entry& a, const Entry& b) const {
  using namespace geometry2d;
  if (a.circle && b.circle) return Vector2::Distance(a.center, b.center) <= a.radius + b.radius;
  if (a.circle) return CirclePolygonOverlap(a.center, a.radius, &m_points[b.first], b.count);
  if (b.circle) return CirclePolygonOverlap(b.center, b.radius, &m_points[a.first], a.count);
  return PolygonsOverlap(&m_points[a.first], a.count, &m_points[b.first], b.count);
}

void Physics2D::Deliver(EventType type, Collider2D* self, Collider2D* other) {
  SceneObject* obj = self->gameObject();
  if (!obj) return;
  // By index: a handler may add or remove components of its object.
  for (size_t i = 0; i < obj->components().size(); ++i) {
    auto* h = dynamic_cast<ITriggerHandler2D*>(obj->components()[i].get());
    if (!h) continue;
    switch (type) {
      case EventType::Enter: h->OnTriggerEnter2D(other); break;
      case EventType::Stay: h->OnTriggerStay2D(other); break;
      case EventType::Exit: h->OnTriggerExit2D(other); break;
    }
  }
}

void Physics2D::Step() {
  if (m_stepping) return;  // a handler stepping physics again would see half-delivered state
  m_stepping = true;
  m_entries.clear();
  m_points.clear();
  m_now.clear();
  m_next.clear();
  m_events.clear();

  // World shapes of every collider taking part, computed once for all pairs.
  for (const Ref<Collider2D>& ref : m_colliders) {
    Collider2D* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    const Rigidbody2D* body = NearestBody(c);
    if (body && !body->simulated) continue;  // as in the engine: the body's colliders sit out
    Entry e{c, body, c->isCircle(), {}, 0, 0, 0, {}};
    if (e.circle) {
      c->WorldCircle(e.center, e.radius);
      e.box = {e.center.x - e.radius, e.center.y - e.radius, 2 * e.radius, 2 * e.radius};
    } else {
      e.first = static_cast<uint32_t>(m_points.size());
      c->AppendWorldPolygon(m_points);
      e.count = static_cast<uint32_t>(m_points.size()) - e.first;
      if (e.count < 3) continue;
      float x0 = m_points[e.first].x, x1 = x0, y0 = m_points[e.first].y, y1 = y0;
      for (uint32_t k = e.first; k < e.first + e.count; ++k) {
        x0 = std::min(x0, m_points[k].x);
        x1 = std::max(x1, m_points[k].x);
        y0 = std::min(y0, m_points[k].y);
        y1 = std::max(y1, m_points[k].y);
      }
      e.box = {x0, y0, x1 - x0, y1 - y0};
    }
    m_entries.push_back(e);
  }

  // Colliders are few (a level's zones and the dragged goods); all pairs with a box reject.
  for (size_t i = 0; i < m_entries.size(); ++i)
    for (size_t j = i + 1; j < m_entries.size(); ++j) {
      const Entry& a = m_entries[i];
      const Entry& b = m_entries[j];
      if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
      if (a.collider->gameObject() == b.collider->gameObject()) continue;
      if (a.body && a.body == b.body) continue;
      if (requireRigidbody && !a.body && !b.body) continue;
      if (!BoxesOverlap(a.box, b.box) || !Overlaps(a, b)) continue;
      const bool aFirst = a.collider->GetInstanceID() < b.collider->GetInstanceID();
      m_now.push_back(
          {KeyOf(a.collider, b.collider), aFirst ? a.collider : b.collider, aFirst ? b.collider : a.collider});
    }
  std::sort(m_now.begin(), m_now.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });

  // Merge last step's contacts with this step's into enter / stay / exit.
  size_t i = 0, j = 0;
  while (i < m_contacts.size() || j < m_now.size()) {
    if (j == m_now.size() || (i < m_contacts.size() && m_contacts[i].key < m_now[j].key)) {
      m_events.push_back({EventType::Exit, m_contacts[i].key, m_contacts[i].a, m_contacts[i].b});
      ++i;
    } else if (i == m_contacts.size() || m_now[j].key < m_contacts[i].key) {
      m_events.push_back({EventType::Enter, m_now[j].key, m_now[j].a, m_now[j].b});
      m_next.push_back(m_now[j++]);
    } else {
      m_events.push_back({EventType::Stay, m_now[j].key, m_now[j].a, m_now[j].b});
      m_next.push_back(m_now[j++]);
      ++i;
    }
  }
  m_contacts.swap(m_next);

  // Delivery. Handlers may switch colliders off (which ends their contacts at once, through
  // Unregister) or move things; an enter or stay is delivered only while its contact still
  // stands, so no pair hears an enter after its exit.
  for (EventType pass : {EventType::Exit, EventType::Enter, EventType::Stay})
    for (size_t k = 0; k < m_events.size(); ++k) {
      const Event& ev = m_events[k];
      if (ev.type != pass) continue;
      const bool live = pass == EventType::Exit || HasContact(ev.key);
      Collider2D* a = ev.a.get();
      Collider2D* b = ev.b.get();
      if (!live || !a || !b) continue;
      Deliver(pass, a, b);
      if (pass != EventType::Exit && !HasContact(ev.key)) continue;
      if ((a = ev.a.get()) && (b = ev.b.get())) Deliver(pass, b, a);
    }
  m_stepping = false;
}

Collider2D* Physics2D::OverlapPoint(Vector2 worldPoint) {
  for (const Ref<Collider2D>& r : Get().m_colliders)
    if (Collider2D* c = r.get(); c && c->OverlapPoint(worldPoint)) return c;
  return nullptr;
}

int Physics2D::OverlapPointAll(Vector2 worldPoint, std::vector<Collider2D*>& out) {
  int n = 0;
  for (const Ref<Collider2D>& r : Get().m_colliders)
    if (Collider2D* c = r.get(); c && c->OverlapPoint(worldPoint)) {
      out.push_back(c);
      ++n;
    }
  return n;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint) {
  std::vector<Collider2D*> out;
  OverlapPointAll(worldPoint, out);
  return out;
}

}  // namespace engine

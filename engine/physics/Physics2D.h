#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class Rigidbody2D;

// Trigger overlaps among the active, enabled 2D colliders, once per frame at the physics step
// (after LateUpdate, so positions are final for the frame).
//
// A pair is tested when at least one of the two is a trigger and — as in the engine — at least
// one has a simulated Rigidbody2D on its object or an ancestor (`requireRigidbody` = false drops
// that condition). Colliders on the same object or the same body never pair. Touching counts.
//
// Each step delivers, to the ITriggerHandler2D components of both objects: first the exits (pairs
// that stopped overlapping), then the enters, then the stays — so a dragged goods that moves from
// one zone into the next in one frame hears the old zone end before the new one begins. A
// collider that is disabled, deactivated or destroyed ends its overlaps at once, with exits to
// both sides. In steady state a step allocates nothing.
class Physics2D : public FrameSystem {
public:
  Physics2D();
  ~Physics2D() override;
  static Physics2D& Get();  // the current runtime's, created (and hooked into the frame) on first use

  // The first active, enabled collider containing the point, or nullptr.
  static Collider2D* OverlapPoint(Vector2 worldPoint);
  // Every such collider, appended to `out` (in registration order); returns how many.
  static int OverlapPointAll(Vector2 worldPoint, std::vector<Collider2D*>& out);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint);

  bool requireRigidbody = true;

  void Step();
  void OnPhysics() override { Step(); }

  bool IsTouching(const Collider2D* a, const Collider2D* b) const;
  size_t contactCount() const { return m_contacts.size(); }

  // Called by Collider2D on enable and disable.
  void Register(Collider2D* c);
  void Unregister(Collider2D* c);

private:
  enum class EventType : uint8_t { Exit, Enter, Stay };
  struct Contact {
    uint64_t key;  // smaller instance id in the high half
    Ref<Collider2D> a, b;
  };
  struct Event {
    EventType type;
    uint64_t key;
    Ref<Collider2D> a, b;
  };
  struct Entry {
    Collider2D* collider;
    const Rigidbody2D* body;
    bool circle;
    Vector2 center;
    float radius;
    uint32_t first, count;  // polygon points in m_points
    Rect box;
  };
  static uint64_t KeyOf(const Collider2D* a, const Collider2D* b);
  bool Overlaps(const Entry& a, const Entry& b) const;
  bool HasContact(uint64_t key) const;
  void Deliver(EventType type, Collider2D* self, Collider2D* other);

  std::vector<Ref<Collider2D>> m_colliders;
  std::vector<Contact> m_contacts;  // sorted by key
  // Scratch of one step, kept for their capacity.
  std::vector<Entry> m_entries;
  std::vector<Vector2> m_points;
  std::vector<Contact> m_now, m_next;
  std::vector<Event> m_events;
  bool m_stepping = false;
};

}  // namespace engine

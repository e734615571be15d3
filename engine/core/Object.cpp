/*
 * Ties each Object's lifetime to a slot in the current Runtime; construction registers through
 * Current(), while destruction and lookup tolerate having no Runtime.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

namespace engine {

Object::Object() { Runtime::Current().RegisterObject(this, m_slot, m_generation); }

Object::~Object() {
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->UnregisterObject(m_slot);
}

namespace detail {
Object* ResolveSlot(uint32_t slot, uint32_t generation) {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->Resolve(slot, generation) : nullptr;
}
}  // namespace detail

}  // namespace engine

/*
 * Turns changes in object activity and the enabled flag into lifecycle callbacks. SyncActive
 * compares the wanted state with m_running and delivers only the difference, RunStart later
 * delivers the Start it queued, and Teardown closes the sequence once. Routines are held by the
 * Runtime under the component that started them.
 */
#include "engine/core/Component.h"

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() {
  if (Runtime* rt = Runtime::CurrentOrNull()) {
    // Only bookkeeping here: derived overrides are gone by now, so OnDisable and OnDestroy must
    // come from an earlier Teardown.
    rt->OnComponentDisabled(this);
    rt->routines().StopAll(this);
  }
}

Transform* Component::transform() const { return m_owner ? m_owner->transform() : nullptr; }
RectTransform* Component::rectTransform() const { return m_owner ? m_owner->rectTransform() : nullptr; }

const std::string& Component::name() const {
  static const std::string kNone;
  return m_owner ? m_owner->name() : kNone;
}

void Component::setEnabled(bool e) {
  if (m_enabled == e) return;
  m_enabled = e;
  // Without an owner only the flag changes; CloneTree relies on this before attaching a copy.
  if (m_owner) SyncActive(m_owner->activeInHierarchy());
}

bool Component::isActiveAndEnabled() const { return m_running; }

void Component::SyncActive(bool objectActive) {
  if (m_destroyed) return;
  if (objectActive && !m_awoken) {
    // Set first, so a nested SyncActive from inside Awake cannot run it twice.
    m_awoken = true;
    Awake();
    // Awake may have switched the object or this component off.
    objectActive = m_owner && m_owner->activeInHierarchy();
  }
  const bool shouldRun = objectActive && m_enabled && !m_destroyed;
  Runtime& rt = Runtime::Current();
  if (shouldRun && !m_running) {
    m_running = true;
    rt.OnComponentEnabled(this);
    if (!m_started && !m_startQueued) {
      m_startQueued = true;
      rt.QueueStart(this);
    }
    OnEnable();
  } else if (!shouldRun && m_running) {
    m_running = false;
    rt.OnComponentDisabled(this);
    // Switching off just the component leaves its routines running.
    if (!objectActive) rt.routines().StopAll(this);
    OnDisable();
  }
}

void Component::RunStart() {
  m_startQueued = false;
  if (m_started || !m_running) return;  // disabled again before its first frame: start later
  m_started = true;
  Start();
}

void Component::Teardown() {
  if (m_destroyed) return;
  Runtime& rt = Runtime::Current();
  if (m_running) {
    m_running = false;
    rt.OnComponentDisabled(this);
    rt.routines().StopAll(this);
    OnDisable();
  }
  // Also catches routines held by a disabled component or started in OnDisable.
  rt.routines().StopAll(this);
  m_destroyed = true;
  if (m_awoken) OnDestroy();
}

uint64_t Component::StartCoroutine(Routine routine) {
  if (!m_running && !(m_owner && m_owner->activeInHierarchy())) return 0;  // as the engine refuses on inactive objects
  return Runtime::Current().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(uint64_t id) { Runtime::Current().routines().Stop(id); }
void Component::StopAllCoroutines() { Runtime::Current().routines().StopAll(this); }

}  // namespace engine

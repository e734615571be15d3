#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
// Generations are unique in the process, so a reference made in one runtime can never resolve to
// an object of a later one that happens to reuse its slot.
std::atomic<uint32_t> g_nextGeneration{1};
}  // namespace

Runtime::Runtime() : m_routines(std::make_unique<RoutineScheduler>()) {
  m_previous = g_current;
  g_current = this;
  m_slots.reserve(1024);
}

Runtime::~Runtime() {
  // Scene first, while every service is still there for OnDisable/OnDestroy to use.
  while (!m_roots.empty()) DestroyNow(m_roots.back().get());
  FlushDestroyed();
  // Services in reverse order of creation; one may create another while going, so loop.
  while (!m_services.empty()) {
    auto victim = std::move(m_services.back().ptr);
    m_services.pop_back();
    victim.reset();
  }
  m_routines.reset();
  g_current = m_previous;
}

Runtime& Runtime::Current() {
  if (!g_current) {
    std::fprintf(stderr, "engine: no Runtime exists; create one before using the engine\n");
    std::abort();
  }
  return *g_current;
}

Runtime* Runtime::CurrentOrNull() { return g_current; }

// --- object table ----------------------------------------------------------------------------

void Runtime::RegisterObject(Object* o, uint32_t& slot, uint32_t& generation) {
  generation = g_nextGeneration.fetch_add(1, std::memory_order_relaxed);
  if (!m_freeSlots.empty()) {
    slot = m_freeSlots.back();
    m_freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(m_slots.size());
    m_slots.emplace_back();
  }
  m_slots[slot] = {o, generation};
}

void Runtime::UnregisterObject(uint32_t slot) {
  if (slot >= m_slots.size()) return;
  m_slots[slot] = {nullptr, 0};
  m_freeSlots.push_back(slot);
}

// --- scene -----------------------------------------------------------------------------------

SceneObject* Runtime::CreateRoot(const std::string& name) { return AdoptRoot(std::make_unique<SceneObject>(name)); }

SceneObject* Runtime::AdoptRoot(std::unique_ptr<SceneObject> obj) {
  SceneObject* raw = obj.get();
  raw->m_parent = nullptr;
  m_roots.push_back(std::move(obj));
  raw->SetInScene(true);
  raw->PropagateActive(true);
  return raw;
}

SceneObject* Runtime::FindRoot(const std::string& name) const {
  for (auto& r : m_roots)
    if (r->name() == name && !r->IsDestroyPending()) return r.get();
  return nullptr;
}

namespace {
SceneObject* FindByName(SceneObject* o, const std::string& name, bool activeOnly) {
  if (activeOnly && !o->activeSelf()) return nullptr;
  if (o->name() == name && !o->IsDestroyPending()) return o;
  for (auto& c : o->children())
    if (SceneObject* f = FindByName(c.get(), name, activeOnly)) return f;
  return nullptr;
}
}  // namespace

SceneObject* Runtime::Find(const std::string& pathOrName) const {
  auto slash = pathOrName.find('/');
  if (slash != std::string::npos) {
    SceneObject* root = FindRoot(pathOrName.substr(0, slash));
    return root ? root->Find(pathOrName.substr(slash + 1)) : nullptr;
  }
  for (bool activeOnly : {true, false})
    for (auto& r : m_roots)
      if (SceneObject* f = FindByName(r.get(), pathOrName, activeOnly)) return f;
  return nullptr;
}

// --- frame -----------------------------------------------------------------------------------

void Runtime::AddSystem(FrameSystem* s, bool first) {
  if (std::find(m_systems.begin(), m_systems.end(), s) != m_systems.end()) return;
  if (first) m_systems.insert(m_systems.begin(), s);
  else m_systems.push_back(s);
}

void Runtime::RemoveSystem(FrameSystem* s) {
  auto it = std::find(m_systems.begin(), m_systems.end(), s);
  if (it != m_systems.end()) *it = nullptr;  // may be running; compacted after the frame
}

void Runtime::QueueStart(Component* c) { m_startQueue.emplace_back(c); }

void Runtime::RunFrame(double realDelta) {
  m_clock.Advance(realDelta);
  ++m_clock.frameCount;

  if (m_screenChanged) AnnounceScreenChange();

  for (size_t i = 0; i < m_systems.size(); ++i)
    if (m_systems[i]) m_systems[i]->OnInput();

  // Start of everything enabled since the last frame. Components enabled by a Start or an Update
  // of this frame queue up for the next frame, so none updates before it has started.
  m_startBatch.swap(m_startQueue);
  for (auto& ref : m_startBatch)
    if (Component* c = ref.get()) c->RunStart();
  m_startBatch.clear();

  RunUpdates(false);
  m_routines->RunTimed(m_clock.time, m_clock.realtimeSinceStartup);
  RunUpdates(true);

  for (size_t i = 0; i < m_systems.size(); ++i)
    if (m_systems[i]) m_systems[i]->OnPhysics();
  for (size_t i = 0; i < m_systems.size(); ++i)
    if (m_systems[i]) m_systems[i]->OnRender();

  m_routines->RunEndOfFrame();
  FlushDestroyed();
  CompactUpdateList();
  std::erase(m_systems, nullptr);
}

namespace {
void CollectRunning(SceneObject* o, std::vector<Ref<Component>>& out) {
  if (!o->activeInHierarchy()) return;
  for (auto& c : o->components())
    if (c->isActiveAndEnabled()) out.emplace_back(c.get());
  for (auto& child : o->children()) CollectRunning(child.get(), out);
}
}  // namespace

void Runtime::AnnounceScreenChange() {
  m_screenChanged = false;
  // Listed first and called after: a listener may open, move or destroy objects, and what it
  // destroys at once must not be called; what it creates has laid itself out at the new size.
  std::vector<Ref<Component>> listeners;
  for (auto& root : m_roots) CollectRunning(root.get(), listeners);
  for (auto& ref : listeners)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->OnScreenChanged();
}

void Runtime::RunUpdates(bool late) {
  // Components enabled during the walk are appended past `n` and wait for the next frame;
  // disabled ones leave a hole, so indices stay valid throughout.
  const size_t n = m_updateList.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = m_updateList[i];
    if (!c || !c->m_started) continue;
    if (late) c->LateUpdate();
    else c->Update();
  }
}

void Runtime::OnComponentEnabled(Component* c) {
  if (c->m_updateIndex >= 0) return;
  if (!m_updateList.empty() && m_updateList.back() && m_updateList.back()->ExecutionOrder() > c->ExecutionOrder())
    m_updateListSorted = false;
  c->m_updateIndex = static_cast<int>(m_updateList.size());
  m_updateList.push_back(c);
}

void Runtime::OnComponentDisabled(Component* c) {
  if (c->m_updateIndex < 0) return;
  m_updateList[static_cast<size_t>(c->m_updateIndex)] = nullptr;
  c->m_updateIndex = -1;
  m_updateListHoles = true;
}

void Runtime::CompactUpdateList() {
  if (!m_updateListHoles && m_updateListSorted) return;
  std::erase(m_updateList, nullptr);
  if (!m_updateListSorted)
    std::stable_sort(m_updateList.begin(), m_updateList.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
  for (size_t i = 0; i < m_updateList.size(); ++i) m_updateList[i]->m_updateIndex = static_cast<int>(i);
  m_updateListHoles = false;
  m_updateListSorted = true;
}

// --- destruction -----------------------------------------------------------------------------

void Runtime::QueueDestroy(Object* o) {
  if (!o || o->m_destroyPending) return;
  o->m_destroyPending = true;
  m_destroyQueue.emplace_back(o);
}

void Runtime::FlushDestroyed() {
  // OnDestroy handlers may destroy more; those go in the same flush.
  while (!m_destroyQueue.empty()) {
    m_destroyBatch.swap(m_destroyQueue);
    for (auto& ref : m_destroyBatch)
      if (Object* o = ref.get()) DestroyNow(o);
    m_destroyBatch.clear();
  }
}

void Runtime::DestroyNow(Object* o) {
  if (!o) return;
  o->m_destroyPending = true;
  if (auto* c = dynamic_cast<Component*>(o)) {
    c->Teardown();
    if (SceneObject* owner = c->gameObject()) {
      auto owned = owner->DetachComponent(c);
      owned.reset();
    }
    return;
  }
  auto* obj = dynamic_cast<SceneObject*>(o);
  if (!obj) return;
  obj->TeardownSubtree();
  if (SceneObject* p = obj->parent()) {
    auto owned = p->DetachChild(obj);
    owned.reset();
    return;
  }
  for (auto it = m_roots.begin(); it != m_roots.end(); ++it)
    if (it->get() == obj) {
      auto owned = std::move(*it);
      m_roots.erase(it);
      owned.reset();
      return;
    }
  Log::Error("Destroy: the object '" + obj->name() + "' is owned outside the scene and was not freed");
}

void Destroy(Object* o) {
  if (o) Runtime::Current().QueueDestroy(o);
}

void DestroyImmediate(Object* o) {
  if (o) Runtime::Current().DestroyNow(o);
}

}  // namespace engine

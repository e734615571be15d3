#include "game/framework/TQEventManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Runtime.h"

namespace Tanquil {

bool TQEventArgBool(const TQEventArgs& args, size_t i, bool fallback) {
  if (i < args.size())
    if (auto* v = std::get_if<bool>(&args[i])) return *v;
  return fallback;
}
double TQEventArgNumber(const TQEventArgs& args, size_t i, double fallback) {
  if (i < args.size())
    if (auto* v = std::get_if<double>(&args[i])) return *v;
  return fallback;
}
std::string TQEventArgString(const TQEventArgs& args, size_t i, const std::string& fallback) {
  if (i < args.size())
    if (auto* v = std::get_if<std::string>(&args[i])) return *v;
  return fallback;
}
void* TQEventArgObject(const TQEventArgs& args, size_t i) {
  if (i < args.size())
    if (auto* v = std::get_if<void*>(&args[i])) return *v;
  return nullptr;
}

void TQEventEntry::Init(std::string_view Tag, const void* Target, const TQEventHandler& Handler) {
  tag.assign(Tag);
  target = Target;
  func = Handler;
}

void TQEventEntry::Destory() {
  func = nullptr;
  isDirty = false;
}

TQEventManager& TQEventManager::SP() { return engine::Runtime::Current().Get<TQEventManager>(); }

TQEventManager& TQEventManager::Create() {
  return engine::Runtime::Current().Put(std::make_unique<TQEventManager>());
}

TQEventManager* TQEventManager::Existing() {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  return rt ? rt->Find<TQEventManager>() : nullptr;
}

TQEventManager::~TQEventManager() {
  for (auto& [target, list] : m_targetMaps)
    for (TQEventEntry* e : list) delete e;
}

void TQEventManager::AddEvent(std::string_view tag, const TQEventHandler& handler, const void* target) {
  EntryList& targetList = m_targetMaps[target];
  TQEventEntry* entry = _findTagToEntry(targetList, tag);
  if (!entry) {
    entry = _addListenerMap(tag, handler, target);
    // The tag list may have been created just now; the target list reference is unaffected.
    targetList.push_back(entry);
    return;
  }
  if (entry->isDirty) {
    // Revived within the frame it was removed in: it keeps its first handler.
    entry->isDirty = false;
    auto it = std::find(m_removeList.begin(), m_removeList.end(), entry);
    if (it != m_removeList.end()) m_removeList.erase(it);
  }
}

void TQEventManager::RemoveEvent(std::string_view tag, const void* target) {
  auto it = m_targetMaps.find(target);
  if (it == m_targetMaps.end()) return;
  TQEventEntry* entry = _findTagToEntry(it->second, tag);
  if (!entry || entry->isDirty) return;
  Mark(entry);
  m_isRemoveDirty = true;
}

void TQEventManager::RemoveAllEvent(const void* target) {
  auto it = m_targetMaps.find(target);
  if (it == m_targetMaps.end() || it->second.empty()) return;
  EntryList& list = it->second;
  for (size_t i = list.size(); i-- > 0;)
    if (!list[i]->isDirty) Mark(list[i]);
  m_isRemoveDirty = true;
}

void TQEventManager::ExecuteEvent(std::string_view tag, const TQEventArgs& args) {
  auto it = m_tagMaps.find(tag);
  if (it == m_tagMaps.end()) return;
  // Index walk from the count at the start: handlers may append to this list (the vector can
  // move), but nothing is taken out of it until the clean-up pass.
  EntryList& list = it->second;
  for (size_t i = list.size(); i-- > 0;) {
    TQEventEntry* e = list[i];
    if (!e->isDirty) e->Execute(args);
  }
}

void TQEventManager::ExecuteEvent(std::string_view tag) {
  static const TQEventArgs kNoArgs;
  ExecuteEvent(tag, kNoArgs);
}

void TQEventManager::FlushRemovedEvent() {
  if (!m_isRemoveDirty) return;
  for (size_t i = m_removeList.size(); i-- > 0;) {
    TQEventEntry* entry = m_removeList[i];
    _runEntry = entry;
    auto tagIt = m_tagMaps.find(entry->tag);
    if (tagIt == m_tagMaps.end()) continue;
    _runTagList = &tagIt->second;
    auto targetIt = m_targetMaps.find(entry->target);
    if (targetIt == m_targetMaps.end()) continue;
    _runTargetList = &targetIt->second;
    size_t len = _runTargetList->size();
    _arrRemoveItem(*_runTargetList, entry, len);
    _arrRemoveItem(*_runTagList, entry, _runTagList->size());
    if (len == 1) m_targetMaps.erase(targetIt);
    entry->Destory();
    delete entry;
  }
  m_removeList.clear();
  m_isRemoveDirty = false;
  _runTargetList = nullptr;
  _runEntry = nullptr;
  _runTagList = nullptr;
}

const TQEventManager::EntryList* TQEventManager::TagList(std::string_view tag) const {
  auto it = m_tagMaps.find(tag);
  return it == m_tagMaps.end() ? nullptr : &it->second;
}

const TQEventManager::EntryList* TQEventManager::TargetList(const void* target) const {
  auto it = m_targetMaps.find(target);
  return it == m_targetMaps.end() ? nullptr : &it->second;
}

TQEventEntry* TQEventManager::_addListenerMap(std::string_view tag, const TQEventHandler& handler, const void* target) {
  auto it = m_tagMaps.find(tag);
  if (it == m_tagMaps.end()) it = m_tagMaps.emplace(std::string(tag), EntryList{}).first;
  auto* entry = new TQEventEntry();
  entry->Init(tag, target, handler);
  it->second.push_back(entry);
  return entry;
}

TQEventEntry* TQEventManager::_findTagToEntry(const EntryList& list, std::string_view tag) {
  for (size_t i = list.size(); i-- > 0;)
    if (list[i]->tag == tag) return list[i];
  return nullptr;
}

void TQEventManager::_arrRemoveItem(EntryList& list, const TQEventEntry* item, size_t len) {
  if (len == 1) {
    list.erase(list.begin());
    return;
  }
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  size_t index = static_cast<size_t>(it - list.begin());
  if (index != len - 1) list[index] = list[len - 1];
  list.pop_back();
}

void TQEventManager::Mark(TQEventEntry* e) {
  e->isDirty = true;
  m_removeList.push_back(e);
}

}  // namespace Tanquil

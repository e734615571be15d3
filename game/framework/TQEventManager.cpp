/*
 * Registers handlers under a tag and a target, and calls a tag's handlers when it is fired. Each
 * registration is a record in its tag's list plus a link in its target's list, and each side
 * stores the other's index, so both must change together. Removing only marks the record and
 * queues its pair; FlushRemovedEvent then takes it out of both lists and repairs the index of
 * whatever moved into the gap.
 */
#include "game/framework/TQEventManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Runtime.h"

namespace Tanquil {

bool TQEventArgBool(const TQEventArgs& args, size_t i, bool fallback) {
  // The stored type must match exactly: nothing is converted, so a number 1 read here gives the
  // fallback.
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

void TQEventEntry::Init(const void* Target, const TQEventHandler& Handler) {
  target = Target;
  func = Handler;
}

void TQEventEntry::Destory() {
  func = nullptr;
  isDirty = false;
}

TQEventManager& TQEventManager::SP() { return engine::Runtime::Current().Get<TQEventManager>(); }

TQEventManager& TQEventManager::Create() { return engine::Runtime::Current().Put(std::make_unique<TQEventManager>()); }

TQEventManager* TQEventManager::Existing() {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  return rt ? rt->Find<TQEventManager>() : nullptr;
}

void TQEventManager::AddEvent(std::string_view tag, const TQEventHandler& handler, const void* target) {
  TargetLinkList& targetList = m_targetMaps[target];
  // One handler is kept per tag and target: while the pair is registered, adding it again with a
  // different handler does not replace the first.
  const TargetLink* link = _findTagToEntry(targetList, tag);
  if (!link) {
    _addListenerMap(tag, handler, target, targetList);
    return;
  }
  TQEventEntry& entry = EntryOf(*link);
  if (entry.isDirty) {
    // Revived within the frame it was removed in: it keeps its first handler.
    entry.isDirty = false;
    // The queued removal has to go too, or the next clean-up would take out the revived entry.
    auto it = std::find(m_removeList.begin(), m_removeList.end(), Removal{link->tag, target});
    if (it != m_removeList.end()) m_removeList.erase(it);
  }
}

void TQEventManager::RemoveEvent(std::string_view tag, const void* target) {
  auto it = m_targetMaps.find(target);
  if (it == m_targetMaps.end()) return;
  const TargetLink* link = _findTagToEntry(it->second, tag);
  if (!link) return;
  TQEventEntry& entry = EntryOf(*link);
  // Queuing the pair twice would defeat a later revival, which erases just one match from the
  // queue.
  if (entry.isDirty) return;
  Mark(link->tag, entry);
  m_isRemoveDirty = true;
}

void TQEventManager::RemoveAllEvent(const void* target) {
  auto it = m_targetMaps.find(target);
  if (it == m_targetMaps.end() || it->second.empty()) return;
  const TargetLinkList& list = it->second;
  for (size_t i = list.size(); i-- > 0;) {
    TQEventEntry& entry = EntryOf(list[i]);
    if (!entry.isDirty) Mark(list[i].tag, entry);
  }
  m_isRemoveDirty = true;
}

void TQEventManager::ExecuteEvent(std::string_view tag) {
  static const TQEventArgs kNoArgs;
  ExecuteEvent(tag, kNoArgs);
}

void TQEventManager::FlushRemovedEvent() {
  if (!m_isRemoveDirty) return;
  for (size_t i = m_removeList.size(); i-- > 0;) {
    const Removal r = m_removeList[i];
    _runTagList = &r.tag->second;
    auto targetIt = m_targetMaps.find(r.target);
    if (targetIt == m_targetMaps.end()) continue;
    _runTargetList = &targetIt->second;
    // The target's link to this tag; its position there is the entry's own record.
    const size_t len = _runTargetList->size();
    size_t at = len;
    // With three links and a match at 1, the loop stops at 1. With no match the last decrement
    // wraps `at` round to the largest size_t, which the bounds check below catches.
    while (at-- > 0 && (*_runTargetList)[at].tag != r.tag) {}
    if (at >= len) continue;
    // Read before the removals, since the first one overwrites or drops this link.
    const uint32_t tagIndex = (*_runTargetList)[at].index;
    _runEntry = &(*_runTagList)[tagIndex];
    _runEntry->Destory();
    _arrRemoveItem(*_runTargetList, static_cast<uint32_t>(at));
    _arrRemoveItem(*_runTagList, tagIndex);
    if (len == 1) m_targetMaps.erase(targetIt);
  }
  m_removeList.clear();
  m_isRemoveDirty = false;
  _runTargetList = nullptr;
  _runEntry = nullptr;
  _runTagList = nullptr;
}

// Marked entries stay visible here until the clean-up. A tag whose entries have all been removed
// gives an empty list, not null.
const TQEventManager::EntryList* TQEventManager::TagList(std::string_view tag) const {
  auto it = m_tagMaps.find(tag);
  return it == m_tagMaps.end() ? nullptr : &it->second;
}

const TQEventManager::TargetLinkList* TQEventManager::TargetList(const void* target) const {
  auto it = m_targetMaps.find(target);
  return it == m_targetMaps.end() ? nullptr : &it->second;
}

TQEventEntry& TQEventManager::_addListenerMap(std::string_view tag, const TQEventHandler& handler, const void* target,
                                              TargetLinkList& targetList) {
  auto it = m_tagMaps.find(tag);
  if (it == m_tagMaps.end()) it = m_tagMaps.emplace(std::string(tag), EntryList{}).first;
  EntryList& list = it->second;
  TQEventEntry& entry = list.emplace_back();
  entry.Init(target, handler);
  // Both indexes are taken from list sizes: for a target with two links and a tag with four
  // entries, the new entry gets targetIndex 2 and the new link gets index 4.
  entry.targetIndex = static_cast<uint32_t>(targetList.size());
  targetList.push_back({&*it, static_cast<uint32_t>(list.size() - 1)});
  return entry;
}

const TQEventManager::TargetLink* TQEventManager::_findTagToEntry(const TargetLinkList& list, std::string_view tag) {
  for (size_t i = list.size(); i-- > 0;)
    if (list[i].Tag() == tag) return &list[i];
  return nullptr;
}

// Both removals swap the last element into the freed place (the order the dispatch relies on) and
// then repoint the moved element's partner at its new index.
void TQEventManager::_arrRemoveItem(EntryList& list, uint32_t index) {
  const size_t last = list.size() - 1;
  // Removing index 1 of 4 entries moves entry 3 into slot 1, and the link held by that entry's
  // target changes from 3 to 1.
  if (index != last) {
    list[index] = std::move(list[last]);
    const TQEventEntry& moved = list[index];
    m_targetMaps.find(moved.target)->second[moved.targetIndex].index = index;
  }
  list.pop_back();
}

void TQEventManager::_arrRemoveItem(TargetLinkList& list, uint32_t index) {
  const size_t last = list.size() - 1;
  if (index != last) {
    list[index] = list[last];
    EntryOf(list[index]).targetIndex = index;
  }
  list.pop_back();
}

// Callers set m_isRemoveDirty themselves; without it the clean-up returns early and the mark stays
// queued.
void TQEventManager::Mark(TagNode* tag, TQEventEntry& e) {
  e.isDirty = true;
  m_removeList.push_back({tag, e.target});
}

}  // namespace Tanquil

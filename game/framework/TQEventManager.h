#pragma once
// The framework's publish/subscribe bus. Firing is immediate; removal is deferred to the per-frame
// clean-up pass so handlers may unregister themselves (or others) while a tag is being fired, and
// a registration removed and added again in the same frame simply comes back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "game/framework/CallBack.h"

namespace Tanquil {

// One value of an event's argument array: a boolean, a number, a text or an object.
using TQEventValue = std::variant<std::monostate, bool, double, std::string, void*>;
using TQEventArgs = std::vector<TQEventValue>;
// Called with the tag it was registered for and the firing's argument array.
using TQEventHandler = CallBack<const std::string&, const TQEventArgs&>;

struct TQEventTagHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Reads argument `i` as the given type, or `fallback` when it is missing or of another type.
bool TQEventArgBool(const TQEventArgs& args, size_t i, bool fallback = false);
double TQEventArgNumber(const TQEventArgs& args, size_t i, double fallback = 0);
std::string TQEventArgString(const TQEventArgs& args, size_t i, const std::string& fallback = {});
void* TQEventArgObject(const TQEventArgs& args, size_t i);

// One registration, held inline in its tag's list: firing walks these records without chasing a
// pointer per listener. The tag is the list's key and the target's list points back here by index,
// so a record can move (the list growing, swap-with-last removal) as long as both indexes follow.
class TQEventEntry {
public:
  TQEventHandler func;
  const void* target = nullptr;  // identity only; never dereferenced
  uint32_t targetIndex = 0;      // where this entry's link sits in its target's list
  bool isDirty = false;

  void Init(const void* Target, const TQEventHandler& Handler);
  void Destory();
  void Execute(const std::string& tag, const TQEventArgs& args) const { func(tag, args); }
};

class TQEventManager {
public:
  using EntryList = std::vector<TQEventEntry>;
  using TagMap = std::unordered_map<std::string, EntryList, TQEventTagHash, std::equal_to<>>;
  // A node of the tag map: its key is the tag, its value the tag's list. Nodes are never freed
  // while the bus lives (emptied tag lists stay), so links may point at them.
  using TagNode = TagMap::value_type;
  // One entry of a target, seen from the target's side: its tag and its place in that tag's list.
  // Maintained by the bus only.
  struct TargetLink {
    TagNode* tag;
    uint32_t index;
    const std::string& Tag() const { return tag->first; }
    const TQEventEntry& Entry() const { return tag->second[index]; }
  };
  using TargetLinkList = std::vector<TargetLink>;

  // The bus of the current Runtime. Start-up creates it (Create); should anything reach for it
  // earlier, it is created then rather than handing out a null bus.
  static TQEventManager& SP();
  // Start-up: publishes a fresh bus on the current Runtime, replacing any earlier one.
  static TQEventManager& Create();
  static TQEventManager* Existing();

  TQEventManager() = default;
  ~TQEventManager() = default;
  TQEventManager(const TQEventManager&) = delete;
  TQEventManager& operator=(const TQEventManager&) = delete;

  void AddEvent(std::string_view tag, const TQEventHandler& handler, const void* target);
  void RemoveEvent(std::string_view tag, const void* target);
  void RemoveAllEvent(const void* target);
  // Inline (below): firing is the bus's hot path, and a call per firing would cost more than the
  // whole walk over a tag with one listener.
  void ExecuteEvent(std::string_view tag, const TQEventArgs& args);
  void ExecuteEvent(std::string_view tag);
  // Once per frame (the game controller); never from inside a handler.
  void FlushRemovedEvent();

  // Read-only views for diagnostics and tests. Null when the key has no list.
  const EntryList* TagList(std::string_view tag) const;
  const TargetLinkList* TargetList(const void* target) const;
  bool IsRemoveDirty() const { return m_isRemoveDirty; }
  size_t RemoveListCount() const { return m_removeList.size(); }

private:
  // A marked entry, named by what identifies it for good: indexes change as the clean-up pass
  // swaps entries around, the (tag, target) pair does not.
  struct Removal {
    TagNode* tag;
    const void* target;
    bool operator==(const Removal&) const = default;
  };

  TQEventEntry& _addListenerMap(std::string_view tag, const TQEventHandler& handler, const void* target,
                                TargetLinkList& targetList);
  static const TargetLink* _findTagToEntry(const TargetLinkList& list, std::string_view tag);
  void _arrRemoveItem(EntryList& list, uint32_t index);
  static void _arrRemoveItem(TargetLinkList& list, uint32_t index);
  void Mark(TagNode* tag, TQEventEntry& e);
  static TQEventEntry& EntryOf(const TargetLink& link) { return link.tag->second[link.index]; }

  std::unordered_map<const void*, TargetLinkList> m_targetMaps;
  TagMap m_tagMaps;
  std::vector<Removal> m_removeList;
  bool m_isRemoveDirty = false;
  EntryList* _runTagList = nullptr;
  TargetLinkList* _runTargetList = nullptr;
  TQEventEntry* _runEntry = nullptr;
};

inline void TQEventManager::ExecuteEvent(std::string_view tag, const TQEventArgs& args) {
  auto it = m_tagMaps.find(tag);
  if (it == m_tagMaps.end()) return;
  // The node outlives the walk (tag lists are never freed), so its key and list may be held
  // across the handlers' calls. The list's storage may not: a handler that adds a listener to this
  // tag can grow the vector and move every entry, even the one being called. So the walk goes by
  // index from the count at the start and fetches each entry afresh after the previous call;
  // entries appended past that count wait for the next firing, and nothing is taken out of the
  // list before the clean-up pass, so every index below the count stays valid. (A callback reads
  // what it needs from itself before it runs its callee, so its own move does not hurt either.)
  const std::string& key = it->first;
  const EntryList& list = it->second;
  for (size_t i = list.size(); i-- > 0;) {
    const TQEventEntry& e = list[i];
    if (!e.isDirty) e.Execute(key, args);
  }
}

}  // namespace Tanquil

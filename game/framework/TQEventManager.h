#pragma once
// The framework's publish/subscribe bus. Firing is immediate; removal is deferred to the per-frame
// clean-up pass so handlers may unregister themselves (or others) while a tag is being fired, and
// a registration removed and added again in the same frame simply comes back.
#include <cstddef>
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

// Reads argument `i` as the given type, or `fallback` when it is missing or of another type.
bool TQEventArgBool(const TQEventArgs& args, size_t i, bool fallback = false);
double TQEventArgNumber(const TQEventArgs& args, size_t i, double fallback = 0);
std::string TQEventArgString(const TQEventArgs& args, size_t i, const std::string& fallback = {});
void* TQEventArgObject(const TQEventArgs& args, size_t i);

class TQEventEntry {
public:
  std::string tag;
  const void* target = nullptr;  // identity only; never dereferenced
  TQEventHandler func;
  bool isDirty = false;

  void Init(std::string_view Tag, const void* Target, const TQEventHandler& Handler);
  void Destory();
  void Execute(const TQEventArgs& args) const { func(tag, args); }
};

class TQEventManager {
public:
  using EntryList = std::vector<TQEventEntry*>;

  // The bus of the current Runtime. Start-up creates it (Create); should anything reach for it
  // earlier, it is created then rather than handing out a null bus.
  static TQEventManager& SP();
  // Start-up: publishes a fresh bus on the current Runtime, replacing any earlier one.
  static TQEventManager& Create();
  static TQEventManager* Existing();

  TQEventManager() = default;
  ~TQEventManager();
  TQEventManager(const TQEventManager&) = delete;
  TQEventManager& operator=(const TQEventManager&) = delete;

  void AddEvent(std::string_view tag, const TQEventHandler& handler, const void* target);
  void RemoveEvent(std::string_view tag, const void* target);
  void RemoveAllEvent(const void* target);
  void ExecuteEvent(std::string_view tag, const TQEventArgs& args);
  void ExecuteEvent(std::string_view tag);
  // Once per frame (the game controller); never from inside a handler.
  void FlushRemovedEvent();

  // Read-only views for diagnostics and tests. Null when the key has no list.
  const EntryList* TagList(std::string_view tag) const;
  const EntryList* TargetList(const void* target) const;
  bool IsRemoveDirty() const { return m_isRemoveDirty; }
  size_t RemoveListCount() const { return m_removeList.size(); }

private:
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };

  TQEventEntry* _addListenerMap(std::string_view tag, const TQEventHandler& handler, const void* target);
  static TQEventEntry* _findTagToEntry(const EntryList& list, std::string_view tag);
  static void _arrRemoveItem(EntryList& list, const TQEventEntry* item, size_t len);
  void Mark(TQEventEntry* e);

  // Entries are owned by the bus: each live one sits in exactly one target list, which is where
  // the destructor finds them.
  std::unordered_map<const void*, EntryList> m_targetMaps;
  std::unordered_map<std::string, EntryList, TagHash, std::equal_to<>> m_tagMaps;
  EntryList m_removeList;
  bool m_isRemoveDirty = false;
  EntryList* _runTagList = nullptr;
  EntryList* _runTargetList = nullptr;
  TQEventEntry* _runEntry = nullptr;
};

}  // namespace Tanquil

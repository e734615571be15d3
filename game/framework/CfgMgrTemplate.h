#pragma once
// Keyed configuration tables: a text asset holding a JSON array of records becomes an in-memory
// table, keyed and sorted by the keys each record reports — one key, one key with groups, two
// keys, or a plain list. A concrete table is a process-wide singleton filled once and then only
// read; a table that holds anything refuses a second Init, so its content cannot be replaced.
//
// A record type is a plain class with public fields; it reports its keys and names its JSON
// reader by specialising CfgRecordReader (write the reader with CfgJson.h in the record's .cpp,
// so the JSON library stays out of headers):
//
//   struct ChannelInfoVo : Tanquil::ITabItemWith1Key<int32_t> { int32_t ID = 0; ... };
//   template <> struct Tanquil::CfgRecordReader<ChannelInfoVo> { static bool Parse(...); };
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "game/framework/TQSingleton.h"

namespace Tanquil {

class ITabItem {
public:
  virtual ~ITabItem() = default;
};

template <class TKey1>
class ITabItemWith1Key : public ITabItem {
public:
  virtual TKey1 GetKey1() const = 0;
};

template <class TKey1, class TKey2>
class ITabItemWith2Key : public ITabItemWith1Key<TKey1> {
public:
  virtual TKey2 GetKey2() const = 0;
};

class IConfigManager {
public:
  virtual ~IConfigManager() = default;
  // `text` is the text asset; no value when the asset is missing.
  virtual bool Init(const std::optional<std::string>& text) = 0;
};

// Parses the text of a table asset (a JSON array of TItem objects, fields by name) into `out`, in
// array order. On malformed text it returns false with a description in `error`.
template <class TItem>
struct CfgRecordReader {
  static bool Parse(std::string_view text, std::vector<TItem>& out, std::string& error);
};

namespace detail {
std::string CfgTypeName(const std::type_info& type);

template <class K>
std::string CfgKeyText(const K& key) {
  if constexpr (std::is_convertible_v<const K&, std::string_view>) return std::string(std::string_view(key));
  else if constexpr (std::is_enum_v<K>) return std::to_string(static_cast<std::underlying_type_t<K>>(key));
  else if constexpr (std::is_arithmetic_v<K>) return std::to_string(key);
  else return "?";
}

// Steps 1–3 of every Init: refuses a missing text and a filled table, then parses. Returns the
// records to insert, or nothing (the reason logged).
template <class TManager, class TItem>
std::optional<std::vector<TItem>> CfgBeginInit(const std::optional<std::string>& text, bool tableHasItems) {
  const std::string head = "[ERROR] Failed to init TabManager:" + CfgTypeName(typeid(TManager));
  if (!text) {
    Debug::LogError(head + ", text is null");
    return std::nullopt;
  }
  if (tableHasItems) {
    Debug::LogError(head + ", already inited");
    return std::nullopt;
  }
  std::vector<TItem> items;
  std::string error;
  // Text that is not an array of records leaves the table empty: a broken table is a logged
  // error and an empty result, never a crash of the game.
  if (!CfgRecordReader<TItem>::Parse(*text, items, error)) {
    Debug::LogError(head + ", " + error);
    return std::nullopt;
  }
  return items;
}
}  // namespace detail

// One key: sorted map key → record. The first record of a key wins.
template <class TManager, class TKey, class TItem>
class CCfg1KeyMgrTemplate : public TQSingleton<TManager>, public IConfigManager {
public:
  using Table = std::map<TKey, TItem>;

  virtual const Table& ItemTable() const { return m_ItemTable; }

  bool Init(const std::optional<std::string>& text) override {
    auto items = detail::CfgBeginInit<TManager, TItem>(text, !m_ItemTable.empty());
    if (!items) return false;
    m_ItemTable.clear();
    for (size_t line = 0; line < items->size(); ++line) {
      TItem& item = (*items)[line];
      TKey key = item.GetKey1();
      if (m_ItemTable.count(key)) {
        Debug::LogError("[ERROR] Failed to init TabManager:" + detail::CfgTypeName(typeid(TManager)) +
                        ", multi key:" + detail::CfgKeyText(key) + ", line:" + std::to_string(line));
        continue;
      }
      m_ItemTable.emplace(std::move(key), std::move(item));
    }
    return true;
  }

  // Null when absent.
  virtual const TItem* GetConfig(const TKey& key) const {
    auto it = m_ItemTable.find(key);
    return it == m_ItemTable.end() ? nullptr : &it->second;
  }
  virtual bool Has(const TKey& key) const { return m_ItemTable.count(key) != 0; }
  virtual const TItem* operator[](const TKey& key) const { return GetConfig(key); }

protected:
  Table m_ItemTable;
};

// One key with groups: sorted map key → records of that key, in array order.
template <class TManager, class TKey1, class TItem>
class CCfg1GroupMgrTemplate : public TQSingleton<TManager>, public IConfigManager {
public:
  using Group = std::vector<TItem>;
  using Table = std::map<TKey1, Group>;

  virtual const Table& ItemTable() const { return m_ItemTable; }

  bool Init(const std::optional<std::string>& text) override {
    auto items = detail::CfgBeginInit<TManager, TItem>(text, !m_ItemTable.empty());
    if (!items) return false;
    m_ItemTable.clear();
    for (TItem& item : *items) {
      TKey1 key = item.GetKey1();
      m_ItemTable[std::move(key)].push_back(std::move(item));
    }
    return true;
  }

  virtual const Group* GetGroup(const TKey1& key1) const {
    auto it = m_ItemTable.find(key1);
    return it == m_ItemTable.end() ? nullptr : &it->second;
  }
  virtual const Group* operator[](const TKey1& key1) const { return GetGroup(key1); }

protected:
  Table m_ItemTable;
};

// Two keys: sorted map key1 → sorted map key2 → record. A repeated (key1, key2) pair stops the
// loading there: the records before it stay, Init answers false.
template <class TManager, class TKey1, class TKey2, class TItem>
class CCfg2KeyMgrTemplate : public TQSingleton<TManager>, public IConfigManager {
public:
  using Inner = std::map<TKey2, TItem>;
  using Table = std::map<TKey1, Inner>;

  virtual const Table& ItemTable() const { return m_ItemTable; }

  bool Init(const std::optional<std::string>& text) override {
    auto items = detail::CfgBeginInit<TManager, TItem>(text, !m_ItemTable.empty());
    if (!items) return false;
    m_ItemTable.clear();
    for (size_t line = 0; line < items->size(); ++line) {
      TItem& item = (*items)[line];
      TKey1 key1 = item.GetKey1();
      TKey2 key2 = item.GetKey2();
      Inner& inner = m_ItemTable[key1];
      if (inner.count(key2)) {
        Debug::LogError("[ERROR] Failed to init TabManager:" + detail::CfgTypeName(typeid(TManager)) +
                        ", multi key1:" + detail::CfgKeyText(key1) + ", key2:" + detail::CfgKeyText(key2) +
                        ", line:" + std::to_string(line));
        return false;
      }
      inner.emplace(std::move(key2), std::move(item));
    }
    return true;
  }

  virtual const TItem* GetConfig(const TKey1& key1, const TKey2& key2) const {
    auto it = m_ItemTable.find(key1);
    if (it == m_ItemTable.end()) return nullptr;
    auto jt = it->second.find(key2);
    return jt == it->second.end() ? nullptr : &jt->second;
  }
  virtual const Inner* GetGroup(const TKey1& key1) const {
    auto it = m_ItemTable.find(key1);
    return it == m_ItemTable.end() ? nullptr : &it->second;
  }
  virtual bool Has(const TKey1& key1, const TKey2& key2) const { return GetConfig(key1, key2) != nullptr; }
  virtual const Inner* operator[](const TKey1& key1) const { return GetGroup(key1); }
  virtual const TItem* operator()(const TKey1& key1, const TKey2& key2) const { return GetConfig(key1, key2); }

protected:
  Table m_ItemTable;
};

// A plain list in the asset's order.
template <class TManager, class TItem>
class CCfgListMgrTemplate : public TQSingleton<TManager>, public IConfigManager {
public:
  using Table = std::vector<TItem>;

  virtual const Table& ItemTable() const { return m_ItemTable; }

  bool Init(const std::optional<std::string>& text) override {
    auto items = detail::CfgBeginInit<TManager, TItem>(text, !m_ItemTable.empty());
    if (!items) return false;
    m_ItemTable.clear();
    for (TItem& item : *items) m_ItemTable.push_back(std::move(item));
    return true;
  }

  // The record at `index`; std::out_of_range outside the list.
  virtual const TItem& operator[](size_t index) const { return m_ItemTable.at(index); }

protected:
  Table m_ItemTable;
};

}  // namespace Tanquil

/*
 * Turns the game's records into JSON text and back, with one member list per record type serving
 * both directions. Reading parses the text into a tree, runs a Reader over the record's Fields
 * list and hands the result over only once the whole text has been accepted. Writing runs a Writer
 * over the same list and dumps the tree it builds. Failures are reported through the return value
 * and `why`, not by exceptions from the parser.
 */
#include "game/data/RecordJson.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <nlohmann/json.hpp>

namespace RecordJson {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Each record lists its members once, in file order; the reader (on a mutable record) and the
// writer (on a const one) both walk that list.
template <class V, class R>
  requires std::is_same_v<std::remove_const_t<R>, LevelData>
void Fields(V& v, R& r) {
  // These names are the file format. Renaming one makes existing files lose that value without an
  // error, because a member that is not found just keeps its default.
  v("id", r.id);
  v("hint", r.hint);
  v("answer", r.answer);
  v("isPass", r.isPass);
}
// The constraint selects the overload by record type. The Fields templates have otherwise
// identical signatures, so a new record type needs its own constraint as well as its own list.
template <class V, class R>
  requires std::is_same_v<std::remove_const_t<R>, BarrierData>
void Fields(V& v, R& r) {
  v("maxLevel", r.maxLevel);
  v("unlockLevel", r.unlockLevel);
  v("unlock1", r.unlock1);
  v("unlock2", r.unlock2);
}
template <class V, class R>
  requires std::is_same_v<std::remove_const_t<R>, HintData>
void Fields(V& v, R& r) {
  v("Id", r.Id);
  v("Level", r.Level);
  v("TipImg", r.TipImg);
  v("UnLock", r.UnLock);
}
template <class V, class R>
  requires std::is_same_v<std::remove_const_t<R>, GoodsData>
void Fields(V& v, R& r) {
  v("Num", r.Num);
  v("IconID", r.IconID);
  v("UseTarget", r.UseTarget);
  v("IsUse", r.IsUse);
  v("IsShow", r.IsShow);
  v("ShowUrl", r.ShowUrl);
  v("IsCanCombine", r.IsCanCombine);
  v("ComposeID", r.ComposeID);
  v("CombineItemID", r.CombineItemID);
  v("Sound", r.Sound);
}

// Holds a reference to the JSON object, which must outlive the reader. The type of each field
// picks the Take overload, so a field of a new type needs a new overload.
struct Reader {
  const json& obj;
  std::string error;  // first problem; later members are not looked at

  template <class F>
  void operator()(const char* key, F& field) {
    if (!error.empty()) return;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (!Take(*it, field)) error = std::string("member \"") + key + "\" has the wrong kind of value";
  }

  static bool Take(const json& j, int& f) {
    if (j.is_number_integer()) {
      // Non-negative numbers are stored unsigned and are checked that way first. Read as int64_t,
      // 18446744073709551615 would turn into -1 and pass the range check below.
      if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        f = static_cast<int>(u);
        return true;
      }
      const auto v = j.get<int64_t>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
      f = static_cast<int>(v);
      return true;
    }
    if (j.is_number_float()) {  // 3.0 is a whole number written by some other JSON writer
      const double d = j.get<double>();
      // The range is tested before the cast, since converting an out-of-range double to int is
      // undefined. 3.5 fails because its floor is 3.
      if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
          d > std::numeric_limits<int>::max())
        return false;
      f = static_cast<int>(d);
      return true;
    }
    return false;
  }
  static bool Take(const json& j, bool& f) {
    // The numbers 0 and 1 are not accepted as booleans.
    if (!j.is_boolean()) return false;
    f = j.get<bool>();
    return true;
  }
  static bool Take(const json& j, std::string& f) {
    if (!j.is_string()) return false;
    f = j.get<std::string>();
    return true;
  }
  static bool Take(const json& j, std::vector<std::string>& f) {
    if (!j.is_array()) return false;
    // Collected aside, so a bad element leaves the field untouched. A null element is refused
    // here, unlike a null member.
    std::vector<std::string> v;
    v.reserve(j.size());
    for (const auto& e : j) {
      if (!e.is_string()) return false;
      v.push_back(e.get<std::string>());
    }
    f = std::move(v);
    return true;
  }
};

// ordered_json keeps insertion order. Plain json would sort the keys and write a level as answer,
// hint, id, isPass.
struct Writer {
  ordered_json obj = ordered_json::object();
  template <class F>
  void operator()(const char* key, const F& field) {
    obj[key] = field;
  }
};

bool Parse(std::string_view text, json& out, std::string* why) {
  // The parser takes a NUL byte for the end of the text: "{...}\0junk" would read as valid.
  if (text.find('\0') != std::string_view::npos) {
    if (why) *why = "a NUL byte in the text";
    return false;
  }
  out = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (out.is_discarded()) {
    if (why) *why = text.empty() ? "empty text" : "not valid JSON";
    return false;
  }
  return true;
}

template <class R>
bool ReadObject(const json& j, R& out, std::string* why) {
  if (!j.is_object()) {
    if (why) *why = "not a JSON object";
    return false;
  }
  // Starts from a default record rather than from `out`, so missing members get defaults and not
  // leftovers of an earlier read.
  R r{};
  Reader reader{j, {}};
  Fields(reader, r);
  if (!reader.error.empty()) {
    if (why) *why = reader.error;
    return false;
  }
  out = std::move(r);
  return true;
}

template <class R>
bool ReadArray(std::string_view text, std::vector<R>& out, std::string* why) {
  json j;
  if (!Parse(text, j, why)) return false;
  if (!j.is_array()) {
    if (why) *why = "not a JSON array";
    return false;
  }
  // One bad element rejects the whole array. The list is built aside and moved to `out` only after
  // the last element has passed.
  std::vector<R> list;
  list.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    R r{};
    std::string inner;
    if (!ReadObject(j[i], r, &inner)) {
      // Puts the zero-based index before the reason, as in: element 2: member "id" has the wrong
      // kind of value.
      if (why) *why = "element " + std::to_string(i) + ": " + inner;
      return false;
    }
    list.push_back(std::move(r));
  }
  out = std::move(list);
  return true;
}

template <class R>
ordered_json ToJson(const R& record) {
  Writer w;
  Fields(w, record);
  // A member of a local is not moved on return by itself; without std::move the tree would be
  // copied.
  return std::move(w.obj);
}

std::string Dump(const ordered_json& j) {
  // Strings come from parsed JSON or the game's own names, so they are valid UTF-8; replacing
  // rather than throwing keeps a save from failing over one odd byte all the same.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

template <class R>
std::string WriteArray(const std::vector<R>& records) {
  // Begins as an array so that no records give "[]" and not "null", which ReadArray would refuse.
  ordered_json a = ordered_json::array();
  for (const auto& r : records) a.push_back(ToJson(r));
  return Dump(a);
}

}  // namespace

bool Read(std::string_view text, BarrierData& out, std::string* why) {
  json j;
  if (!Parse(text, j, why)) return false;
  return ReadObject(j, out, why);
}
bool Read(std::string_view text, std::vector<LevelData>& out, std::string* why) { return ReadArray(text, out, why); }
bool Read(std::string_view text, std::vector<HintData>& out, std::string* why) { return ReadArray(text, out, why); }
bool Read(std::string_view text, std::vector<GoodsData>& out, std::string* why) { return ReadArray(text, out, why); }

std::string Write(const BarrierData& record) { return Dump(ToJson(record)); }
std::string Write(const LevelData& record) { return Dump(ToJson(record)); }
std::string Write(const std::vector<LevelData>& records) { return WriteArray(records); }
std::string Write(const std::vector<HintData>& records) { return WriteArray(records); }
std::string Write(const std::vector<GoodsData>& records) { return WriteArray(records); }

}  // namespace RecordJson

/*
 * Turns the game's records into JSON text and back by walking one member list per record type, the
 * Fields overloads, with different visitors. Reading goes from Parse through ReadArray or
 * ReadObject into Fields with a Reader, whose Take overloads check the kind of each value. Writing
 * runs Fields with a Writer in ToJson, and Dump makes the text. A third visitor, KnownKeys,
 * collects just the names, which lets UnknownOf pick out members the record lacks and ToJson
 * append them again. Results are built in locals and moved to the caller's objects only after the
 * whole text has been accepted.
 */
#include "game/data/RecordJson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <nlohmann/json.hpp>

namespace RecordJson {
namespace {

// Ordered, so that unknown members go back in the order they were read.
using json = nlohmann::ordered_json;
using nlohmann::ordered_json;

// Each record lists its members once, in file order; the reader (on a mutable record) and the
// writer (on a const one) both walk that list.
template <class V, class R>
requires std::is_same_v<std::remove_const_t<R>, LevelData>
void Fields(V& v, R& r) {
  // These strings are the save format: renaming one makes the value in existing saves count as an
  // unknown member, and the field falls back to its default.
  v("id", r.id);
  v("hint", r.hint);
  v("answer", r.answer);
  v("isPass", r.isPass);
}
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
  // Names are matched with their case, so "Id" here and "id" of a level record are different keys.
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

// Visitor that fills a record from one JSON object. It keeps a reference, so the object must
// outlive it.
struct Reader {
  const json& obj;
  std::string error;  // first problem; later members are not looked at

  template <class F>
  void operator()(const char* key, F& field) {
    // The error that is kept belongs to the first bad member in Fields order, which need not be
    // the first one in the text.
    if (!error.empty()) return;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (!Take(*it, field)) error = std::string("member \"") + key + "\" has the wrong kind of value";
  }

  // The library stores a parsed whole number as unsigned when it has no minus sign and as signed
  // when it has one, so the two are range-checked separately. 2147483648 is refused here instead
  // of wrapping to a negative int.
  static bool Take(const json& j, int& f) {
    if (j.is_number_integer()) {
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
      // The range is tested before the cast, because converting a double that does not fit an int
      // is undefined behaviour. 3.0 gives 3, 3.5 fails the floor test and 1e10 fails the range
      // test.
      if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
          d > std::numeric_limits<int>::max())
        return false;
      f = static_cast<int>(d);
      return true;
    }
    return false;
  }
  static bool Take(const json& j, bool& f) {
    // Numbers do not stand in for booleans: 0 or 1 makes the record unreadable.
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
    // Collected in a local, so a list such as ["a", 1] is refused without leaving the field half
    // filled. A null element is refused too, although a null member is merely skipped.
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

struct KnownKeys {
  std::vector<std::string_view> keys;
  template <class F>
  void operator()(const char* key, const F&) {
    // The views point at the string literals in Fields, which live as long as the program; a key
    // built at run time would dangle here.
    keys.emplace_back(key);
  }
  bool Has(std::string_view key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
};

template <class R>
const KnownKeys& KeysOf() {
  // Built once for each record type, on first use. The default record exists only so that Fields
  // can be walked; its values are ignored.
  static const KnownKeys known = [] {
    KnownKeys k;
    const R r{};
    Fields(k, r);
    return k;
  }();
  return known;
}

struct Writer {
  ordered_json obj = ordered_json::object();
  template <class F>
  void operator()(const char* key, const F& field) {
    // The object is ordered, so the members appear in the text in the order Fields names them.
    obj[key] = field;
  }
};

bool Parse(std::string_view text, json& out, std::string* why) {
  // The parser takes a NUL byte for the end of the text: "{...}\0junk" would read as valid.
  if (text.find('\0') != std::string_view::npos) {
    if (why) *why = "a NUL byte in the text";
    return false;
  }
  // With exceptions off, bad text comes back as a discarded value, which has to be tested before
  // anything else is done with it.
  out = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (out.is_discarded()) {
    if (why) *why = text.empty() ? "empty text" : "not valid JSON";
    return false;
  }
  return true;
}

// Declared ahead because UnknownOf below calls it with an argument that does not depend on the
// template parameter, so the name must already be visible there.
std::string Dump(const ordered_json& j);

// The members of `j` that R does not know, as the text of an object; "" for none.
template <class R>
std::string UnknownOf(const json& j) {
  // `j` must be an object, which ReadObject has checked. For a BarrierData, {"maxLevel":3,"x":1}
  // yields {"x":1}.
  const KnownKeys& known = KeysOf<R>();
  json extra = json::object();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.Has(it.key())) extra[it.key()] = *it;
  return extra.empty() ? std::string() : Dump(extra);
}

template <class R>
bool ReadObject(const json& j, R& out, std::string* why, std::string* unknown = nullptr) {
  if (!j.is_object()) {
    if (why) *why = "not a JSON object";
    return false;
  }
  // Starts from defaults rather than from `out`, so a member absent from the text does not keep an
  // older value.
  R r{};
  Reader reader{j, {}};
  Fields(reader, r);
  if (!reader.error.empty()) {
    if (why) *why = reader.error;
    return false;
  }
  if (unknown) *unknown = UnknownOf<R>(j);
  out = std::move(r);
  return true;
}

// One bad element refuses the whole list, and `why` names its zero-based index. An empty array is
// valid and gives an empty list.
template <class R>
bool ReadArray(std::string_view text, std::vector<R>& out, std::string* why,
               std::vector<std::string>* unknown = nullptr) {
  json j;
  if (!Parse(text, j, why)) return false;
  if (!j.is_array()) {
    if (why) *why = "not a JSON array";
    return false;
  }
  std::vector<R> list;
  std::vector<std::string> extras;
  list.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    R r{};
    std::string inner;
    std::string extra;
    if (!ReadObject(j[i], r, &inner, unknown ? &extra : nullptr)) {
      if (why) *why = "element " + std::to_string(i) + ": " + inner;
      return false;
    }
    list.push_back(std::move(r));
    // Pushed in step with the record, even when empty, so that entry i belongs to record i.
    if (unknown) extras.push_back(std::move(extra));
  }
  out = std::move(list);
  if (unknown) *unknown = std::move(extras);
  return true;
}

template <class R>
ordered_json ToJson(const R& record, std::string_view unknown = {}) {
  Writer w;
  Fields(w, record);
  if (!unknown.empty()) {
    // Carried text that does not parse to an object is dropped, and the known members are still
    // written.
    const json extra = json::parse(unknown.begin(), unknown.end(), nullptr, /*allow_exceptions=*/false);
    if (extra.is_object())
      for (auto it = extra.begin(); it != extra.end(); ++it)
        if (!w.obj.contains(it.key())) w.obj[it.key()] = *it;
  }
  // The move is needed: a member of a local object is not moved implicitly on return, so the JSON
  // tree would be copied.
  return std::move(w.obj);
}

std::string Dump(const ordered_json& j) {
  // Strings come from parsed JSON or the game's own names, so they are valid UTF-8; replacing
  // rather than throwing keeps a save from failing over one odd byte all the same.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Records and carried members are paired by position, not by id, so the list must keep the order
// it was read in. Records past the end of `unknown` get no extra members.
template <class R>
std::string WriteArray(const std::vector<R>& records, const std::vector<std::string>* unknown = nullptr) {
  ordered_json a = ordered_json::array();
  for (size_t i = 0; i < records.size(); ++i)
    a.push_back(
        ToJson(records[i], unknown && i < unknown->size() ? std::string_view((*unknown)[i]) : std::string_view()));
  return Dump(a);
}

}  // namespace

// The unlock record is a single object at the top level; the other readers expect an array.
bool Read(std::string_view text, BarrierData& out, std::string* why, std::string* unknown) {
  json j;
  if (!Parse(text, j, why)) return false;
  return ReadObject(j, out, why, unknown);
}
bool Read(std::string_view text, std::vector<LevelData>& out, std::string* why, std::vector<std::string>* unknown) {
  return ReadArray(text, out, why, unknown);
}
// Hint and goods rows have no way to hand out unknown members, so these are dropped on reading.
bool Read(std::string_view text, std::vector<HintData>& out, std::string* why) { return ReadArray(text, out, why); }
bool Read(std::string_view text, std::vector<GoodsData>& out, std::string* why) { return ReadArray(text, out, why); }

std::string Write(const BarrierData& record, std::string_view unknown) { return Dump(ToJson(record, unknown)); }
std::string Write(const LevelData& record, std::string_view unknown) { return Dump(ToJson(record, unknown)); }
std::string Write(const std::vector<LevelData>& records, const std::vector<std::string>* unknown) {
  return WriteArray(records, unknown);
}
std::string Write(const std::vector<HintData>& records) { return WriteArray(records); }
std::string Write(const std::vector<GoodsData>& records) { return WriteArray(records); }

}  // namespace RecordJson

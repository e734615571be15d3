/*
 * Checks a sheet's words entry by entry and copies the accepted fields into a fresh table. The
 * first mistake throws, so a caller gets either a complete result or none. Building each entry
 * anew, rather than erasing from the input, is what keeps comments and reasons out of the table.
 */
#include "tools/artgen/PictureWords.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/common/ManifestError.h"
#include "tools/common/ManifestJson.h"

using nlohmann::json;

namespace rrtools::art {

namespace {

// The lengths include the '#': "#fff" is 4, "#ffffff" 7 and "#ffffff80" 9. Colour names and the
// four-digit form are refused.
bool IsColour(const json& j) {
  if (!j.is_string()) return false;
  const std::string s = j.get<std::string>();
  if (s.size() != 4 && s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool IsNumberIn(const json& j, double lo, double hi) {
  if (!j.is_number()) return false;
  double v = j.get<double>();
  return std::isfinite(v) && v >= lo && v <= hi;
}

}  // namespace

SheetWords ParseSheetWords(std::string_view text, const std::set<std::string>& pictures) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    throw ManifestError(std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) throw ManifestError("expected an object of picture path -> words");
  SheetWords out;
  // A default json value is null; this makes a sheet without entries yield {} instead.
  out.table = json::object();
  for (auto& [path, e] : root.items()) {
    if (IsComment(path)) continue;
    const std::string where = "\"" + path + "\": ";
    // Throws on every call, so the code after a failed check never runs and later lines may rely
    // on the type just tested.
    auto fail = [&](const std::string& field, const std::string& what) {
      throw ManifestError(where + (field.empty() ? "" : field + ": ") + what);
    };
    if (!pictures.count(path)) fail("", "no such picture in this sheet (its SVG is missing)");
    if (!e.is_object()) fail("", "expected an object");
    // Refusing unknown keys turns a misspelt optional key, such as "outlin", into an error instead
    // of a silently missing outline.
    for (auto& [k, v] : e.items()) {
      if (!IsComment(k) && k != "text" && k != "box" && k != "color" && k != "size" && k != "bold" && k != "outline" &&
          k != "why")
        fail(k, "unknown key (text, box, color, size, bold, outline, why)");
    }
    json entry = json::object();
    auto t = e.find("text");
    if (t == e.end() || !t->is_object()) fail("text", "expected {\"ch\": …, \"en\": …, \"jp\": …}");
    // Together the two loops demand exactly these three languages, so the object can be copied
    // whole below. Comment keys are not exempt here, and empty strings pass.
    for (auto& [lang, v] : t->items())
      if (lang != "ch" && lang != "en" && lang != "jp") fail("text", "unknown language \"" + lang + "\" (ch, en, jp)");
    for (const char* lang : {"ch", "en", "jp"}) {
      auto s = t->find(lang);
      if (s == t->end() || !s->is_string()) fail("text", std::string("no text for \"") + lang + "\"");
    }
    entry["text"] = *t;
    auto box = e.find("box");
    if (box == e.end() || !box->is_array() || box->size() != 4 ||
        !std::all_of(box->begin(), box->end(), [](const json& v) { return IsNumberIn(v, 0, 1); }))
      fail("box", "expected [x, y, w, h] in fractions of the picture");
    const double x = (*box)[0], y = (*box)[1], w = (*box)[2], h = (*box)[3];
    // The small slack absorbs rounding in sums meant to be 1. A box with x 0.5 and w 0.6 still
    // fails, at 1.1.
    if (w <= 0 || h <= 0 || x + w > 1.0001 || y + h > 1.0001) fail("box", "must lie inside the picture");
    entry["box"] = *box;
    auto colour = e.find("color");
    if (colour == e.end() || !IsColour(*colour)) fail("color", "expected \"#rrggbb\" (or #rgb, #rrggbbaa)");
    entry["color"] = *colour;
    auto size = e.find("size");
    if (size == e.end() || !IsNumberIn(*size, 1, 512)) fail("size", "expected the font size in design pixels, 1..512");
    entry["size"] = *size;
    if (auto b = e.find("bold"); b != e.end()) {
      if (!b->is_boolean()) fail("bold", "expected true or false");
      // An explicit false is stored like an absent key.
      if (b->get<bool>()) entry["bold"] = true;
    }
    if (auto o = e.find("outline"); o != e.end()) {
      if (!IsColour(*o)) fail("outline", "expected \"#rrggbb\" (or #rgb, #rrggbbaa)");
      entry["outline"] = *o;
    }
    auto why = e.find("why");
    if (why == e.end() || !why->is_string()) fail("why", "say why the picture needs these words");
    // An empty reason is counted, not refused; a missing one has already thrown.
    if (why->get<std::string>().empty()) ++out.withoutReason;
    out.table[path] = std::move(entry);
  }
  return out;
}

}  // namespace rrtools::art

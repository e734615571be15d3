/*
 * Turns the text of an art manifest into a flat list of checked sprite entries. Each raw entry is
 * laid over the defaults and its named styles, multiplied by its range, split by label language,
 * and only then read by ParseSprite, which therefore sees plain entries. A mistake throws a
 * ManifestError whose prefix says which entry it came from, so the first fault ends the parse and
 * no partial list is returned.
 */
#include "tools/artgen/ArtManifest.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/common/Files.h"
#include "tools/common/ManifestJson.h"
#include "tools/common/SafePath.h"

using nlohmann::json;

namespace rrtools::art {

namespace {

// Returns -1 for anything but a hex digit; ParseColour relies on the negative value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Context for error messages: "sprites[3] (Sprites/Main/tv.png): fill: ...".
struct Where {
  std::string prefix;
  // As this never returns, callers may use a value right after its check, and ParseShape can end
  // without a return. An empty field leaves out the "field: " part.
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw ManifestError(prefix + (field.empty() ? "" : field + ": ") + what);
  }
};

// Keys allowed inside "layers". The base shape shares its JSON object with the whole sprite, so
// its keys are checked against kSpriteKeys instead.
const std::set<std::string> kLayerKeys = {"box", "shape", "radius", "points", "fill", "outline",
                                          "outline_width"};
// A new sprite key must be added here as well as read below, or manifests that use it are refused.
// "style" and "range" are absent because ParseArtManifest removes them first.
const std::set<std::string> kSpriteKeys = {
    "path",       "size",      "shape",       "radius",     "points",
    "fill",       "outline",   "outline_width", "layers",   "icon",
    "icon_box",   "icon_color", "label",      "label_color", "label_size",
    "label_bold", "label_outline", "label_outline_width", "label_box"};

// Both bounds are allowed values. The isfinite test is separate because a NaN would pass both
// comparisons.
float Number(const json& j, const std::string& field, const Where& where, float lo, float hi) {
  if (!j.is_number()) where.Fail(field, "expected a number");
  float v = j.get<float>();
  if (!std::isfinite(v) || v < lo || v > hi) {
    where.Fail(field, "value " + j.dump() + " is outside " + std::to_string(lo) + ".." +
                          std::to_string(hi));
  }
  return v;
}

Rgba Colour(const json& j, const std::string& field, const Where& where) {
  if (!j.is_string()) where.Fail(field, "expected a colour string such as \"#ff8800\"");
  auto c = ParseColour(j.get<std::string>());
  if (!c) where.Fail(field, "bad colour " + j.dump());
  return *c;
}

// Fractions of the picture's size. The limits let a box hang over the edges: on a picture 200
// wide, x = -0.5 starts 100 pixels left of it.
Box ParseBox(const json& j, const std::string& field, const Where& where) {
  if (!j.is_array() || j.size() != 4) where.Fail(field, "expected [x, y, w, h] in fractions");
  Box b{Number(j[0], field, where, -1, 2), Number(j[1], field, where, -1, 2),
        Number(j[2], field, where, 0, 3), Number(j[3], field, where, 0, 3)};
  return b;
}

Shape ParseShape(const json& j, const Where& where) {
  if (!j.is_string()) where.Fail("shape", "expected a string");
  std::string s = j.get<std::string>();
  if (s == "rect") return Shape::Rect;
  if (s == "rounded") return Shape::Rounded;
  // A circle is stored as an ellipse and nothing here makes its box square, so in an oblong box it
  // carries no sign of having been a circle.
  if (s == "ellipse" || s == "circle") return Shape::Ellipse;
  if (s == "polygon") return Shape::Polygon;
  if (s == "none") return Shape::None;
  where.Fail("shape", "unknown shape \"" + s + "\" (rect, rounded, ellipse, circle, polygon, none)");
}

// Reads one shape, either an item of "layers" or, with isBase, the shape fields of the sprite
// itself. For the base, unknown keys were already checked by ParseSprite and "box" is not read, so
// it keeps the default box.
ShapeLayer ParseLayer(const json& j, int width, int height, bool isBase, const Where& where) {
  ShapeLayer layer;
  if (!isBase) {
    for (auto& [k, v] : j.items()) {
      if (!IsComment(k) && !kLayerKeys.count(k)) where.Fail(k, "unknown layer key");
    }
    if (auto it = j.find("box"); it != j.end()) layer.box = ParseBox(*it, "box", where);
  }
  if (auto it = j.find("shape"); it != j.end()) layer.shape = ParseShape(*it, where);

  float boxW = layer.box.w * static_cast<float>(width);
  float boxH = layer.box.h * static_cast<float>(height);
  // A fifth of the shorter side unless "radius" is given. A box of half the size on a 200x100
  // picture is 100x50 pixels, so the radius is 10.
  layer.radius = 0.2f * std::min(boxW, boxH);
  if (auto it = j.find("radius"); it != j.end()) layer.radius = Number(*it, "radius", where, 0, 4096);

  if (auto it = j.find("points"); it != j.end()) {
    if (!it->is_array()) where.Fail("points", "expected [[x, y], ...] in fractions");
    for (const auto& p : *it) {
      if (!p.is_array() || p.size() != 2) where.Fail("points", "expected [[x, y], ...]");
      layer.points.emplace_back(Number(p[0], "points", where, -1, 2),
                                Number(p[1], "points", where, -1, 2));
    }
  }
  // Checked after both fields are read, since the rule joins them. Points given with another shape
  // are still checked for range but may be fewer than three.
  if (layer.shape == Shape::Polygon && layer.points.size() < 3) {
    where.Fail("points", "a polygon needs at least three points");
  }

  // Whichever form is used, fill ends up with at least one colour: a single one, the list of a
  // gradient, or the grey default.
  if (auto it = j.find("fill"); it != j.end()) {
    if (it->is_array()) {
      if (it->empty()) where.Fail("fill", "empty gradient");
      for (const auto& c : *it) layer.fill.push_back(Colour(c, "fill", where));
    } else {
      layer.fill.push_back(Colour(*it, "fill", where));
    }
  } else {
    layer.fill.push_back(Rgba{0.82f, 0.82f, 0.82f, 1});
  }
  if (auto it = j.find("outline"); it != j.end()) {
    layer.outline = Colour(*it, "outline", where);
    // Three percent of the shorter side but at least one pixel: a 100x50 box gives 1.5, while a
    // 20x20 box gives 0.6 and is raised to 1.
    layer.outlineWidth = std::max(1.0f, 0.03f * std::min(boxW, boxH));
  }
  // Has to come after "outline", which sets its own default width and would otherwise overwrite
  // the given one.
  if (auto it = j.find("outline_width"); it != j.end()) {
    layer.outlineWidth = Number(*it, "outline_width", where, 0, 512);
  }
  return layer;
}

// Replaces every "{i}" in every string below j.
json Substitute(const json& j, const std::string& value) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // The search goes on behind the inserted text, so a value that itself held "{i}" could not
    // make this loop forever.
    for (size_t at = s.find("{i}"); at != std::string::npos; at = s.find("{i}", at + value.size())) {
      s.replace(at, 3, value);
    }
    return s;
  }
  if (j.is_array()) {
    json out = json::array();
    for (const auto& e : j) out.push_back(Substitute(e, value));
    return out;
  }
  if (j.is_object()) {
    json out = json::object();
    // Only values are replaced; keys stay as written.
    for (auto& [k, v] : j.items()) out[k] = Substitute(v, value);
    return out;
  }
  // Numbers, booleans and null pass through unchanged, so a range can vary only what is written as
  // a string.
  return j;
}

// Expects an entry that is already merged and expanded. where0 names it in messages until the path
// is known.
SpriteEntry ParseSprite(const json& e, const std::string& where0) {
  Where where{where0 + ": "};
  for (auto& [k, v] : e.items()) {
    if (!IsComment(k) && !kSpriteKeys.count(k)) where.Fail(k, "unknown key");
  }
  SpriteEntry s;
  auto path = e.find("path");
  if (path == e.end() || !path->is_string()) where.Fail("path", "missing");
  std::string why;
  auto norm = NormaliseRelative(path->get<std::string>(), &why);
  if (!norm) where.Fail("path", why);
  // At least five characters, so ".png" alone is not a name; this also keeps the subtraction from
  // wrapping. The comparison is case-sensitive and refuses ".PNG".
  if (norm->size() < 5 || norm->compare(norm->size() - 4, 4, ".png") != 0) {
    where.Fail("path", "must end in .png");
  }
  // Kept in tidied form, so that "a//b.png" and "a/b.png" count as the same path in the duplicate
  // check. From here on, messages name the path too.
  s.path = *norm;
  where.prefix = where0 + " (" + s.path + "): ";

  auto size = e.find("size");
  if (size == e.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
      !(*size)[1].is_number_integer()) {
    where.Fail("size", "expected [width, height] in pixels");
  }
  s.width = (*size)[0].get<int>();
  s.height = (*size)[1].get<int>();
  if (s.width < 1 || s.height < 1 || s.width > 4096 || s.height > 4096) {
    where.Fail("size", "must be 1..4096 pixels each way");
  }

  // The base shape is always present and always first; the entries of "layers" follow in manifest
  // order.
  s.layers.push_back(ParseLayer(e, s.width, s.height, true, where));
  if (auto it = e.find("layers"); it != e.end()) {
    if (!it->is_array()) where.Fail("layers", "expected a list of shapes");
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_object()) where.Fail("layers", "expected a list of shapes");
      Where lw{where.prefix + "layers[" + std::to_string(i) + "]: "};
      s.layers.push_back(ParseLayer((*it)[i], s.width, s.height, false, lw));
    }
  }

  // The presence of the key decides the layout, not its content: with an empty label the icon
  // still takes the upper box, though no label is stored.
  bool hasIcon = e.contains("icon");
  bool hasLabel = e.contains("label");
  if (hasIcon) {
    if (!e["icon"].is_string() || e["icon"].get<std::string>().empty()) {
      where.Fail("icon", "expected a non-empty string (usually one emoji)");
    }
    TextItem icon;
    icon.text = e["icon"].get<std::string>();
    icon.colour = Rgba{0.1f, 0.1f, 0.1f, 1};
    // With a label the icon ends at 0.05 + 0.62 = 0.67 of the height and the label starts at 0.68,
    // so the default boxes do not overlap.
    icon.box = hasLabel ? Box{0.1f, 0.05f, 0.8f, 0.62f} : Box{0.1f, 0.1f, 0.8f, 0.8f};
    if (auto it = e.find("icon_box"); it != e.end()) icon.box = ParseBox(*it, "icon_box", where);
    if (auto it = e.find("icon_color"); it != e.end()) icon.colour = Colour(*it, "icon_color", where);
    s.icon = icon;
  }
  if (hasLabel) {
    if (!e["label"].is_string()) where.Fail("label", "expected a string");
    TextItem label;
    label.text = e["label"].get<std::string>();
    label.colour = Rgba{0.1f, 0.1f, 0.1f, 1};
    label.box = hasIcon ? Box{0.05f, 0.68f, 0.9f, 0.28f} : Box{0.08f, 0.1f, 0.84f, 0.8f};
    if (auto it = e.find("label_box"); it != e.end()) label.box = ParseBox(*it, "label_box", where);
    if (auto it = e.find("label_color"); it != e.end()) label.colour = Colour(*it, "label_color", where);
    if (auto it = e.find("label_size"); it != e.end()) label.size = Number(*it, "label_size", where, 1, 512);
    if (auto it = e.find("label_bold"); it != e.end()) {
      if (!it->is_boolean()) where.Fail("label_bold", "expected true or false");
      label.bold = it->get<bool>();
    }
    if (auto it = e.find("label_outline"); it != e.end()) {
      label.outline = Colour(*it, "label_outline", where);
      // A default that the explicit width below may replace, so this order matters.
      label.outlineWidth = 2;
    }
    if (auto it = e.find("label_outline_width"); it != e.end()) {
      label.outlineWidth = Number(*it, "label_outline_width", where, 0, 32);
    }
    // An empty label stores nothing, which lets an entry switch off a label that it inherits from
    // a style.
    if (!label.text.empty()) s.label = label;
  }
  // Taken over the merged entry, so an edit to a default or a style changes the fingerprint of the
  // sprites it reaches, and so does an edit to a comment key. Defaults written in this code are
  // not part of it.
  s.fingerprint = Hex64(Fnv1a(e.dump()));
  return s;
}

}  // namespace

// Accepts four names and "#" with 3, 4, 6 or 8 hex digits; anything else gives nullopt. Names must
// be in lower case, digits may be in either.
std::optional<Rgba> ParseColour(std::string_view text) {
  if (text == "transparent" || text == "none") return Rgba{0, 0, 0, 0};
  if (text == "white") return Rgba{1, 1, 1, 1};
  if (text == "black") return Rgba{0, 0, 0, 1};
  if (text.empty() || text[0] != '#') return std::nullopt;
  text.remove_prefix(1);
  int digits[8];
  for (size_t i = 0; i < text.size(); ++i) {
    // The length test comes first, so a ninth digit is refused before it could be written past the
    // array.
    if (i >= 8 || (digits[i] = HexDigit(text[i])) < 0) return std::nullopt;
  }
  float c[4] = {0, 0, 0, 1};
  if (text.size() == 3 || text.size() == 4) {
    // A single digit stands for itself doubled: times 17 turns f into 255 and 8 into 136, which is
    // hex 88. Without a fourth digit, alpha keeps its 1.
    for (size_t i = 0; i < text.size(); ++i) c[i] = static_cast<float>(digits[i] * 17) / 255.0f;
  } else if (text.size() == 6 || text.size() == 8) {
    for (size_t i = 0; i < text.size() / 2; ++i) {
      c[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
  } else {
    return std::nullopt;
  }
  return Rgba{c[0], c[1], c[2], c[3]};
}

// One raw entry can yield many sprites: a range of [1, 3] with a label per language makes nine.
// They are returned in manifest order, then by number, then by language.
std::vector<SpriteEntry> ParseArtManifest(std::string_view text) {
  json root = ParseManifestRoot(text, {"defaults", "styles", "sprites"});
  json defaults = root.value("defaults", json::object());
  json styles = root.value("styles", json::object());
  if (!defaults.is_object()) throw ManifestError("defaults: expected an object");
  if (!styles.is_object()) throw ManifestError("styles: expected an object");
  auto sprites = root.find("sprites");
  if (sprites == root.end() || !sprites->is_array()) {
    throw ManifestError("sprites: expected a list of sprite entries");
  }

  std::vector<SpriteEntry> out;
  std::set<std::string> seen;
  for (size_t i = 0; i < sprites->size(); ++i) {
    const json& raw = (*sprites)[i];
    std::string where = "sprites[" + std::to_string(i) + "]";
    if (!raw.is_object()) throw ManifestError(where + ": expected an object");

    // Later layers win: defaults, then the styles in the order listed, then the entry itself.
    // Whole top-level keys are replaced, so an entry's "layers" list takes the place of a style's
    // list and is not joined to it.
    json merged = defaults;
    if (auto st = raw.find("style"); st != raw.end()) {
      std::vector<std::string> names;
      if (st->is_string()) {
        names.push_back(st->get<std::string>());
      } else if (st->is_array() && std::all_of(st->begin(), st->end(),
                                                [](const json& n) { return n.is_string(); })) {
        for (const auto& n : *st) names.push_back(n.get<std::string>());
      } else {
        throw ManifestError(where + ": style: expected a style name or a list of names");
      }
      for (const auto& n : names) {
        auto style = styles.find(n);
        if (style == styles.end() || !style->is_object()) {
          throw ManifestError(where + ": style: no style named \"" + n + "\"");
        }
        merged.update(*style);
      }
    }
    merged.update(raw);
    // Styles are looked up only from the raw entry, so a "style" key inside a style or the
    // defaults is dropped here and not followed.
    merged.erase("style");

    std::vector<std::pair<std::string, json>> expanded;
    // Looked up in the merged entry, so a style may supply the range. Both ends are included, and
    // a difference of at most 1000 caps it at 1001 sprites.
    if (auto r = merged.find("range"); r != merged.end()) {
      if (!r->is_array() || r->size() != 2 || !(*r)[0].is_number_integer() ||
          !(*r)[1].is_number_integer() || (*r)[0].get<int>() > (*r)[1].get<int>() ||
          (*r)[1].get<int>() - (*r)[0].get<int>() > 1000) {
        throw ManifestError(where + ": range: expected [from, to] with from <= to");
      }
      int from = (*r)[0].get<int>(), to = (*r)[1].get<int>();
      json body = merged;
      // Must go before the copies are made, because ParseSprite would refuse it as an unknown key.
      body.erase("range");
      for (int n = from; n <= to; ++n) {
        expanded.emplace_back(where + "{i=" + std::to_string(n) + "}",
                              Substitute(body, std::to_string(n)));
      }
    } else {
      expanded.emplace_back(where, std::move(merged));
    }

    // A label given per language makes one picture per language: the Chinese one at the path
    // itself, the others beside it as NAME@en.png and NAME@jp.png, which the game prefers in
    // those languages.
    std::vector<std::pair<std::string, json>> perLanguage;
    // Runs after the range is expanded, so the text for each language may contain "{i}" too.
    for (auto& [w, entry] : expanded) {
      auto label = entry.find("label");
      if (label == entry.end() || !label->is_object()) {
        perLanguage.emplace_back(std::move(w), std::move(entry));
        continue;
      }
      // Unknown languages are reported before missing ones, so a mistyped code is named itself and
      // not only noticed as a gap.
      for (const auto& [lang, words] : label->items())
        if (lang != "ch" && lang != "en" && lang != "jp")
          throw ManifestError(w + ": label: unknown language \"" + lang + "\" (ch, en, jp)");
      const std::string base = entry.value("path", std::string());
      for (const char* lang : {"ch", "en", "jp"}) {
        auto perLang = label->find(lang);
        if (perLang == label->end()) throw ManifestError(w + ": label: no text for \"" + lang + "\"");
        json one = entry;
        one["label"] = *perLang;
        if (std::string(lang) != "ch" && base.size() > 4)
          one["path"] = base.substr(0, base.size() - 4) + "@" + lang + base.substr(base.size() - 4);
        perLanguage.emplace_back(w + "{" + lang + "}", std::move(one));
      }
    }

    for (auto& [w, entry] : perLanguage) {
      SpriteEntry s = ParseSprite(entry, w);
      // Compares final paths, so it also catches a range whose path lacks "{i}", where the second
      // copy repeats the first, and a handwritten "@en" path that clashes with a generated one.
      if (!seen.insert(s.path).second) {
        throw ManifestError(w + ": path \"" + s.path + "\" is already made by an earlier entry");
      }
      out.push_back(std::move(s));
    }
  }
  return out;
}

}  // namespace rrtools::art

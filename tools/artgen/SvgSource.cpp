/*
 * Scans SVG text for what a picture may not contain, reads its design size, and gathers the facts
 * a sheet is held to. CheckSvgSource walks the text from one '<' to the next without building a
 * tree; ParseStartTag cuts each start tag into a name and attributes, which are then tested
 * against the refused elements and outside references. The first element must be the <svg> that
 * gives the size. ParseSheetSizes reads the sizes main.cpp compares with that result, and
 * RasterPicturesOutsideArt lists picture files for its check step. No state is kept between calls.
 */
#include "tools/artgen/SvgSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/common/ManifestError.h"
#include "tools/common/SafePath.h"

namespace rrtools::art {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Element names without a namespace prefix ("svg:text" is a <text> all the same).
std::string LocalName(std::string_view name) {
  size_t colon = name.rfind(':');
  return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

// Elements that need something librsvg does not have here (fonts, other files, a script engine),
// or that make a render slow enough to matter at 3x.
const std::set<std::string> kRefused = {"text",
                                        "tspan",
                                        "textPath",
                                        "flowRoot",
                                        "flowPara",
                                        "flowRegion",
                                        "image",
                                        "script",
                                        "foreignObject",
                                        "feImage",
                                        "feTurbulence",
                                        "feConvolveMatrix",
                                        "feDiffuseLighting",
                                        "feSpecularLighting",
                                        "feDisplacementMap",
                                        "feMorphology",
                                        "feTile"};

// A url(...) reference that points anywhere but into the file itself.
bool HasOutsideUrl(std::string_view value) {
  // Each url( in the value is looked at, as one attribute or style block can hold several. With
  // optional spaces and quotes skipped, url('#glow') passes, while url(other.svg#glow) counts as
  // outside.
  for (size_t at = value.find("url("); at != std::string_view::npos; at = value.find("url(", at + 4)) {
    size_t i = at + 4;
    while (i < value.size() && (IsSpace(value[i]) || value[i] == '\'' || value[i] == '"')) ++i;
    // A value that ends right after "url(" counts as outside too.
    if (i >= value.size() || value[i] != '#') return true;
  }
  return false;
}

// The name keeps its prefix, as in "xlink:href". The value is the text between the quotes, or
// empty when the attribute has no '='.
struct Attribute {
  std::string name, value;
};

struct Tag {
  std::string name;  // local name
  std::vector<Attribute> attributes;
  bool selfClosing = false;
};

// Parses the start tag that begins at text[pos] ('<'); pos ends after its '>'.
std::optional<Tag> ParseStartTag(std::string_view text, size_t& pos, std::string* why) {
  // pos is moved only on success. A failure leaves it at the '<' with the reason in *why, and the
  // caller gives up there.
  size_t i = pos + 1;
  size_t nameStart = i;
  while (i < text.size() && !IsSpace(text[i]) && text[i] != '>' && text[i] != '/') ++i;
  Tag tag;
  tag.name = LocalName(text.substr(nameStart, i - nameStart));
  for (;;) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i >= text.size()) {
      *why = "a tag <" + tag.name + " is not closed";
      return std::nullopt;
    }
    if (text[i] == '>') {
      pos = i + 1;
      return tag;
    }
    if (text[i] == '/') {
      tag.selfClosing = true;
      ++i;
      continue;
    }
    size_t an = i;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>') ++i;
    Attribute a;
    a.name = std::string(text.substr(an, i - an));
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (i < text.size() && IsSpace(text[i])) ++i;
      if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) {
        *why = "attribute " + a.name + " of <" + tag.name + "> has no quoted value";
        return std::nullopt;
      }
      // The value runs to the next quote of the same kind, so a '>' or the other quote inside it
      // does not end the tag.
      char q = text[i++];
      size_t end = text.find(q, i);
      if (end == std::string_view::npos) {
        *why = "attribute " + a.name + " of <" + tag.name + "> is not closed";
        return std::nullopt;
      }
      a.value = std::string(text.substr(i, end - i));
      i = end + 1;
    }
    tag.attributes.push_back(std::move(a));
  }
}

// "240", "240px", "240.0" -> 240; anything else (percentages, other units, fractions) -> nullopt.
std::optional<int> WholePixels(std::string value) {
  // Only a suffix after something else is cut: "240px" becomes "240", but a bare "px" stays and
  // fails as a number. "240 px" fails too, because the space left behind is not consumed by
  // strtod.
  if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
  if (value.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(value.c_str(), &end);
  // strtod also accepts "nan" and "inf". The range tests are false for a NaN, so without isfinite
  // it would get through.
  if (end != value.c_str() + value.size() || !std::isfinite(v) || v < 1 || v > 4096) return std::nullopt;
  if (std::abs(v - std::round(v)) > 1e-6) return std::nullopt;
  return static_cast<int>(std::lround(v));
}

// Reads numbers separated by spaces or commas: "0,0 240 160" gives four values. Empty text gives
// an empty list rather than nullopt, so the caller has to check the count.
std::optional<std::vector<double>> Numbers(const std::string& value) {
  std::vector<double> out;
  const char* p = value.c_str();
  while (*p) {
    while (*p && (IsSpace(*p) || *p == ',')) ++p;
    if (!*p) break;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    // Nothing was consumed, so this is no number; going on would loop here forever.
    if (end == p) return std::nullopt;
    out.push_back(v);
    p = end;
  }
  return out;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// A size is returned only once the whole text has been walked, so a forbidden element after a good
// <svg> still fails the file. On success *why is left as it was.
std::optional<DesignSize> CheckSvgSource(std::string_view text, std::string* why) {
  std::string ignored;
  if (!why) why = &ignored;
  std::optional<DesignSize> size;
  bool inStyle = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t lt = text.find('<', pos);
    std::string_view content = text.substr(pos, lt == std::string_view::npos ? std::string_view::npos : lt - pos);
    // Runs before the end-of-text test below, so the text after the last tag is checked as well
    // when a <style> is still open.
    if (inStyle && (content.find("@import") != std::string_view::npos || HasOutsideUrl(content))) {
      *why = "a <style> brings in something from outside the file (@import or url())";
      return std::nullopt;
    }
    if (lt == std::string_view::npos) break;
    std::string_view rest = text.substr(lt);
    auto skipTo = [&](std::string_view end, const char* what) {
      size_t e = text.find(end, lt);
      if (e == std::string_view::npos) {
        *why = std::string(what) + " is not closed";
        return false;
      }
      pos = e + end.size();
      return true;
    };
    if (rest.starts_with("<!--")) {
      if (!skipTo("-->", "a comment")) return std::nullopt;
      continue;
    }
    // A CDATA section is passed over in one piece, because a '<' inside it is not markup. Within a
    // <style> it is still CSS, so the same two tests apply to it.
    if (rest.starts_with("<![CDATA[")) {
      size_t e = text.find("]]>", lt);
      if (e == std::string_view::npos) {
        *why = "a CDATA section is not closed";
        return std::nullopt;
      }
      std::string_view cdata = text.substr(lt, e - lt);
      if (inStyle && (cdata.find("@import") != std::string_view::npos || HasOutsideUrl(cdata))) {
        *why = "a <style> brings in something from outside the file (@import or url())";
        return std::nullopt;
      }
      pos = e + 3;
      continue;
    }
    if (rest.starts_with("<?")) {
      size_t e = text.find("?>", lt);
      if (e == std::string_view::npos) {
        *why = "a processing instruction is not closed";
        return std::nullopt;
      }
      if (text.substr(lt, e - lt).find("xml-stylesheet") != std::string_view::npos) {
        *why = "a style sheet file is linked (<?xml-stylesheet?>): put the styles in the drawing";
        return std::nullopt;
      }
      pos = e + 2;
      continue;
    }
    // Has to come after the comment and CDATA cases, which also begin with "<!". A plain DOCTYPE
    // passes. One with an internal subset has its '[' before the first '>', so it is refused
    // without the subset having to be parsed.
    if (rest.starts_with("<!")) {
      size_t e = text.find('>', lt);
      if (e == std::string_view::npos) {
        *why = "a declaration is not closed";
        return std::nullopt;
      }
      // Entities can pull in other files; nothing an art tool writes needs them.
      if (text.substr(lt, e - lt).find("ENTITY") != std::string_view::npos ||
          text.substr(lt, e - lt).find('[') != std::string_view::npos) {
        *why = "the file declares entities: save it as plain SVG";
        return std::nullopt;
      }
      pos = e + 1;
      continue;
    }
    if (rest.starts_with("</")) {
      size_t e = text.find('>', lt);
      if (e == std::string_view::npos) {
        *why = "a closing tag is not closed";
        return std::nullopt;
      }
      if (LocalName(text.substr(lt + 2, e - lt - 2)) == "style") inStyle = false;
      pos = e + 1;
      continue;
    }
    // ParseStartTag expects pos at the '<' and moves it past the '>'.
    pos = lt;
    auto tag = ParseStartTag(text, pos, why);
    if (!tag) return std::nullopt;
    if (kRefused.count(tag->name)) {
      *why = tag->name == "text" || tag->name == "tspan" || tag->name == "textPath" || tag->name.starts_with("flow")
                 ? "holds <" + tag->name + ">: words go to the sheet's words.json, drawn by the game"
                 : "holds <" + tag->name + ">, which the game's pictures may not use";
      return std::nullopt;
    }
    // A self-closing <style/> has no end tag to clear the flag, which would then make later text
    // count as CSS.
    if (tag->name == "style" && !tag->selfClosing) inStyle = true;
    for (const auto& a : tag->attributes) {
      // Taking the local name covers both "href" and "xlink:href". An empty link is refused too,
      // as it does not start with '#'.
      const std::string local = LocalName(a.name);
      if (local == "href" && !a.value.starts_with("#")) {
        *why = "<" + tag->name + "> links to " + Quoted(a.value) + ": a picture may only refer to its own parts";
        return std::nullopt;
      }
      if (HasOutsideUrl(a.value)) {
        *why = "<" + tag->name + "> " + a.name + " uses a url() outside the file: " + Quoted(a.value);
        return std::nullopt;
      }
    }
    // Only the first element gets here with no size set. Later ones, nested <svg> elements
    // included, go through the refusal tests above but are not measured.
    if (!size) {
      if (tag->name != "svg") {
        *why = "the first element is <" + tag->name + ">, not <svg>";
        return std::nullopt;
      }
      std::optional<std::string> w, h, box;
      for (const auto& a : tag->attributes) {
        if (a.name == "width") w = a.value;
        if (a.name == "height") h = a.value;
        if (a.name == "viewBox") box = a.value;
      }
      if (!w || !h) {
        *why = "the <svg> has no width and height: give the picture's size in pixels";
        return std::nullopt;
      }
      auto wp = WholePixels(*w), hp = WholePixels(*h);
      if (!wp || !hp) {
        *why = "the <svg> size " + Quoted(*w) + " × " + Quoted(*h) + " is not a whole number of pixels";
        return std::nullopt;
      }
      auto nums = box ? Numbers(*box) : std::nullopt;
      // The viewBox numbers are compared exactly with the rounded size: width="240.0" goes with "0
      // 0 240 160", but not with "0 0 240.5 160". An origin other than 0 0 fails as well.
      if (!nums || nums->size() != 4 || (*nums)[0] != 0 || (*nums)[1] != 0 || (*nums)[2] != *wp || (*nums)[3] != *hp) {
        *why = "the <svg> viewBox is " + (box ? Quoted(*box) : std::string("missing")) + "; it must be \"0 0 " +
               std::to_string(*wp) + " " + std::to_string(*hp) + "\", the picture's size";
        return std::nullopt;
      }
      size = DesignSize{*wp, *hp};
    }
  }
  if (!size) *why = "no <svg> element";
  return size;
}

// One bad entry rejects the whole table. An empty object is valid and gives an empty map.
std::map<std::string, DesignSize> ParseSheetSizes(std::string_view text) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw ManifestError(std::string("not valid JSON: ") + e.what());
  }
  if (!j.is_object()) throw ManifestError("expected an object of picture path -> [width, height]");
  std::map<std::string, DesignSize> out;
  for (auto& [key, v] : j.items()) {
    std::string why;
    auto norm = NormaliseRelative(key, &why);
    // The key must already be in normalised form, because main.cpp looks sizes up by the
    // normalised path of the SVG with .png at its end; another spelling would not be found.
    if (!norm || *norm != key || !key.ends_with(".png")) {
      throw ManifestError(Quoted(key) + ": a picture path below the asset root, ending in .png" +
                          (why.empty() ? "" : " (" + why + ")"));
    }
    // The type tests come first, so get<int>() is reached only for integers; 1136.0 is refused as
    // a floating-point number.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer() ||
        v[0].get<int>() < 1 || v[1].get<int>() < 1 || v[0].get<int>() > 4096 || v[1].get<int>() > 4096) {
      throw ManifestError(Quoted(key) + ": expected [width, height] in whole pixels, 1..4096");
    }
    out[key] = DesignSize{v[0].get<int>(), v[1].get<int>()};
  }
  return out;
}

std::vector<std::string> RasterPicturesOutsideArt(const std::filesystem::path& assets) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  // With an error code the walk does not throw on a folder it cannot open: a missing `assets`
  // gives an empty list.
  for (fs::recursive_directory_iterator it(assets, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(assets);
    // Only the top-level art folder is left out; one deeper down, such as Sprites/art, is searched
    // like the rest. Recursion has to be turned off before the loop's increment, which is what
    // would enter the folder.
    if (it.depth() == 0 && rel == "art") {
      it.disable_recursion_pending();
      continue;
    }
    // is_regular_file() follows links, so a link to a picture would pass without the second test.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    std::string ext = it->path().extension().string();
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") out.push_back(rel.generic_string());
  }
  // Directory order is unspecified; sorting keeps the list the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace rrtools::art

/*
 * Turns table text into numbers and vectors, formats numbers and colours as text, and wraps a few
 * scene-object operations in null checks. Number text takes one path: TableNumberText trims it and
 * swaps '_' for '-', ParseFloat or ParseInt must then consume all that is left, and the public
 * functions turn a failure into nullopt or an exception. Blank text leaves that path early as 0.
 * StrToVector3 sends up to three parts down the same path, while IsNum goes round the '_' step.
 * Nothing is kept between calls.
 */
#include "game/ui/GameTool.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/base/ResourcesManager.h"
#include "game/data/UtilPath.h"
#include "game/ui/MiscUtils.h"

namespace {

// A fixed ASCII set, so the answer does not depend on the C locale and the bytes of a multi-byte
// UTF-8 character never count as blank.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A whole trimmed text as a float; '+' is accepted in front, as the tables' writers may use it.
std::optional<float> ParseFloat(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // from_chars takes no '+', so one was dropped above; a second one ("++5") is refused here.
  if (s.empty() || s.front() == '+') return std::nullopt;
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Comparing `end` with the end of the text refuses a number with a tail: "12abc" stops at 'a'.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Kept apart so that StrToInt can throw a different exception for each kind of failure.
enum class IntError { None, Format, Range };
int ParseInt(std::string_view s, IntError& err) {
  err = IntError::None;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') {
    err = IntError::Format;
    return 0;
  }
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Range is tested first: an overflowing number also reports an error code, and would otherwise
  // be filed under Format.
  if (ec == std::errc::result_out_of_range) err = IntError::Range;
  else if (ec != std::errc() || end != s.data() + s.size()) err = IntError::Format;
  return v;
}

// Blank → nullopt; else the text with the tables' '_' minus signs made real.
std::optional<std::string> TableNumberText(std::string_view str) {
  str = GameTool::Trim(str);
  if (str.empty()) return std::nullopt;
  std::string s(str);
  // All underscores change, not just a leading one: "_5" becomes "-5", while "1_000" becomes
  // "1-000" and then fails to parse.
  for (char& c : s)
    if (c == '_') c = '-';
  return s;
}

// The last digit of `kept` is the single decimal: "12" becomes "1.2" and "10" becomes "1". Needs
// at least two digits, which both callers' cuts guarantee; with one digit the point would come
// first.
std::string KeepGoldFinish(std::string kept, const char* unit) {
  if (kept.back() == '0') kept.pop_back();
  else kept.insert(kept.size() - 1, ".");
  return kept + unit;
}

}  // namespace

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view GameTool::Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

engine::Component* GameTool::AddScript(engine::SceneObject* go, const std::string& scriptName) {
  if (!go) return nullptr;
  // Asking the registry first lets an unknown or uncreatable class end in nullptr before
  // AddComponentByName is reached.
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(scriptName);
  if (!info || !info->create) return nullptr;
  return go->AddComponentByName(scriptName);
}

engine::SceneObject* GameTool::CreateSceneObject(const std::string& name, engine::SceneObject* parent) {
  const std::string n = name.empty() ? "GameObject" : name;
  if (parent) return parent->CreateChild(n);
  return engine::Runtime::Current().CreateRoot(n);
}

void GameTool::SetParent(engine::SceneObject* obj, engine::SceneObject* parent) {
  if (!obj) return;
  engine::Transform* t = obj->transform();
  // World values are read before the parent changes; afterwards they would be worked out from the
  // new parent.
  const engine::Vector3 world = t->position();
  const engine::Vector3 worldScale = t->lossyScale();
  const float worldRotation = t->worldRotationZ();
  obj->SetParent(parent);
  const engine::Vector3 parentScale = parent ? parent->transform()->lossyScale() : engine::Vector3::one();
  // World scale 2 under a parent of scale 4 needs local scale 0.5. A parent axis of scale 0 has no
  // such quotient, so the world value is used as it is.
  auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
  t->setLocalScale(
      {ratio(worldScale.x, parentScale.x), ratio(worldScale.y, parentScale.y), ratio(worldScale.z, parentScale.z)});
  // Only z is recomputed; the local x and y angles stay as they are.
  engine::Vector3 euler = t->localEulerAngles();
  euler.z = worldRotation - (parent ? parent->transform()->worldRotationZ() : 0.f);
  t->setLocalEulerAngles(euler);
  t->setPosition(world);
}

void GameTool::SetParent(engine::Transform* obj, engine::Transform* parent) {
  if (!obj) return;
  SetParent(obj->gameObject(), parent ? parent->gameObject() : nullptr);
}

void GameTool::SetImageSprite(engine::Image* image, const std::string& spritePath, bool isNative) {
  // Loaded before `image` is checked, so a bad path is logged even when there is no image to show
  // it on.
  engine::SpritePtr sprite = ResourcesManager::Instance().GetSprite(UtilPath::LangPicture(spritePath));
  if (!sprite) {
    Debug::Log("sprite path error:" + spritePath);
    return;
  }
  if (!image) return;
  image->sprite = std::move(sprite);
  // Must follow the assignment, since the native size comes from the sprite now set.
  if (isNative) image->SetNativeSize();
}

void GameTool::ClearChild(engine::SceneObject* container) {
  if (!container) return;
  // Relies on Destroy being deferred: removing a child at once would change the list while it is
  // being walked. The children are therefore still listed right after this call.
  for (const auto& child : container->children()) engine::Destroy(child.get());
}

int GameTool::NameToLayer(std::string_view layerName) {
  struct Named {
    std::string_view name;
    int layer;
  };
  static constexpr Named kLayers[] = {
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
  for (const auto& l : kLayers)
    if (l.name == layerName) return l.layer;
  // 0 is a real layer ("Default"), so a negative number marks an unknown name.
  return -1;
}

void GameTool::SetLayer(engine::SceneObject* g, const std::string& layerName) {
  if (!g) return;
  const int layer = NameToLayer(layerName);
  if (layer < 0) {
    engine::Log::Warning("[ERROR] no layer named " + layerName);
    return;
  }
  // Only this object changes; its children keep their own layers.
  g->layer = layer;
}

std::optional<float> GameTool::TryStrToFloat(std::string_view str) {
  const auto text = TableNumberText(str);
  // No text here means a blank cell, which counts as 0 and not as a failure.
  if (!text) return 0.f;
  return ParseFloat(*text);
}

std::optional<int> GameTool::TryStrToInt(std::string_view str) {
  const auto text = TableNumberText(str);
  if (!text) return 0;
  IntError err;
  const int v = ParseInt(*text, err);
  if (err != IntError::None) return std::nullopt;
  return v;
}

float GameTool::StrToFloat(std::string_view str) {
  if (auto v = TryStrToFloat(str)) return *v;
  throw std::invalid_argument("not a number: \"" + std::string(str) + "\"");
}

// Parses for itself instead of calling TryStrToInt, whose nullopt no longer tells a malformed
// number from one out of range. The messages quote the text as given, before '_' was replaced.
int GameTool::StrToInt(std::string_view str) {
  const auto text = TableNumberText(str);
  if (!text) return 0;
  IntError err;
  const int v = ParseInt(*text, err);
  if (err == IntError::Range) throw std::out_of_range("integer out of range: \"" + std::string(str) + "\"");
  if (err == IntError::Format) throw std::invalid_argument("not an integer: \"" + std::string(str) + "\"");
  return v;
}

engine::Vector3 GameTool::StrToVector3(std::string_view str) {
  if (str.empty() || str == "0") return {};
  std::string text(str);
  // Quotation marks are removed only when the text opens with one, and then all of them go:
  // "\"1,_2\"" is read as (1, -2, 0).
  if (text.front() == '"') {
    std::erase(text, '"');
    text = std::string(Trim(text));
  }
  // The parts are views into `text`, which must stay unchanged until they are parsed.
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  // Runs at least once, so parts[0] exists even for empty text. A trailing comma yields an empty
  // part, which reads as 0.
  for (;;) {
    const size_t comma = rest.find(',');
    parts.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  engine::Vector3 v;
  v.x = StrToFloat(parts[0]);
  if (parts.size() > 1) v.y = StrToFloat(parts[1]);
  if (parts.size() > 2) v.z = StrToFloat(parts[2]);
  return v;
}

bool GameTool::IsNum(std::string_view value) {
  value = Trim(value);
  // Blank text is no number here, although StrToFloat reads it as 0.
  return !value.empty() && ParseFloat(value).has_value();
}

std::string GameTool::NumToStr(int64_t num, bool isQian) {
  // The units are tried from the largest down, so the first that fits wins. Negative numbers pass
  // none of the tests and come out as plain digits.
  const float q = static_cast<float>(num);
  if (q / 1e8f >= 1) return MiscUtils::FloatText(q / 1e8f) + "亿";
  if (q / 1e4f >= 1) return MiscUtils::FloatText(q / 1e4f) + "万";
  if (q / 1e3f >= 1 && isQian) return MiscUtils::FloatText(q / 1e3f) + "千";
  return std::to_string(num);
}

std::string GameTool::KeepGoldNum(int64_t num) {
  // The digits are cut by position, so a minus sign would count as a digit and shift the unit by
  // one place; the magnitude is formatted and the sign put back in front.
  if (num < 0) {
    // Negated as unsigned because INT64_MIN has no positive int64_t counterpart. It alone exceeds
    // the limit below and is written out in full.
    const uint64_t magnitude = 0 - static_cast<uint64_t>(num);
    if (magnitude > static_cast<uint64_t>(INT64_MAX)) return "-" + std::to_string(magnitude);
    return "-" + KeepGoldNum(static_cast<int64_t>(magnitude));
  }
  std::string s = std::to_string(num);
  const size_t n = s.size();
  // Dropping seven digits leaves the count of 10^8 plus one decimal: 123456789 gives "12", then
  // "1.2亿". Below, dropping three does the same for 10^4: 99999999 gives "99999", then "9999.9万".
  // Cutting never rounds up.
  if (n > 8) return KeepGoldFinish(s.substr(0, n - 7), "亿");
  if (n < 5) return s;
  return KeepGoldFinish(s.substr(0, n - 3), "万");
}

std::string GameTool::ColorToHex(engine::Color color) {
  auto byte = [](float c) {
    // nearbyint rounds halves to even in the default rounding mode.
    const float v = std::nearbyint(c * 255.f);
    // Clamped before the cast, since converting an out-of-range float to unsigned is undefined.
    return static_cast<unsigned>(!(v >= 0) ? 0 : (v > 255 ? 255 : v));  // NaN reads as 0
  };
  // Eight digits and the terminating zero.
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
  return buf;
}

std::optional<engine::Color> GameTool::HexToColor(std::string_view hex) {
  if (hex.size() != 8) return std::nullopt;
  float ch[4];
  for (int i = 0; i < 4; ++i) {
    unsigned v = 0;
    const char* b = hex.data() + 2 * i;
    auto [end, ec] = std::from_chars(b, b + 2, v, 16);
    // Both characters must be digits of the pair: "1G" stops after one and is refused. Upper and
    // lower case are both read; "80" gives 128 / 255, about 0.502.
    if (ec != std::errc() || end != b + 2) return std::nullopt;
    ch[i] = static_cast<float>(v) / 255.f;
  }
  return engine::Color{ch[0], ch[1], ch[2], ch[3]};
}

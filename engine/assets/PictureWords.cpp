/*
 * Turns the JSON table of words drawn over pictures into shared, read-only entries keyed by
 * picture path, and picks an entry's text for a language. ParsePictureWords fills a fresh entry
 * for each key and passes its colours through ParseHexColor. An entry joins the result only once
 * its checks have passed; a rejected one adds a note to the problems text and the walk goes on.
 */
#include "engine/assets/PictureWords.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace engine {

// Falls back to ch for the empty name and for one it does not know. The reference is good for as
// long as this entry lives.
const std::string& PictureWords::For(std::string_view languageVariant) const {
  if (languageVariant == "en") return en;
  if (languageVariant == "jp") return jp;
  return ch;
}

std::optional<Color> ParseHexColor(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  text.remove_prefix(1);
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Alpha starts at 1, so the forms without alpha digits come out opaque.
  float ch[4] = {0, 0, 0, 1};
  const bool shortForm = text.size() == 3 || text.size() == 4;
  if (!shortForm && text.size() != 6 && text.size() != 8) return std::nullopt;
  const size_t n = shortForm ? text.size() : text.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    // The short form uses its one digit for both halves: "#f80" reads as ff, 88, 00, which gives
    // 1, 136/255 and 0.
    const int hi = digit(text[shortForm ? i : 2 * i]), lo = digit(text[shortForm ? i : 2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

PictureWordsTable ParsePictureWords(std::string_view json, std::string* problems) {
  PictureWordsTable out;
  // With exceptions off, a syntax error gives a discarded value, which is not an object either, so
  // one check covers both.
  Json root = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) {
    if (problems) *problems += "not a JSON object; ";
    return out;
  }
  for (const auto& item : root.items()) {
    // Plain references, not a structured binding: the lambda below captures the key, and
    // clang's C++20 support (which the lint runs on) does not yet allow capturing a binding.
    const std::string& path = item.key();
    const Json& e = item.value();
    auto bad = [&](const char* what) {
      if (problems) *problems += path + ": " + what + "; ";
    };
    if (!e.is_object()) {
      bad("not an object");
      continue;
    }
    auto words = std::make_shared<PictureWords>();
    const Json* text = e.contains("text") ? &e["text"] : nullptr;
    if (!text || !text->is_object()) {
      bad("no text");
      continue;
    }
    // The checks below only clear this flag, so an entry with several faults is reported once.
    bool ok = true;
    for (auto [lang, dst] : {std::pair{"ch", &words->ch}, std::pair{"en", &words->en}, std::pair{"jp", &words->jp}}) {
      auto it = text->find(lang);
      if (it == text->end() || !it->is_string()) ok = false;
      else *dst = it->get<std::string>();
    }
    auto box = e.find("box");
    if (box == e.end() || !box->is_array() || box->size() != 4) ok = false;
    else {
      float v[4];
      for (int i = 0; i < 4; ++i) {
        const Json& n = (*box)[static_cast<size_t>(i)];
        // NAN makes a non-number fail the finite check.
        v[i] = n.is_number() ? n.get<float>() : NAN;
        if (!std::isfinite(v[i]) || v[i] < 0 || v[i] > 1) ok = false;
      }
      words->box = {v[0], v[1], v[2], v[3]};
    }
    auto colour = e.find("color");
    auto parsed = colour != e.end() && colour->is_string() ? ParseHexColor(colour->get<std::string>()) : std::nullopt;
    if (!parsed) ok = false;
    else words->color = *parsed;
    auto size = e.find("size");
    if (size == e.end() || !size->is_number() || !(size->get<float>() >= 1 && size->get<float>() <= 512)) ok = false;
    else words->size = size->get<float>();
    // A 'bold' that is not a boolean counts as false and does not reject the entry, unlike a bad
    // outline.
    if (auto b = e.find("bold"); b != e.end()) words->bold = b->is_boolean() && b->get<bool>();
    if (auto o = e.find("outline"); o != e.end()) {
      words->outline = o->is_string() ? ParseHexColor(o->get<std::string>()) : std::nullopt;
      if (!words->outline) ok = false;
    }
    if (!ok) {
      bad("malformed entry");
      continue;
    }
    out.emplace(path, std::move(words));
  }
  return out;
}

}  // namespace engine

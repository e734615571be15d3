/*
 * Converts an index of label rectangles to JSON text and back, with writer and reader sharing one
 * layout by hand: path to text, size [w, h] and ink [x, y, w, h].
 */
#include "tools/artgen/LabelIndex.h"

#include <nlohmann/json.hpp>

namespace rrtools::art {

std::filesystem::path LabelIndexPath(const std::filesystem::path& outRoot, const std::filesystem::path& manifest) {
  return outRoot / "Labels" / (manifest.stem().string() + ".json");
}

std::string LabelIndexJson(const LabelIndex& index) {
  // One picture a line: the file is read by people comparing a picture with its entry.
  std::string out = "{";
  // The separator gains its comma only after the first entry, so no trailing comma appears and an
  // empty index gives "{\n}\n".
  const char* sep = "\n";
  for (const auto& [path, l] : index) {
    const nlohmann::ordered_json v = {
        {"text", l.text}, {"size", {l.width, l.height}}, {"ink", {l.ink.x, l.ink.y, l.ink.w, l.ink.h}}};
    out += sep + nlohmann::json(path).dump() + ": " + v.dump();
    sep = ",\n";
  }
  return out + "\n}\n";
}

std::optional<LabelIndex> ParseLabelIndex(std::string_view json) {
  // With exceptions off, malformed text gives a discarded value, which is not an object.
  const auto j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  LabelIndex out;
  // One missing or mistyped field throws here and rejects the whole index.
  try {
    for (const auto& [path, v] : j.items()) {
      LabelInk l;
      l.text = v.at("text").get<std::string>();
      l.width = v.at("size").at(0).get<int>();
      l.height = v.at("size").at(1).get<int>();
      const auto& r = v.at("ink");
      l.ink = {r.at(0).get<int>(), r.at(1).get<int>(), r.at(2).get<int>(), r.at(3).get<int>()};
      out.emplace(path, std::move(l));
    }
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return out;
}

}  // namespace rrtools::art

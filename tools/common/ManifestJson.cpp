/*
 * Parses a manifest's text and checks its outer shape, so callers get either a JSON object with
 * known top-level keys or a ManifestError.
 */
#include "tools/common/ManifestJson.h"

#include "tools/common/ManifestError.h"

namespace rrtools {

nlohmann::json ParseManifestRoot(std::string_view text, std::initializer_list<const char*> allowed) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    throw ManifestError(std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) throw ManifestError("the manifest must be a JSON object");
  std::string list;
  // Joins the allowed keys for the error message, so a mistyped key is answered with the valid
  // choices.
  for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
  for (auto& [k, v] : root.items()) {
    if (IsComment(k)) continue;
    bool known = false;
    for (const char* a : allowed) known = known || k == a;
    if (!known) throw ManifestError("unknown top-level key \"" + k + "\" (" + list + ")");
  }
  return root;
}

}  // namespace rrtools

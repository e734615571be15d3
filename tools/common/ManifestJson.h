#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace rrtools {

// Keys starting with '_' are the authors' comments in every manifest and are skipped.
inline bool IsComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

// Parses a manifest file's text as a JSON object whose top-level keys (comments aside) are among
// `allowed`; anything else is a ManifestError naming the key and the allowed ones.
nlohmann::json ParseManifestRoot(std::string_view text, std::initializer_list<const char*> allowed);

}  // namespace rrtools

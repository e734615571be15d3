#pragma once
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rrtools::art {

// A sheet's words.json: the words the game draws over its pictures, in the player's language.
//   { "Sprites/Lv_3/note.png": { "text": {"ch": "…", "en": "…", "jp": "…"}, "box": [x, y, w, h],
//     "color": "#603a10", "size": 24, "bold": true, "outline": "#ffffff", "why": "…" } }
// `box` is in fractions of the picture, `size` the largest font size in design pixels, `bold` and
// `outline` optional, `why` (the reason the picture needs words) required, and, in a level's sheet,
// meant to be filled in. Every key must be a picture of the sheet (`pictures`).
struct SheetWords {
  nlohmann::json table;   // the entries as the game reads them: `why` and comments dropped
  int withoutReason = 0;  // entries whose `why` is empty
};
// Throws ManifestError naming the entry and the field.
SheetWords ParseSheetWords(std::string_view text, const std::set<std::string>& pictures);

}  // namespace rrtools::art

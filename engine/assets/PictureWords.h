#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

// Words the game draws over a picture in the player's language (a note, a sign, a counter): the
// pictures themselves hold none, so that one picture serves every language. The build joins the
// art sheets' words into Config/PictureWords.json, keyed by the picture's file below the asset
// root ("Sprites/Lv_3/note.png").
struct PictureWords {
  std::string ch, en, jp;
  Rect box{0, 0, 1, 1};  // in fractions of the picture, x and y from its top-left corner
  Color color = Color::black();
  float size = 24;  // the largest font size, in canvas units; smaller where the words need it
  bool bold = false;
  std::optional<Color> outline;
  // The words in a language as the asset database names it ("" is Chinese, "en", "jp").
  const std::string& For(std::string_view languageVariant) const;
};

using PictureWordsTable = std::unordered_map<std::string, std::shared_ptr<const PictureWords>>;

// Reads the joined table. A malformed entry is left out and named in `problems` (the build checks
// the sheets, so this only guards against a damaged file).
PictureWordsTable ParsePictureWords(std::string_view json, std::string* problems);

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa".
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace engine

#pragma once
#include <string>

#include "tools/artgen/Raster.h"

typedef struct _TTF_Font TTF_Font;

namespace rrtools::art {

struct FontFile {
  std::string path;
  int index = 0;  // face inside a collection (.ttc)
};

// Which fonts to use. Empty paths are looked up through fontconfig.
struct FontSetup {
  FontFile text;   // covers Chinese, Japanese, Korean and Latin
  FontFile bold;   // may stay empty: then the text font is emboldened
  FontFile emoji;  // a colour emoji font
};

// Looks the missing fonts up with fc-match. Returns false (with the reason) when no CJK text font
// can be found; a missing emoji font only prints a warning, since labels still read without it.
bool ResolveFonts(FontSetup& fonts, std::string* why);

// Renders UTF-8 text with SDL_ttf. SDL_ttf has no font fallback, so each line is cut into runs of
// characters that one font provides (text or emoji), each run rendered with its font and the runs
// laid side by side.
class Typesetter {
public:
  explicit Typesetter(FontSetup fonts);
  ~Typesetter();
  Typesetter(const Typesetter&) = delete;
  Typesetter& operator=(const Typesetter&) = delete;

  bool Ready(std::string* why);

  // Lines of `text` stacked and centred; `pixelSize` is the text font's size. Lines that hold
  // only emoji come out at the emoji font's native glyph size (callers scale them to fit).
  Image Render(const std::string& text, int pixelSize, Rgba colour, bool bold);

private:
  TTF_Font* TextFont(int size, bool bold);
  TTF_Font* EmojiFont();
  Image RenderLine(const std::string& line, int pixelSize, Rgba colour, bool bold);

  FontSetup fonts_;
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
    bool failed = false;
  };
  Face regular_, bold_;
  TTF_Font* emoji_ = nullptr;
  bool emojiTried_ = false;
  bool initialised_ = false;
};

}  // namespace rrtools::art

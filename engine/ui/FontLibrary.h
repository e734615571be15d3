#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

// Which face of the CJK collection shapes Han characters (the same code point is drawn
// differently in Chinese, Japanese and Korean). Latin is the same in every face.
enum class FontLanguage { SimplifiedChinese = 2, Japanese = 0, Korean = 1 };

struct FontConfig {
  // A font covering Chinese, Japanese, Korean and Latin (a .ttc collection gets the face for the
  // language; a single-face file is used for every language). Empty: found through fontconfig
  // ("Noto Sans CJK SC"), then the Debian location of fonts-noto-cjk.
  std::string textFontPath;
  // A colour emoji font (drawn at its bitmap size 109 and scaled). Empty: found through
  // fontconfig ("Noto Color Emoji"), then the Debian location. Missing is a warning: emoji then
  // come out as the text font draws them.
  std::string emojiFontPath;
};

// One laid-out line: runs of UTF-8 text, each drawn with one font.
struct TextRun {
  bool emoji = false;
  std::string utf8;
  int width = 0;  // pixels at the layout size (emoji already scaled)
};
struct TextLine {
  std::vector<TextRun> runs;
  int width = 0;
};
struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0;         // widest line, pixels
  int height = 0;        // pixels: the first line's height plus line advances
  int lineHeight = 0;    // height of one line
  int lineAdvance = 0;   // distance between line tops (line skip × line spacing)
  int droppedLines = 0;  // lines that did not fit the height asked for and are not drawn
};

// The fonts of one runtime (a service: Runtime::Current().Get<FontLibrary>()). SDL_ttf has no
// font fallback, so text is cut into runs by glyph coverage: emoji (and characters only the
// emoji font has) go to the colour emoji font, everything else to the CJK text font.
class FontLibrary {
public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  static FontLibrary& Get();

  // Finds and opens the fonts. A missing text font is one clear error in the log, after which
  // every text draws nothing; later calls do not repeat it. Called by the app at start-up, or
  // by the first text that is laid out. Returns whether text can be drawn.
  bool Init(const FontConfig& config = {});
  bool initialized() const { return m_initialized; }
  bool ok() const { return m_textFont != nullptr; }
  bool hasEmoji() const { return m_emojiFont != nullptr; }
  const std::string& textFontPath() const { return m_textPath; }
  const std::string& emojiFontPath() const { return m_emojiPath; }

  void SetLanguage(FontLanguage lang);
  FontLanguage language() const { return m_language; }
  // Changes whenever something that changes glyphs changes (language, Init); texts compare it
  // to know when their cached pictures are stale.
  uint32_t generation() const { return m_generation; }

  // Lays `utf8` out at `pixelSize`, wrapping at `wrapWidth` pixels (0 or less: no wrapping) and
  // keeping at most `maxHeight` pixels of lines (0 or less: all). Reuses `out`'s storage.
  // `bold` emboldens the text font (emoji stay as they are).
  void Layout(std::string_view utf8, int pixelSize, float wrapWidth, float lineSpacing, float maxHeight,
              TextLayout& out, bool bold = false);
  // Draws a layout into a new RGBA32 surface (text in `color`, emoji in their own colours), each
  // line placed by `hAlign` (0 left, 0.5 centre, 1 right). nullptr for an empty layout. `bold`
  // as the layout was made.
  SDL_Surface* Render(const TextLayout& layout, int pixelSize, Color color, float hAlign, bool bold = false);

private:
  TTF_Font* TextFontFor(int pixelSize);
  int MeasureRun(bool emoji, std::string_view utf8, int pixelSize);
  int EmojiHeight(int pixelSize);
  bool UseEmoji(uint32_t cp, uint32_t next) const;
  bool OpenTextFace();

  bool m_initialized = false;
  bool m_ttfInit = false;
  std::string m_textPath, m_emojiPath;
  // The font files mapped into memory: glyphs a new text needs are then read without a seek and
  // a read call each (a level's labels cost a millisecond of file calls on the frame that opens
  // it). Null where the file could not be mapped; the faces then read the file. Outlives them.
  std::shared_ptr<const void> m_textFile, m_emojiFile;
  size_t m_textFileSize = 0, m_emojiFileSize = 0;
  TTF_Font* OpenFace(const std::string& path, const std::shared_ptr<const void>& mapped, size_t size, int pointSize,
                     int index);
  bool m_collection = false;
  FontLanguage m_language = FontLanguage::SimplifiedChinese;
  TTF_Font* m_textFont = nullptr;  // face for m_language; resized per request
  int m_textFontSize = 0;
  // The bold face for m_language, where the family's bold file was found; else nullptr and bold
  // text is the regular face emboldened.
  std::string m_boldPath;
  std::shared_ptr<const void> m_boldFile;
  size_t m_boldFileSize = 0;
  TTF_Font* m_boldFont = nullptr;
  int m_boldFontSize = 0;
  TTF_Font* m_emojiFont = nullptr;
  int m_emojiLineHeight = 0;
  uint32_t m_generation = 1;
  std::string m_scratch;  // null-terminated copy of a run for SDL_ttf
  bool m_bold = false;    // of the Layout or Render under way
};

}  // namespace engine

/*
 * Finds fonts through fontconfig and turns UTF-8 text into images with SDL_ttf. A filled FontSetup
 * goes into a Typesetter, and Ready must succeed before Render, because Ready is what starts
 * SDL_ttf. Render cuts the text at newlines; RenderLine decodes each line, groups its code points
 * by font, encodes the groups again and composites the rendered pieces. Open fonts stay in the
 * object and are resized from call to call, so a font pointer has the size of the latest request
 * for its style.
 */
#include "tools/artgen/Typesetter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/common/Process.h"

namespace rrtools::art {

namespace {

// Noto Color Emoji only has bitmaps at this size; SDL_ttf refuses other sizes for it.
constexpr int kEmojiSize = 109;

// Asks for four lines (file, index, family, style) and accepts the answer only if family and style
// together contain `mustContain`. `out` is left untouched on every failure, so an empty path still
// means "not found" to the caller.
bool FcMatch(const std::string& pattern, const std::string& mustContain, FontFile& out) {
  auto r = RunProcess({"fc-match", "-f", "%{file}\n%{index}\n%{family}\n%{style}", pattern}, true);
  if (!r.started || r.exitCode != 0) return false;
  std::vector<std::string> lines;
  size_t start = 0;
  // The `<=` lets the piece after the last newline count even when it is empty, so an empty style
  // still gives the fourth line.
  while (start <= r.output.size()) {
    size_t end = r.output.find('\n', start);
    if (end == std::string::npos) end = r.output.size();
    lines.push_back(r.output.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 4 || lines[0].empty()) return false;
  // fc-match always answers with something; a fallback face would render CJK as boxes.
  if ((lines[2] + " " + lines[3]).find(mustContain) == std::string::npos) return false;
  out.path = lines[0];
  out.index = std::atoi(lines[1].c_str());
  return true;
}

// Malformed input never fails: a bad byte becomes U+FFFD and decoding goes on at the next byte.
// For example, C3 A9 has a two-byte lead, leaves 3 after masking, and gives (3 << 6) | 0x29 =
// 0xE9.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length; 0 marks a stray continuation byte or an
    // impossible lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a broken sequence only the lead byte is skipped, so E4 41 42 yields U+FFFD, A, B and
    // the two letters survive.
    i += ok ? static_cast<size_t>(len) : 1;
  }
  return out;
}

// The inverse of DecodeUtf8. U+1F600 takes the last branch and becomes F0 9F 98 80.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Code points that modify the emoji before them and must stay in its run: joiners, variation
// selectors, skin tones, keycap, tag characters.
bool Attaches(char32_t cp) {
  return cp == 0x200D || cp == 0xFE0F || cp == 0xFE0E || cp == 0x20E3 ||
         (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F);
}

// The caller keeps ownership of `surface`; only the converted copy is freed here. A null surface
// or a failed conversion gives an empty image, which RenderLine skips.
Image FromSurface(SDL_Surface* surface) {
  Image img;
  if (!surface) return img;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return img;
  SDL_LockSurface(argb);
  // The pitch is in bytes, so it is divided by 4 to count 32-bit pixels. The shifts are those of
  // red, green, blue and alpha in ARGB8888.
  img = FromPixels32(static_cast<const std::uint32_t*>(argb->pixels), argb->w, argb->h,
                     argb->pitch / 4, 16, 8, 0, 24);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return img;
}

}  // namespace

bool ResolveFonts(FontSetup& fonts, std::string* why) {
  if (fonts.text.path.empty() && !FcMatch("Noto Sans CJK SC", "Noto Sans CJK", fonts.text)) {
    if (why) {
      *why = "no CJK font found through fontconfig (install fonts-noto-cjk, or pass --font PATH)";
    }
    return false;
  }
  // The result is ignored on purpose: with the bold path still empty, TextFont emboldens the text
  // font instead.
  if (fonts.bold.path.empty()) FcMatch("Noto Sans CJK SC:bold", "Bold", fonts.bold);
  if (fonts.emoji.path.empty() && !FcMatch("Noto Color Emoji", "Emoji", fonts.emoji)) {
    std::fprintf(stderr,
                 "artgen: warning: no colour emoji font found (install fonts-noto-color-emoji); "
                 "emoji icons will not render\n");
  }
  return true;
}

Typesetter::Typesetter(FontSetup fonts) : fonts_(std::move(fonts)) {}

// Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last, and only if Ready
// got TTF_Init through.
Typesetter::~Typesetter() {
  if (regular_.font) TTF_CloseFont(regular_.font);
  if (bold_.font) TTF_CloseFont(bold_.font);
  if (emoji_) TTF_CloseFont(emoji_);
  if (initialised_) TTF_Quit();
}

bool Typesetter::Ready(std::string* why) {
  if (!initialised_) {
    if (TTF_Init() != 0) {
      if (why) *why = std::string("TTF_Init: ") + TTF_GetError();
      return false;
    }
    initialised_ = true;
  }
  // Opening the regular face here reports a bad font path before any drawing starts. The size is
  // no commitment, since TextFont resizes the same face later.
  if (!TextFont(32, false)) {
    if (why) *why = "cannot open font " + fonts_.text.path + ": " + TTF_GetError();
    return false;
  }
  return true;
}

TTF_Font* Typesetter::TextFont(int size, bool bold) {
  // Opening a face of a large collection costs milliseconds; labels come in many sizes, so each
  // style keeps one open font and changes its size.
  Face& face = bold ? bold_ : regular_;
  // A failed open is remembered, so a bad file is tried once per style and later calls return null
  // at once.
  if (!face.font && !face.failed) {
    const FontFile& file = bold && !fonts_.bold.path.empty() ? fonts_.bold : fonts_.text;
    face.font = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
    face.failed = face.font == nullptr;
    face.size = size;
    if (face.font && bold && fonts_.bold.path.empty()) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
  }
  if (face.font && face.size != size) {
    // `face.size` changes only after a successful resize, so it keeps matching the last size that
    // was set.
    if (TTF_SetFontSize(face.font, size) != 0) return nullptr;
    face.size = size;
  }
  return face.font;
}

TTF_Font* Typesetter::EmojiFont() {
  // The flag is set before the attempt, so a missing or broken emoji font is tried once and warned
  // about once.
  if (!emojiTried_) {
    emojiTried_ = true;
    if (!fonts_.emoji.path.empty()) {
      emoji_ = TTF_OpenFontIndex(fonts_.emoji.path.c_str(), kEmojiSize, fonts_.emoji.index);
      if (!emoji_) {
        std::fprintf(stderr, "artgen: warning: cannot open emoji font %s: %s\n",
                     fonts_.emoji.path.c_str(), TTF_GetError());
      }
    }
  }
  return emoji_;
}

Image Typesetter::RenderLine(const std::string& line, int pixelSize, Rgba colour, bool bold) {
  TTF_Font* text = TextFont(pixelSize, bold);
  if (!text) return {};
  TTF_Font* emoji = EmojiFont();

  struct Run {
    bool emoji;
    std::string utf8;
  };
  std::vector<Run> runs;
  auto cps = DecodeUtf8(line);
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t cp = cps[i];
    bool useEmoji;
    // A modifier joins the run before it without asking either font, since splitting it off would
    // break the emoji sequence. At the start of a line there is no run to join, so it is looked up
    // like any other character.
    if (Attaches(cp) && !runs.empty()) {
      useEmoji = runs.back().emoji;
    } else {
      bool textHas = TTF_GlyphIsProvided32(text, cp);
      bool emojiHas = emoji && TTF_GlyphIsProvided32(emoji, cp);
      // The CJK font draws some symbols (☀, ♥) in black and white; emoji ranges and anything
      // asking for emoji presentation go to the colour font first.
      bool wantsEmoji = cp >= 0x1F000 || (i + 1 < cps.size() && cps[i + 1] == 0xFE0F);
      // A character that neither font provides goes to the text font. A heart that both provide
      // uses the text font on its own, but the emoji font when U+FE0F follows.
      useEmoji = emojiHas && (wantsEmoji || !textHas);
    }
    if (runs.empty() || runs.back().emoji != useEmoji) runs.push_back({useEmoji, {}});
    AppendUtf8(runs.back().utf8, cp);
  }

  const int lineHeight = TTF_FontHeight(text);
  bool onlyEmoji = std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.emoji; });
  // The alpha stays at 255 here because `colour.a` is applied to the finished line below, which
  // fades emoji along with the text.
  SDL_Color fg{static_cast<Uint8>(std::lround(colour.r * 255)),
               static_cast<Uint8>(std::lround(colour.g * 255)),
               static_cast<Uint8>(std::lround(colour.b * 255)), 255};

  std::vector<Image> parts;
  int width = 0, height = onlyEmoji ? 0 : lineHeight;
  for (const auto& run : runs) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(run.emoji ? emoji : text, run.utf8.c_str(), fg);
    Image img = FromSurface(s);
    SDL_FreeSurface(s);
    if (img.Empty()) continue;
    if (run.emoji && !onlyEmoji) {
      // Emoji glyphs come out at their bitmap size whatever was asked; bring them to the line.
      int h = lineHeight;
      int w = std::max(1, img.width * h / img.height);
      img = Resample(img, w, h);
    }
    width += img.width;
    height = std::max(height, img.height);
    parts.push_back(std::move(img));
  }
  // At least one pixel each way, so RenderSprite can divide by the width and height of the result.
  Image out(std::max(width, 1), std::max(height, 1));
  int x = 0;
  for (const auto& p : parts) {
    Composite(out, p, x, (out.height - p.height) / 2);
    x += p.width;
  }
  if (colour.a < 1) {
    for (auto& v : out.px) v *= colour.a;
  }
  return out;
}

Image Typesetter::Render(const std::string& text, int pixelSize, Rgba colour, bool bold) {
  std::vector<Image> lines;
  size_t start = 0;
  // With `<=`, "A\n" gives two lines, the second one empty. This agrees with LineCount in the
  // sprite renderer, which counts newlines plus one.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // A space makes an empty line take up the font's line height instead of vanishing from the
    // stack.
    if (line.empty()) line = " ";
    lines.push_back(RenderLine(line, pixelSize, colour, bold));
    start = end + 1;
  }
  int width = 0, height = 0;
  for (const auto& l : lines) width = std::max(width, l.width), height += l.height;
  Image out(std::max(width, 1), std::max(height, 1));
  int y = 0;
  for (const auto& l : lines) {
    Composite(out, l, (width - l.width) / 2, y);
    y += l.height;
  }
  return out;
}

}  // namespace rrtools::art

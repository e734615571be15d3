#include "engine/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <sys/stat.h>
#if __has_include(<sys/mman.h>) && !defined(__EMSCRIPTEN__)  // the browser's files are in memory already
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#define RR_MAP_FONTS 1
#endif

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr int kEmojiBitmapSize = 109;  // the only size the colour emoji font has bitmaps for
constexpr const char* kDebianTextFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kDebianEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The whole file, read-only, as memory that is given back when the last holder lets go.
std::shared_ptr<const void> MapFile(const std::string& path, size_t& size) {
  size = 0;
#if RR_MAP_FONTS
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* p = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) return nullptr;
  size = static_cast<size_t>(st.st_size);
  const size_t length = size;
  return std::shared_ptr<const void>(p, [length](const void* q) { ::munmap(const_cast<void*>(q), length); });
#else
  (void)path;
  return nullptr;
#endif
}

bool FileExists(const std::string& p) {
  struct stat st {};
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Asks fontconfig for the file of a family. The command is fixed text (no caller input reaches
// the shell). fontconfig always answers with something, so callers check what they got.
std::string FcMatch(const char* family) {
  std::string cmd = std::string("fc-match -f '%{file}' '") + family + "' 2>/dev/null";
  std::string out;
  if (FILE* f = ::popen(cmd.c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    ::pclose(f);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Discovery runs once per process: every test builds a fresh runtime, and spawning fc-match for
// each would dominate their run time.
struct Discovered {
  std::once_flag once;
  std::string text, bold, emoji;
};
Discovered& Discovery() {
  static Discovered d;
  std::call_once(d.once, [] {
    std::string t = FcMatch("Noto Sans CJK SC");
    if (!FileExists(t) || t.find("CJK") == std::string::npos) t = FileExists(kDebianTextFont) ? kDebianTextFont : t;
    d.text = t;
    // The bold face of the same family, if it is installed: words over pictures are often bold.
    std::string b = FcMatch("Noto Sans CJK SC:bold");
    d.bold = FileExists(b) && b.find("CJK") != std::string::npos && b.find("Bold") != std::string::npos ? b : "";
    std::string e = FcMatch("Noto Color Emoji");
    if (!FileExists(e) || e.find("Emoji") == std::string::npos)
      e = FileExists(kDebianEmojiFont) ? kDebianEmojiFont : "";
    d.emoji = e;
  });
  return d;
}

// --- UTF-8 and character classes ---------------------------------------------------------------

struct Cp {
  uint32_t cp;
  uint32_t start, len;  // bytes
};

void Decode(std::string_view s, std::vector<Cp>& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0 && cont(1)) {
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F);
      len = 3;
    } else if ((c & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
      cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3F);
      len = 4;
    }
    out.push_back({cp, static_cast<uint32_t>(i), static_cast<uint32_t>(len)});
    i += len;
  }
}

// Code points that belong to the cluster before them (joiners, variation selectors, skin tones,
// keycap, tag characters of flag sequences).
bool IsJoining(uint32_t cp) {
  return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
         (cp >= 0xE0020 && cp <= 0xE007F);
}

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }

// Characters that may be broken around on either side (ideographs, kana, hangul, full-width).
bool IsWide(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Punctuation that must not start a line / end a line (the usual line-breaking courtesy).
bool NoBreakBefore(uint32_t cp) {
  static constexpr char32_t kList[] =
      U",.!?;:)]}%\u2019\u201d»›，。！？、；：）」』】〉》〕〗〙｝］．，｡､％…‥・ー～〜ゝゞヽヾ々"
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
  for (char32_t c : kList)
    if (c && c == cp) return true;
  return IsSpace(cp);
}
// Full-width marks that end a clause or sentence: the natural places to break CJK text.
bool IsClauseMark(uint32_t cp) {
  static constexpr char32_t kList[] = U"。，、！？；：…」』）";
  for (char32_t c : kList)
    if (c && c == cp) return true;
  return false;
}
bool NoBreakAfter(uint32_t cp) {
  static constexpr char32_t kList[] = U"([{\u2018\u201c«‹（「『【〈《〔〖〘｛［";
  for (char32_t c : kList)
    if (c && c == cp) return true;
  return false;
}

}  // namespace

// --- FontLibrary -----------------------------------------------------------------------------

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
  if (m_textFont) TTF_CloseFont(m_textFont);
  if (m_boldFont) TTF_CloseFont(m_boldFont);
  if (m_emojiFont) TTF_CloseFont(m_emojiFont);
  if (m_ttfInit) TTF_Quit();
}

FontLibrary& FontLibrary::Get() { return Runtime::Current().Get<FontLibrary>(); }

TTF_Font* FontLibrary::OpenFace(const std::string& path, const std::shared_ptr<const void>& mapped, size_t size,
                                int pointSize, int index) {
  if (mapped && size <= static_cast<size_t>(INT32_MAX))
    if (SDL_RWops* rw = SDL_RWFromConstMem(mapped.get(), static_cast<int>(size)))
      return TTF_OpenFontIndexRW(rw, /*freesrc=*/1, pointSize, index);  // closes rw, also on failure
  return TTF_OpenFontIndex(path.c_str(), pointSize, index);
}

bool FontLibrary::OpenTextFace() {
  if (m_textFont) TTF_CloseFont(m_textFont);
  m_textFont = nullptr;
  m_textFontSize = 16;
  const int index = m_collection ? static_cast<int>(m_language) : 0;
  m_textFont = OpenFace(m_textPath, m_textFile, m_textFileSize, m_textFontSize, index);
  if (!m_textFont && index != 0) m_textFont = OpenFace(m_textPath, m_textFile, m_textFileSize, m_textFontSize, 0);
  if (m_textFont) TTF_SetFontHinting(m_textFont, TTF_HINTING_LIGHT);
  if (m_boldFont) TTF_CloseFont(m_boldFont);
  m_boldFont = nullptr;
  m_boldFontSize = 16;
  if (!m_boldPath.empty()) {
    m_boldFont = OpenFace(m_boldPath, m_boldFile, m_boldFileSize, m_boldFontSize, index);
    if (!m_boldFont && index != 0) m_boldFont = OpenFace(m_boldPath, m_boldFile, m_boldFileSize, m_boldFontSize, 0);
    if (m_boldFont) TTF_SetFontHinting(m_boldFont, TTF_HINTING_LIGHT);
  }
  ++m_generation;
  return m_textFont != nullptr;
}

bool FontLibrary::Init(const FontConfig& config) {
  if (m_initialized) return ok();
  m_initialized = true;
  ++m_generation;
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("text: SDL_ttf could not start (") + TTF_GetError() + "); no text will be drawn");
      return false;
    }
  } else {
    TTF_Init();  // reference-counted: balance our TTF_Quit
  }
  m_ttfInit = true;

  const bool overridden = !config.textFontPath.empty();
  m_textPath = overridden ? config.textFontPath : Discovery().text;
  if (!FileExists(m_textPath)) {
    Log::Error("text: no font for Chinese, Japanese, Korean and Latin text was found (" +
               (overridden ? "the configured font '" + m_textPath + "' does not exist"
                           : std::string("fontconfig has no 'Noto Sans CJK SC'; install fonts-noto-cjk")) +
               "); no text will be drawn");
    m_textPath.clear();
    return false;
  }
  m_textFile = MapFile(m_textPath, m_textFileSize);
  // Only beside the regular face it was found with: a configured font has no bold face here.
  if (!overridden && !Discovery().bold.empty()) {
    m_boldPath = Discovery().bold;
    m_boldFile = MapFile(m_boldPath, m_boldFileSize);
  }
  // A collection holds one face per language; a single face serves them all.
  if (TTF_Font* probe = OpenFace(m_textPath, m_textFile, m_textFileSize, 16, 1)) {
    m_collection = true;
    TTF_CloseFont(probe);
  }
  if (!OpenTextFace()) {
    Log::Error("text: the font '" + m_textPath + "' could not be opened (" + TTF_GetError() +
               "); no text will be drawn");
    return false;
  }
  if (!TTF_GlyphIsProvided32(m_textFont, 0x4E2D))
    Log::Warning("text: the font '" + m_textPath + "' has no Chinese characters; they will show as boxes");

  m_emojiPath = config.emojiFontPath.empty() ? Discovery().emoji : config.emojiFontPath;
  if (FileExists(m_emojiPath)) {
    m_emojiFile = MapFile(m_emojiPath, m_emojiFileSize);
    m_emojiFont = OpenFace(m_emojiPath, m_emojiFile, m_emojiFileSize, kEmojiBitmapSize, 0);
  }
  if (m_emojiFont) {
    m_emojiLineHeight = TTF_FontHeight(m_emojiFont);
  } else {
    Log::Warning("text: no colour emoji font ('Noto Color Emoji'); emoji are drawn by the text font");
    m_emojiPath.clear();
  }
  return true;
}

void FontLibrary::SetLanguage(FontLanguage lang) {
  if (lang == m_language) return;
  m_language = lang;
  if (m_textFont && m_collection) OpenTextFace();
  ++m_generation;
}

TTF_Font* FontLibrary::TextFontFor(int px) {
  if (!m_initialized) Init();
  if (!m_textFont) return nullptr;
  if (m_bold && m_boldFont) {
    if (px != m_boldFontSize) {
      TTF_SetFontSize(m_boldFont, px);
      m_boldFontSize = px;
    }
    return m_boldFont;
  }
  if (px != m_textFontSize) {
    TTF_SetFontSize(m_textFont, px);
    m_textFontSize = px;
  }
  // Without a bold face the regular one is emboldened.
  const int style = m_bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  if (TTF_GetFontStyle(m_textFont) != style) TTF_SetFontStyle(m_textFont, style);
  return m_textFont;
}

int FontLibrary::EmojiHeight(int px) {
  TTF_Font* f = TextFontFor(px);
  return f ? TTF_FontAscent(f) : px;
}

int FontLibrary::MeasureRun(bool emoji, std::string_view utf8, int px) {
  if (utf8.empty()) return 0;
  m_scratch.assign(utf8);
  int w = 0, h = 0;
  if (emoji && m_emojiFont) {
    TTF_SizeUTF8(m_emojiFont, m_scratch.c_str(), &w, &h);
    return m_emojiLineHeight > 0 ? static_cast<int>(std::lround(w * double(EmojiHeight(px)) / m_emojiLineHeight)) : w;
  }
  TTF_Font* f = TextFontFor(px);
  if (!f) return 0;
  TTF_SizeUTF8(f, m_scratch.c_str(), &w, &h);
  return w;
}

bool FontLibrary::UseEmoji(uint32_t cp, uint32_t next) const {
  if (!m_emojiFont || !TTF_GlyphIsProvided32(m_emojiFont, cp)) return false;
  if (next == 0xFE0F || next == 0x20E3) return true;  // emoji presentation asked for
  if (next == 0xFE0E) return false;                   // text presentation asked for
  if (cp >= 0x1F000) return true;
  return !(m_textFont && TTF_GlyphIsProvided32(m_textFont, cp));
}

void FontLibrary::Layout(std::string_view utf8, int px, float wrapWidth, float lineSpacing, float maxHeight,
                         TextLayout& out, bool bold) {
  m_bold = bold;
  out.lines.clear();
  out.width = out.height = out.lineHeight = out.lineAdvance = out.droppedLines = 0;
  TTF_Font* font = px > 0 ? TextFontFor(px) : nullptr;
  if (!font) return;
  out.lineHeight = TTF_FontHeight(font);
  out.lineAdvance = static_cast<int>(std::lround(TTF_FontLineSkip(font) * (lineSpacing > 0 ? lineSpacing : 1.f)));

  std::vector<Cp> cps;
  Decode(utf8, cps);
  const size_t n = cps.size();
  // joins[i]: code point i belongs to the cluster of i - 1 (joiners, the code point after a
  // zero-width joiner, the second regional indicator of a flag).
  std::vector<char> emoji(n, 0), joins(n, 0);
  int regionalRun = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t cp = cps[i].cp;
    const bool regional = cp >= 0x1F1E6 && cp <= 0x1F1FF;
    joins[i] = i > 0 && (IsJoining(cp) || cps[i - 1].cp == 0x200D || (regional && regionalRun % 2 == 1));
    regionalRun = regional ? regionalRun + 1 : 0;
    if (joins[i]) {
      emoji[i] = emoji[i - 1];
      continue;
    }
    emoji[i] = UseEmoji(cp, i + 1 < n ? cps[i + 1].cp : 0);
  }
  auto breakBefore = [&](size_t i) {
    const uint32_t prev = cps[i - 1].cp, cur = cps[i].cp;
    if (joins[i]) return false;
    if (IsSpace(prev) && !IsSpace(cur)) return true;
    if (NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
    return IsWide(prev) || IsWide(cur) || emoji[i - 1] || emoji[i];
  };
  // Width of cps [a, b) measured as font runs.
  auto measure = [&](size_t a, size_t b) {
    int w = 0;
    size_t r = a;
    while (r < b) {
      size_t e = r + 1;
      while (e < b && emoji[e] == emoji[r]) ++e;
      w += MeasureRun(emoji[r], utf8.substr(cps[r].start, cps[e - 1].start + cps[e - 1].len - cps[r].start), px);
      r = e;
    }
    return w;
  };
  auto emitLine = [&](size_t a, size_t b) {
    while (b > a && IsSpace(cps[b - 1].cp)) --b;  // trailing spaces take no room
    TextLine& line = out.lines.emplace_back();
    size_t r = a;
    while (r < b) {
      size_t e = r + 1;
      while (e < b && emoji[e] == emoji[r]) ++e;
      TextRun run;
      run.emoji = emoji[r];
      run.utf8.assign(utf8.substr(cps[r].start, cps[e - 1].start + cps[e - 1].len - cps[r].start));
      run.width = MeasureRun(run.emoji, run.utf8, px);
      line.width += run.width;
      line.runs.push_back(std::move(run));
      r = e;
    }
    if (line.width > out.width) out.width = line.width;
  };

  const bool wrap = wrapWidth > 0;
  size_t para = 0;
  while (para <= n) {
    size_t paraEnd = para;
    while (paraEnd < n && cps[paraEnd].cp != '\n') ++paraEnd;
    size_t end = paraEnd;
    if (end > para && cps[end - 1].cp == '\r') --end;
    if (!wrap) {
      emitLine(para, end);
    } else {
      // Greedy filling by break opportunities; a piece wider than the whole line is cut between
      // clusters, so nothing is ever lost off the right edge.
      auto nextCluster = [&](size_t i) {
        ++i;
        while (i < end && joins[i]) ++i;
        return i;
      };
      auto wrapAt = [&](float width, std::vector<std::pair<size_t, size_t>>& lines) {
        lines.clear();
        size_t lineStart = para;
        int lineWidth = 0;
        size_t clauseBreak = 0;  // a break opportunity right after a clause mark on this line
        int clauseWidth = 0;
        size_t tok = para;
        while (tok < end) {
          size_t tokEnd = tok + 1;
          while (tokEnd < end && !breakBefore(tokEnd)) ++tokEnd;
          size_t ink = tokEnd;
          while (ink > tok && IsSpace(cps[ink - 1].cp)) --ink;
          const int inkWidth = measure(tok, ink);
          if (tok > lineStart && lineWidth + inkWidth > width) {
            // Chinese and Japanese have no spaces between words: a break at the last clause mark
            // on a line at least half full keeps the words after it together.
            if (clauseBreak > lineStart && clauseWidth >= width * 0.5f) {
              lines.emplace_back(lineStart, clauseBreak);
              lineStart = clauseBreak;
              lineWidth = measure(clauseBreak, tok);
            }
            if (lineWidth + inkWidth > width) {
              lines.emplace_back(lineStart, tok);
              lineStart = tok;
              lineWidth = 0;
            }
            clauseBreak = 0;
          }
          if (tok == lineStart && inkWidth > width) {
            size_t a = tok;
            for (;;) {
              size_t b = nextCluster(a);  // a line holds at least one cluster, however narrow
              while (b < ink) {
                const size_t c = nextCluster(b);
                if (measure(a, c) > width) break;
                b = c;
              }
              if (b >= ink) break;
              lines.emplace_back(a, b);
              a = b;
            }
            lineStart = a;
            lineWidth = measure(a, tokEnd);
          } else {
            lineWidth += measure(tok, tokEnd);
          }
          if (tokEnd < end && IsClauseMark(cps[tokEnd - 1].cp)) {
            clauseBreak = tokEnd;
            clauseWidth = lineWidth;
          }
          tok = tokEnd;
        }
        lines.emplace_back(lineStart, end);
      };
      auto clusters = [&](std::pair<size_t, size_t> line) {
        int count = 0;
        for (size_t i = line.first; i < line.second; i = nextCluster(i))
          if (!IsSpace(cps[i].cp)) ++count;
        return count;
      };
      std::vector<std::pair<size_t, size_t>> lines, narrower;
      wrapAt(wrapWidth, lines);
      // One or two characters alone on the last line read badly (a stray "。" or "う。"): narrow
      // the measure step by step, keeping the number of lines, until the last line has company.
      if (lines.size() >= 2 && clusters(lines.back()) <= 2) {
        const float step = std::max(1.f, static_cast<float>(px) * 0.5f);
        for (float w = wrapWidth - step; w >= wrapWidth * 0.6f; w -= step) {
          wrapAt(w, narrower);
          if (narrower.size() != lines.size()) break;
          if (clusters(narrower.back()) > 2) {
            lines.swap(narrower);
            break;
          }
        }
      }
      for (const auto& [a, b] : lines) emitLine(a, b);
    }
    para = paraEnd + 1;
  }

  if (maxHeight > 0) {
    size_t keep = 0;
    while (keep < out.lines.size() &&
           static_cast<float>(static_cast<int>(keep) * out.lineAdvance + out.lineHeight) <= maxHeight + 0.5f)
      ++keep;
    out.droppedLines = static_cast<int>(out.lines.size() - keep);
    out.lines.resize(keep);
    out.width = 0;
    for (auto& l : out.lines) out.width = std::max(out.width, l.width);
  }
  out.height = out.lines.empty() ? 0 : static_cast<int>(out.lines.size() - 1) * out.lineAdvance + out.lineHeight;
}

SDL_Surface* FontLibrary::Render(const TextLayout& layout, int px, Color color, float hAlign, bool bold) {
  m_bold = bold;
  TTF_Font* font = TextFontFor(px);
  if (!font || layout.width <= 0 || layout.height <= 0) return nullptr;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!dst) return nullptr;
  auto byte = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.f + 0.5f); };
  const SDL_Color fg{byte(color.r), byte(color.g), byte(color.b), 255};
  // Transparent pixels carry the text colour, so blending glyph edges onto them does not pull
  // the edges towards black.
  SDL_FillRect(dst, nullptr, SDL_MapRGBA(dst->format, fg.r, fg.g, fg.b, 0));
  const int emojiH = EmojiHeight(px);
  for (size_t li = 0; li < layout.lines.size(); ++li) {
    const TextLine& line = layout.lines[li];
    const int top = static_cast<int>(li) * layout.lineAdvance;
    int x = static_cast<int>(std::lround(hAlign * (layout.width - line.width)));
    for (const TextRun& run : line.runs) {
      if (run.utf8.empty()) continue;
      SDL_Surface* s = nullptr;
      if (run.emoji && m_emojiFont) {
        SDL_Surface* raw = TTF_RenderUTF8_Blended(m_emojiFont, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (raw && run.width > 0 && emojiH > 0) {
          SDL_Surface* src = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
          s = SDL_CreateRGBSurfaceWithFormat(0, run.width, emojiH, 32, SDL_PIXELFORMAT_RGBA32);
          if (src && s) SDL_SoftStretchLinear(src, nullptr, s, nullptr);
          if (src) SDL_FreeSurface(src);
        }
        if (raw) SDL_FreeSurface(raw);
      } else {
        TextFontFor(px);
        s = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), fg);
      }
      if (s) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_Rect at{x, run.emoji ? top + (layout.lineHeight - s->h) / 2 : top, s->w, s->h};
        SDL_BlitSurface(s, nullptr, dst, &at);
        SDL_FreeSurface(s);
      }
      x += run.width;
    }
  }
  return dst;
}

}  // namespace engine

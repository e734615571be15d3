/*
 * Checks text from measuring and line breaking through to the texture that is drawn. Some tests
 * ask FontLibrary for a layout directly; others change the fields of a Text, then call
 * UpdateTexture or draw through CanvasRenderer into a recording renderer. They compare sizes,
 * pixels, vertices and the number of texture builds. The font library is one shared instance,
 * which the fixture initialises before each of its tests; the missing-font test stands outside the
 * fixture and passes its own configuration.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

class TextTest : public UiFixture {
protected:
  void SetUp() override {
    canvas = MakeCanvas();
    // Skipping in SetUp also keeps the test body from running, so the bodies can rely on loaded
    // fonts.
    if (!FontLibrary::Get().Init()) GTEST_SKIP() << "no CJK font installed";
  }
  // The default box is 400 units wide, and that width is what makes long strings wrap in the tests
  // that leave horizontalOverflow alone.
  Text* MakeText(const std::string& s, Vector2 size = {400, 100}, int fontSize = 24) {
    SceneObject* o = MakeRect(canvas, "text", {0, 0}, size);
    Text* t = o->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    return t;
  }
  SceneObject* canvas = nullptr;
};

TEST_F(TextTest, PreferredSizeGrowsWithTheStringAndWrapping) {
  Text* t = MakeText("Hi");
  // Measured straight from the current fields; no frame or draw has to come between setting the
  // text and asking.
  const float shortW = t->preferredWidth();
  t->text = "Hello, remote riddles";
  const float longW = t->preferredWidth();
  EXPECT_GT(shortW, 0);
  EXPECT_GT(longW, shortW * 3);
  t->text = "电视遥控器";
  EXPECT_NEAR(t->preferredWidth(), 5 * 24, 3);  // full-width characters are one em each

  // The five characters take about 120 of the 400 units, so this is the height of a single line.
  const float oneLine = t->preferredHeight();
  t->text = "电视遥控器电视遥控器电视遥控器电视遥控器电视遥控器";  // 25 × 24 = 600 > 400
  EXPECT_NEAR(t->preferredHeight(), 2 * oneLine, 3);
  // With Overflow the box no longer limits the line, so the same 600 units fit on one line again.
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_NEAR(t->preferredHeight(), oneLine, 1);
  // A newline breaks the line even when wrapping is off: three lines, well above 2.5 line heights.
  t->text = "a\nb\nc";
  EXPECT_GT(t->preferredHeight(), 2.5f * oneLine);
}

TEST_F(TextTest, LongWordsAreCutRatherThanLost) {
  TextLayout layout;
  FontLibrary::Get().Layout("Supercalifragilistic", 24, 60, 1, 0, layout);
  ASSERT_GT(layout.lines.size(), 2u);
  std::string joined;
  for (const auto& l : layout.lines) {
    EXPECT_LE(l.width, 60);
    for (const auto& r : l.runs) joined += r.utf8;
  }
  // The pieces join into the same word, so a cut neither drops a letter nor adds a hyphen.
  EXPECT_EQ(joined, "Supercalifragilistic");
  // Words move to the next line whole, and the space at the break takes no room.
  FontLibrary::Get().Layout("go to bed", 24, 70, 1, 0, layout);
  // An assertion rather than an expectation, because the next lines index into both lines.
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].runs[0].utf8, "go to");
  EXPECT_EQ(layout.lines[1].runs[0].utf8, "bed");
}

// Closing punctuation stays with the word before it, opening punctuation with the word after it,
// and a last line of one or two characters is avoided when a narrower measure gives it company
// without adding a line.
TEST_F(TextTest, LineBreaksKeepPunctuationWithItsWordAndLeaveNoStrayLastLine) {
  // The width is counted in ems so the cases read as characters per line: 10 means 10 × 24 = 240
  // pixels.
  struct Case {
    const char* text;
    int widthEm;  // wrap width in full-width characters of 24 px
    size_t lines;
  } cases[] = {
      {"电视遥控器电视遥控器。", 10, 2},  // greedy: "……遥控" / "器。"
      {"电视电视「遥控器」", 5, 2},
      {"电视电视电视电视电视，好！", 12, 2},
      {"かごの服の下に何かある……服を全部洗濯機に入れてみよう。", 17, 2},
      {"妈妈把遥控器藏起来了！找到它，打开电视吧！", 10, 3},
      {"Something lies under the clothes in the basket.", 10, 3},
  };
  // Marks that must not begin a line; the next string holds those that must not end one.
  const std::u32string closing = U"。，、！？」）…";
  const std::u32string opening = U"「（";
  // Turns UTF-8 into code points, since a search by bytes could match part of another character.
  // It expects well-formed input: a cut-off sequence would be read past its end.
  auto decode = [](const std::string& u8) {
    std::u32string out;
    for (size_t i = 0; i < u8.size();) {
      const unsigned char c = static_cast<unsigned char>(u8[i]);
      const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      // The mask drops the length bits of the lead byte. For "。" (E3 80 82) n is 3 and the mask
      // 0x0F, leaving 3; two rounds of six bits then give 0x3002.
      char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
      for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(u8[i + k]) & 0x3F);
      out.push_back(cp);
      i += n;
    }
    return out;
  };
  for (const Case& c : cases) {
    TextLayout layout;
    FontLibrary::Get().Layout(c.text, 24, static_cast<float>(c.widthEm * 24), 1, 0, layout);
    EXPECT_EQ(layout.lines.size(), c.lines) << c.text;
    std::string joined;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      std::string line;
      for (const auto& r : layout.lines[i].runs) line += r.utf8;
      joined += line;
      const std::u32string cps = decode(line);
      ASSERT_FALSE(cps.empty()) << c.text;
      EXPECT_LE(layout.lines[i].width, c.widthEm * 24) << c.text;
      // The first line is exempt, because its first character is where the string starts and not
      // where a break was chosen.
      if (i > 0) {
        EXPECT_EQ(closing.find(cps.front()), std::u32string::npos) << c.text << ": line " << i << " " << line;
      }
      EXPECT_EQ(opening.find(cps.back()), std::u32string::npos) << c.text << ": line " << i << " " << line;
      // Only text that was broken is held to this. Its last line needs at least three characters
      // besides spaces, so the first case can not leave just "器。" there.
      if (i + 1 == layout.lines.size() && i > 0) {
        size_t ink = 0;
        for (char32_t cp : cps) ink += cp != U' ';
        EXPECT_GT(ink, 2u) << c.text << ": last line " << line;
      }
    }
    // A starts-with test that picks out the Japanese case. Its clause mark ends the first line at
    // 13 of 17 characters, and the other 15 still fit on the second.
    if (std::string(c.text).rfind("かご", 0) == 0 && layout.lines.size() == 2) {
      std::string first;
      for (const auto& r : layout.lines[0].runs) first += r.utf8;
      EXPECT_EQ(first, "かごの服の下に何かある……") << "a well-filled line breaks at its clause mark";
    }
    // A space at a break is swallowed, so spaces are removed from both sides; the other characters
    // must survive in order.
    std::string expected = c.text;
    std::erase(expected, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, expected);
  }
}

TEST_F(TextTest, ChineseLatinAndColourEmojiRenderInOneLine) {
  if (!FontLibrary::Get().hasEmoji()) GTEST_SKIP() << "no colour emoji font installed";
  Text* t = MakeText("电视 TV 📺!", {600, 100}, 32);
  t->color = Color::black();
  const auto& tex = t->UpdateTexture();
  ASSERT_TRUE(tex);
  TextLayout layout;
  // Width 0 lays the string out without wrapping. The emoji splits it into three runs: the words
  // before it, itself, and the "!" after it.
  FontLibrary::Get().Layout(t->text, 32, 0, 1, 0, layout);
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].runs.size(), 3u);
  EXPECT_TRUE(layout.lines[0].runs[1].emoji);
  EXPECT_EQ(layout.lines[0].runs[1].utf8, "📺");

  int inked = 0, coloured = 0;
  for (int y = 0; y < tex->height(); ++y)
    for (int x = 0; x < tex->width(); ++x) {
      const Color c = tex->GetPixel(x, y);
      // Pixels less than half covered are left out, so faint edges count neither as ink nor as
      // colour.
      if (c.a < 0.5f) continue;
      ++inked;
      // The largest gap between two channels is zero for black or grey, so only a real hue passes
      // 0.2.
      if (std::fmax(std::fabs(c.r - c.g), std::fmax(std::fabs(c.g - c.b), std::fabs(c.r - c.b))) > 0.2f) ++coloured;
    }
  EXPECT_GT(inked, 200);
  EXPECT_GT(coloured, 50);  // black text alone has no colour: the emoji kept its own
}

TEST_F(TextTest, TextureIsRebuiltOnlyWhenThePictureChanges) {
  Text* t = MakeText("Level 1");
  RecordingRenderer out(1136, 640);
  CanvasRenderer::Draw(out, rt);
  CanvasRenderer::Draw(out, rt);
  EXPECT_EQ(t->textureBuildCount(), 1);
  // One call for each draw: the recorder keeps adding until Clear empties it.
  ASSERT_EQ(out.calls.size(), 2u);
  EXPECT_EQ(out.calls[0].texture, t->mainTexture());

  t->color = Color{1, 1, 1, 0.5f};  // alpha: vertices only
  CanvasRenderer::Draw(out, rt);
  EXPECT_EQ(t->textureBuildCount(), 1);
  EXPECT_NEAR(out.calls.back().vertices[0].color.a, 0.5f, 1e-6);

  struct Change {
    const char* what;
    void (*apply)(Text*);
  };
  // The changes pile up on one Text. The last one leaves the Text itself alone and alters the
  // shared library, which must still cause a rebuild.
  const Change changes[] = {
      {"string", [](Text* x) { x->text = "Level 2"; }},
      {"size", [](Text* x) { x->fontSize = 30; }},
      {"colour",
       [](Text* x) {
         // Alpha stays at the 0.5 set above, so the rebuild comes from the hue alone.
         x->color = Color{1, 0, 0, 0.5f};
       }},
      {"width", [](Text* x) { x->rectTransform()->sizeDelta.x = 300; }},
      {"alignment", [](Text* x) { x->alignment = TextAnchor::MiddleRight; }},
      {"language", [](Text*) { FontLibrary::Get().SetLanguage(FontLanguage::Japanese); }},
  };
  // One build has been made already. Each change adds exactly one, however often it is drawn, so
  // six changes end at seven.
  int expected = 1;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply(t);
    CanvasRenderer::Draw(out, rt);
    CanvasRenderer::Draw(out, rt);
    EXPECT_EQ(t->textureBuildCount(), ++expected);
  }
}

// Words laid over a picture shown at twice its size are drawn at the size they are shown, not
// stretched from the small one; shrinking keeps the canvas's size, and a tween's small steps above
// one reuse the texture.
TEST_F(TextTest, EnlargedTextIsDrawnAtTheSizeItIsShown) {
  SceneObject* holder = MakeRect(canvas, "picture", {0, 0}, {400, 100});
  SceneObject* o = MakeRect(holder, "words", {0, 0}, {400, 100});
  Text* t = o->AddComponent<Text>();
  t->text = "Level 1";
  t->fontSize = 24;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  RecordingRenderer out(1136, 640);
  struct Case {
    float scale;
    float heightRatio;  // of the texture at scale 1
  };
  CanvasRenderer::Draw(out, rt);
  ASSERT_NE(t->mainTexture(), nullptr);
  const float base = static_cast<float>(t->mainTexture()->height());
  // The order matters, as each step starts from the texture the last one left. At 2.4 the
  // tolerance could not tell 2.5 from an exact fit; the build count below shows that the texture
  // was reused.
  for (const Case& c : {Case{2.f, 2.f}, Case{0.5f, 1.f}, Case{2.2f, 2.5f}, Case{2.4f, 2.5f}, Case{1.f, 1.f}}) {
    SCOPED_TRACE(c.scale);
    holder->transform()->setLocalScale({c.scale, c.scale, 1});
    CanvasRenderer::Draw(out, rt);
    ASSERT_NE(t->mainTexture(), nullptr);
    EXPECT_NEAR(static_cast<float>(t->mainTexture()->height()) / base, c.heightRatio, 0.15f);
  }
  // 1, 2, 1 (shrunk), 2.5, 2.5 again, 1: five builds.
  EXPECT_EQ(t->textureBuildCount(), 5);
}

// Best fit shrinks words that would lose a line until they fit, never below its smallest size
// (where the last lines are left out, and say so), and leaves words that fit at their size.
TEST_F(TextTest, BestFitShrinksLongWordsIntoTheBox) {
  Text* t = MakeText("", {300, 60}, 28);
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 16;
  RecordingRenderer out(1136, 640);
  struct Case {
    const char* words;
    int minSize;
    bool shrinks, truncated;
  };
  // The third case raises the floor to 27, one below the starting 28, so shrinking can not save
  // all the words and lines are left out.
  const Case cases[] = {
      {"Look low", 16, false, false},
      {"The remote is under the sofa, behind the cushion", 16, true, false},
      {"The remote is under the sofa, behind the cushion, in the dark, where nobody looks", 27, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    t->text = c.words;
    t->resizeTextMinSize = c.minSize;
    CanvasRenderer::Draw(out, rt);
    EXPECT_EQ(t->drawnFontSize() < 28, c.shrinks) << t->drawnFontSize();
    EXPECT_GE(t->drawnFontSize(), c.minSize);
    EXPECT_EQ(t->truncated(), c.truncated);
  }
  const int builds = t->textureBuildCount();
  CanvasRenderer::Draw(out, rt);
  EXPECT_EQ(t->textureBuildCount(), builds);  // fitted once, not every frame
}

// An outline is a halo of its colour around the letters, past their edges; the letters keep
// their own colour on top. Bold letters have thicker strokes.
TEST_F(TextTest, OutlineAndBoldChangeThePicture) {
  Text* t = MakeText("IOI", {400, 100}, 40);
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->color = Color{1, 0, 0, 1};
  // Kept as plain numbers, because the texture is rebuilt once the outline is set.
  const int plainW = t->UpdateTexture()->width(), plainH = t->UpdateTexture()->height();
  t->outlineColor = Color{0, 0, 1, 1};
  t->outlineWidth = 3;
  const auto& tex = t->UpdateTexture();
  ASSERT_NE(tex, nullptr);
  // An outline of 3 adds 3 pixels on each side, so 6 to the width and 6 to the height.
  EXPECT_EQ(tex->width(), plainW + 6);
  EXPECT_EQ(tex->height(), plainH + 6);
  bool halo = false, letters = false;
  for (int y = 0; y < tex->height(); ++y)
    for (int x = 0; x < tex->width(); ++x) {
      const Color c = tex->GetPixel(x, y);
      // Only nearly opaque, nearly pure pixels count, so the blended edge between red letter and
      // blue halo proves neither.
      if (c.a > 0.9f && c.b > 0.9f && c.r < 0.1f) halo = true;
      if (c.a > 0.9f && c.r > 0.9f && c.b < 0.1f) letters = true;
    }
  EXPECT_TRUE(halo);
  EXPECT_TRUE(letters);
  t->outlineWidth = 0;
  // Sums alpha over a freshly updated texture, so partly covered edge pixels count by their share.
  // The outline is off by now, which leaves the strokes alone to be measured.
  auto ink = [&] {
    const auto& now = t->UpdateTexture();
    float sum = 0;
    for (int y = 0; y < now->height(); ++y)
      for (int x = 0; x < now->width(); ++x) sum += now->GetPixel(x, y).a;
    return sum;
  };
  const float regular = ink();
  t->bold = true;
  EXPECT_GT(ink(), regular * 1.15f);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRect) {
  Text* t = MakeText("ok", {400, 100});
  RecordingRenderer out(1136, 640);
  t->alignment = TextAnchor::UpperLeft;
  CanvasRenderer::Draw(out, rt);
  auto q = out.Quads().back();
  // The box is centred on the screen: (1136 − 400) / 2 = 368 and (640 − 100) / 2 = 270.
  EXPECT_NEAR(q.x0, 368, 0.01);  // rect spans 368..768 × 270..370
  EXPECT_NEAR(q.y0, 270, 0.01);
  t->alignment = TextAnchor::LowerRight;
  out.Clear({});
  CanvasRenderer::Draw(out, rt);
  q = out.Quads().back();
  EXPECT_NEAR(q.x1, 768, 0.01);
  EXPECT_NEAR(q.y1, 370, 0.01);
}

TEST_F(TextTest, TruncationDropsLinesThatDoNotFit) {
  Text* t = MakeText("one\ntwo\nthree", {400, 40}, 24);  // room for one line of about 35 units
  TextLayout all;
  FontLibrary::Get().Layout(t->text, 24, 0, 1, 0, all);
  ASSERT_EQ(all.lines.size(), 3u);
  const auto& tex = t->UpdateTexture();
  ASSERT_TRUE(tex);
  // Two lines would need about 70 units of the 40 there are, so the texture is exactly one line
  // high.
  EXPECT_EQ(tex->height(), all.lineHeight);
  t->verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(t->UpdateTexture()->height(), all.height);
}

TEST(FontLibraryTest, MissingFontIsOneClearErrorAndTextDrawsNothing) {
  Runtime rt;
  // The error is expected, so it is kept out of the test output; echo is turned on again at the
  // end.
  Log::SetEcho(false);
  FontConfig cfg;
  cfg.textFontPath = "/nonexistent/font.ttc";
  EXPECT_FALSE(FontLibrary::Get().Init(cfg));
  // The second try fails too, yet the log must name the path only once.
  EXPECT_FALSE(FontLibrary::Get().Init(cfg));
  SceneObject* c = rt.CreateRoot("Canvas");
  c->AddComponent<Canvas>();
  Text* t = c->CreateChild("t")->AddComponent<Text>();
  t->text = "你好";
  RecordingRenderer out(1136, 640);
  CanvasRenderer::Draw(out, rt);
  EXPECT_TRUE(out.calls.empty());
  EXPECT_EQ(t->preferredWidth(), 0);
  EXPECT_EQ(Log::Count("/nonexistent/font.ttc"), 1u);
  Log::SetEcho(true);
}

}  // namespace

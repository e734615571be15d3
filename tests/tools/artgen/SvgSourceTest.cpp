/*
 * Covers the path from a drawn SVG to the pictures the game loads: a source is vetted and its
 * design size read, the JSON with sizes and words is parsed, and the drawing is rendered to PNG at
 * several scales. The vetting cases build their documents with Svg() and compare only a fragment
 * of the message, so the wording around it may change. The rendering and listing tests work on
 * real files in the temp directory, under a folder named after the process id so that runs side by
 * side do not share it.
 */
#include "tools/artgen/SvgSource.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/artgen/PictureWords.h"
#include "tools/artgen/SvgRender.h"
#include "tools/common/ManifestError.h"

using namespace rrtools::art;
using rrtools::ManifestError;

namespace {

// The XML declaration and the comment stand before the root on purpose: the checker has to step
// over both in almost every case to find <svg>. Both namespaces are declared so that bodies may
// use xlink:href.
std::string Svg(const std::string& rootAttrs, const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
         rootAttrs + ">" + body + "</svg>\n";
}

// Width, height and viewBox agree here, so a case built on this root can be refused only for what
// is in its body.
const std::string kRoot = R"(width="240" height="120" viewBox="0 0 240 120")";

// The size may be written with or without "px", with commas or spaces in the viewBox, in any
// attribute order, and as "8.0" since that is still a whole number.
TEST(CheckSvgSource, TakesTheDesignSizeFromTheRoot) {
  struct Case {
    std::string attrs;
    DesignSize want;
  } cases[] = {
      {kRoot, {240, 120}},
      {R"(width="240px" height="120px" viewBox="0,0,240,120")", {240, 120}},
      {R"(viewBox="0 0 8 8" height="8.0" width="8")", {8, 8}},
  };
  for (const auto& c : cases) {
    std::string why;
    auto got = CheckSvgSource(Svg(c.attrs, "<rect width=\"4\" height=\"4\"/>"), &why);
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(got) << c.attrs << ": " << why;
    EXPECT_EQ(*got, c.want) << c.attrs;
  }
}

// Each case breaks one rule, and the expected fragment shows that this rule did the refusing and
// not an earlier one. For "cut short", the declaration and comment take 45 characters with their
// line ends, so keeping 60 stops inside the xmlns value and the root tag never closes.
TEST(CheckSvgSource, RefusesWhatTheGameCannotDrawOrWouldNotBeTheDesignSize) {
  struct Case {
    const char* name;
    std::string svg;
    const char* reason;  // a piece of the message
  } cases[] = {
      {"no size", Svg(R"(viewBox="0 0 240 120")", ""), "no width and height"},
      {"percent size", Svg(R"(width="100%" height="100%" viewBox="0 0 240 120")", ""), "whole number"},
      {"fractional size", Svg(R"(width="240.5" height="120" viewBox="0 0 240.5 120")", ""), "whole number"},
      {"no viewBox", Svg(R"(width="240" height="120")", ""), "viewBox is missing"},
      {"scaled viewBox", Svg(R"(width="240" height="120" viewBox="0 0 480 240")", ""), "0 0 240 120"},
      {"shifted viewBox", Svg(R"(width="240" height="120" viewBox="10 0 240 120")", ""), "0 0 240 120"},
      {"text", Svg(kRoot, "<text x=\"1\" y=\"9\">Door</text>"), "words.json"},
      {"prefixed text", Svg(kRoot, "<svg:text>Door</svg:text>"), "words.json"},
      {"flowed text", Svg(kRoot, "<flowRoot><flowPara>Door</flowPara></flowRoot>"), "words.json"},
      {"raster image", Svg(kRoot, "<image href=\"#x\" width=\"4\" height=\"4\"/>"), "<image>"},
      {"script", Svg(kRoot, "<script>alert(1)</script>"), "<script>"},
      {"heavy filter", Svg(kRoot, "<filter id=\"f\"><feTurbulence/></filter>"), "feTurbulence"},
      {"outside href", Svg(kRoot, "<use xlink:href=\"other.svg#door\"/>"), "links to"},
      {"outside url", Svg(kRoot, "<rect fill=\"url(http://example.org/p.svg#g)\"/>"), "url()"},
      {"outside url in style", Svg(kRoot, "<rect style=\"fill:url( 'x.svg#g')\"/>"), "url()"},
      {"imported style", Svg(kRoot, "<style>@import url(a.css);</style>"), "<style>"},
      {"imported style in CDATA", Svg(kRoot, "<style><![CDATA[@import 'a.css';]]></style>"), "<style>"},
      {"linked style sheet", "<?xml-stylesheet href=\"a.css\"?>" + Svg(kRoot, ""), "style sheet"},
      {"entities", "<!DOCTYPE svg [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + Svg(kRoot, "&x;"), "entities"},
      {"not svg", "<html><svg " + kRoot + "/></html>", "not <svg>"},
      {"cut short", Svg(kRoot, "").substr(0, 60), "not closed"},
      {"empty", "", "no <svg>"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(CheckSvgSource(c.svg, &why)) << c.name;
    // A refusal that leaves the message empty fails here as well, since none of the fragments is
    // empty.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

// The counterpart of the refusals above: what is banned depends on where it stands and where it
// points. A <text> inside a comment is not drawn, url() and href are fine when they start with
// "#", even after a space and a quote, and a blur passes where feTurbulence does not.
TEST(CheckSvgSource, AllowsReferencesWithinTheFileAndWordsInComments) {
  const std::string svg = Svg(kRoot,
                              "<defs><linearGradient id=\"g\"/><filter id=\"soft\"><feGaussianBlur stdDeviation=\"2\"/>"
                              "</filter></defs><!-- <text>a note to the artist</text> -->"
                              "<style>.wall { fill: url(#g); }</style>"
                              "<rect class=\"wall\" filter=\"url(#soft)\" fill=\"url( '#g')\"/><use href=\"#g\"/>");
  std::string why;
  EXPECT_TRUE(CheckSvgSource(svg, &why)) << why;
}

// Keys are picture paths and values are [width, height] in whole numbers of at least 1. A doubled
// slash is refused here, while NormaliseRelative would tidy it.
TEST(ParseSheetSizes, ReadsSizesAndRefusesBadEntries) {
  auto sizes = ParseSheetSizes(R"({"Sprites/Lv_3/bg.png": [1136, 640], "Sprites/Lv_3/tv.png": [200, 150]})");
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes["Sprites/Lv_3/bg.png"], (DesignSize{1136, 640}));
  // In order: a list as the root, a path that climbs out, a wrong extension, a doubled slash, a
  // zero side, a fractional side, a missing height and JSON that is cut short.
  for (const char* bad :
       {R"([])", R"({"../bg.png": [1, 1]})", R"({"Sprites/bg.svg": [1, 1]})", R"({"Sprites//bg.png": [1, 1]})",
        R"({"bg.png": [0, 1]})", R"({"bg.png": [1.5, 1]})", R"({"bg.png": [1]})", "{"}) {
    EXPECT_THROW(ParseSheetSizes(bad), ManifestError) << bad;
  }
}

// An entry is accepted only for a picture in the given set, and keys such as "_comment" are passed
// over. "why" must be present but may be empty; it is counted and then kept out of the table.
TEST(ParseSheetWords, KeepsWhatTheGameDrawsAndNamesTheFaultyField) {
  const std::set<std::string> pictures = {"Sprites/Lv_3/note.png", "Sprites/Lv_3/sign.png"};
  auto words = ParseSheetWords(R"({
    "Sprites/Lv_3/note.png": {"text": {"ch": "密码", "en": "Code", "jp": "コード"}, "box": [0.1, 0.2, 0.8, 0.3],
      "color": "#603a10", "size": 24, "bold": true, "outline": "#ffffff", "why": "the code is on the note"},
    "Sprites/Lv_3/sign.png": {"text": {"ch": "开", "en": "ON", "jp": "オン"}, "box": [0, 0, 1, 1],
      "color": "#fff", "size": 12, "bold": false, "why": ""},
    "_comment": "skipped"
  })",
                               pictures);
  // Only sign.png has an empty "why", so the count is 1.
  EXPECT_EQ(words.withoutReason, 1);
  ASSERT_EQ(words.table.size(), 2u);
  const auto& note = words.table["Sprites/Lv_3/note.png"];
  EXPECT_EQ(note["text"]["en"], "Code");
  EXPECT_EQ(note["outline"], "#ffffff");
  EXPECT_TRUE(note["bold"].get<bool>());
  EXPECT_FALSE(note.contains("why"));
  // A false "bold" is dropped from the table, so whoever reads the table must take a missing
  // "bold" as false.
  EXPECT_FALSE(words.table["Sprites/Lv_3/sign.png"].contains("bold"));

  // Holds the valid fields without braces and without "why", so that a case can add one wrong
  // field to them or leave "why" out.
  const std::string good =
      R"("text": {"ch": "a", "en": "a", "jp": "a"}, "box": [0, 0, 1, 1], "color": "#000000", "size": 9)";
  // In the case with box [0.5, 0, 0.6, 1] each number is fine alone, but 0.5 + 0.6 = 1.1 runs past
  // the right edge, so the sum has to be checked too.
  struct Case {
    std::string entry;
    const char* field;
  } cases[] = {
      {R"("Sprites/Lv_3/gone.png": {)" + good + R"(, "why": ""})", "no such picture"},
      {R"("Sprites/Lv_3/note.png": {)" + good + "}", "why"},
      {R"("Sprites/Lv_3/note.png": {"text": {"ch": "a", "en": "a"}, "box": [0, 0, 1, 1], "color": "#000", "size": 9, "why": ""})",
       "\"jp\""},
      {R"("Sprites/Lv_3/note.png": {"text": {"ch": "a", "en": "a", "jp": "a", "ko": "a"}, "box": [0, 0, 1, 1], "color": "#000", "size": 9, "why": ""})",
       "ko"},
      {R"("Sprites/Lv_3/note.png": {"text": {"ch": "a", "en": "a", "jp": "a"}, "box": [0.5, 0, 0.6, 1], "color": "#000", "size": 9, "why": ""})",
       "box"},
      {R"("Sprites/Lv_3/note.png": {"text": {"ch": "a", "en": "a", "jp": "a"}, "box": [0, 0, 1], "color": "#000", "size": 9, "why": ""})",
       "box"},
      {R"("Sprites/Lv_3/note.png": {"text": {"ch": "a", "en": "a", "jp": "a"}, "box": [0, 0, 1, 1], "color": "brown", "size": 9, "why": ""})",
       "color"},
      {R"("Sprites/Lv_3/note.png": {"text": {"ch": "a", "en": "a", "jp": "a"}, "box": [0, 0, 1, 1], "color": "#000", "size": 0, "why": ""})",
       "size"},
      {R"("Sprites/Lv_3/note.png": {)" + good + R"(, "outline": "#12", "why": ""})", "outline"},
      {R"("Sprites/Lv_3/note.png": {)" + good + R"(, "colour": "#000", "why": ""})", "colour: unknown key"},
  };
  // The exception is caught by hand because its message is examined. ADD_FAILURE is needed after
  // the call: without it an entry that was wrongly accepted would pass unnoticed.
  for (const auto& c : cases) {
    try {
      ParseSheetWords("{" + c.entry + "}", pictures);
      ADD_FAILURE() << "accepted: " << c.entry;
    } catch (const ManifestError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

TEST(RenderSvgToPng, DrawsAtEveryDensityOverTheSameArea) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("rr_svgrender_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The left half red: at every scale the picture is scale × the design size, and the colour
  // boundary stays in the middle.
  const std::string svg =
      Svg(R"(width="20" height="10" viewBox="0 0 20 10")", "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>");
  for (int scale : {1, 2, 3}) {
    const fs::path png = dir / ("p" + std::to_string(scale) + ".png");
    std::string why;
    ASSERT_TRUE(RenderSvgToPng(svg, {20, 10}, scale, png, &why)) << why;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Conversion gives every pixel four bytes whatever format the PNG was loaded in, which the
    // Uint32 cast in pixel() depends on.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check on img, so a failed conversion that returns from the test does not
    // leak the loaded surface.
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 20 * scale);
    EXPECT_EQ(img->h, 10 * scale);
    // The pitch is the length of a row in bytes and may include padding, so the row step in pixels
    // is pitch / 4 and not the width.
    auto pixel = [&](int x, int y) { return static_cast<const Uint32*>(img->pixels)[y * (img->pitch / 4) + x]; };
    Uint8 r, g, b, a;
    // Samples the two columns that meet at the boundary, in the middle row. At scale 3 the picture
    // is 60x30, so column 29 must be full red and column 30 fully clear; a blended edge would fail
    // one of the two.
    SDL_GetRGBA(pixel(10 * scale - 1, 5 * scale), img->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(a, 255);
    SDL_GetRGBA(pixel(10 * scale, 5 * scale), img->format, &r, &g, &b, &a);
    EXPECT_EQ(a, 0);
    SDL_FreeSurface(img);
  }
  std::string why;
  // A source that cannot be parsed must give a reason and leave no file behind that a later step
  // could take for a finished picture.
  EXPECT_FALSE(RenderSvgToPng("<svg", {20, 10}, 1, dir / "bad.png", &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(fs::exists(dir / "bad.png"));
  fs::remove_all(dir);
}

// 3x of the widest panning background would pass the game's limit for one picture: it stops at 2x.
TEST(DensitiesFor, EveryDensityThatStaysWithinTheGamesPictureLimit) {
  // At 3x, 3300x640 becomes 9900x1920 and is left out, while 6600x1280 at 2x stays. The longest
  // side alone does not decide: 200x12000 is allowed but 6816x3840 is not. Nor does the pixel
  // count alone: 300x18000 is left out although it has fewer pixels than 6600x1280.
  struct Case {
    DesignSize size;
    std::vector<int> want;
  } cases[] = {
      {{1136, 640}, {1, 2, 3}}, {{3300, 640}, {1, 2}}, {{2272, 1280}, {1, 2}},
      {{6000, 3000}, {1}},      {{100, 6000}, {1, 2}}, {{8, 8}, {1, 2, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(DensitiesFor(c.size), c.want) << c.size.width << "x" << c.size.height;
}

// The sheets' own folder is skipped only at the top: a folder named "art" deeper down is scenery
// like any other, and a picture there has no source either.
TEST(RasterPicturesOutsideArt, ListsEveryPictureTheGameWouldLoadWithoutASource) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("rr-rasters-" + std::to_string(getpid()));
  // Process ids are reused, so a folder left by an earlier run could add files to the listing.
  fs::remove_all(dir);
  // Mixes what must be listed (.png, .jpeg and an upper-case .JPG) with what must not: other file
  // types, and everything below the top "art" folder, even a .png.
  const char* files[] = {
      "Sprites/Level/1.png", "Sprites/Lv_3/photo.JPG", "Sprites/art/old.jpeg",    "Config/Level.json",
      "art/lv3/sizes.json",  "art/lv3/Sprites/a.svg",  "art/lv3/Sprites/ref.png", "Sprites/Lv_3/notes.txt",
  };
  for (const char* f : files) {
    fs::create_directories((dir / f).parent_path());
    // The content is no real image, so a picture has to be recognised by its name and not by
    // opening it.
    std::ofstream(dir / f) << "x";
  }
  // A link to a picture elsewhere is not a picture of this tree.
  const fs::path outside = dir.string() + "-outside.png";
  std::ofstream(outside) << "x";
  fs::create_symlink(outside, dir / "Sprites/linked.png");
  // The comparison includes the order. Directory iteration promises none, so the result has to be
  // sorted; upper case comes before lower, which puts "Sprites/art" last.
  EXPECT_EQ(RasterPicturesOutsideArt(dir),
            (std::vector<std::string>{"Sprites/Level/1.png", "Sprites/Lv_3/photo.JPG", "Sprites/art/old.jpeg"}));
  fs::remove_all(dir);
  // The link's target lies beside the folder, not in it, so remove_all(dir) does not reach it.
  fs::remove(outside);
  // A root that no longer exists gives an empty list instead of an exception.
  EXPECT_TRUE(RasterPicturesOutsideArt(dir).empty());
}

}  // namespace

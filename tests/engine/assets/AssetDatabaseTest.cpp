/*
 * Checks how asset paths become files and how loaded results are shared, reported and released.
 * Most tests use a fixture with two temporary roots, write small files into them, and ask the
 * current database for the asset by its short path. Which root or variant won is told by content,
 * picture width or file name. Tests that count log lines clear the log just before the calls they
 * measure. Later tests change the language or picture density on the same database and look again
 * at sprites and clips already loaded.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/assets/TempAssets.h"

using namespace engine;
using rrtest::QuietLog;
using rrtest::TempAssets;

namespace {

// One path and its expected outcome. An empty path and a refused path both give no result, so the
// third field tells them apart: only a refusal comes with a reason.
struct NormalizeCase {
  const char* in;
  const char* out;  // nullptr: no path
  bool refused;
};

// Empty segments and single dots are dropped, so "a//b/./c/" becomes "a/b/c". The cases with a
// parent segment are refused outright, even "a/..", which would not climb above the root.
TEST(AssetPath, NormalisesAndRefusesPathsThatLeaveTheRoot) {
  const NormalizeCase cases[] = {
      {"Frames/MainFrame", "Frames/MainFrame", false},
      {"a//b/./c/", "a/b/c", false},
      {"./x", "x", false},
      {"", nullptr, false},
      {"./", nullptr, false},
      {"../x", nullptr, true},
      {"Templates/../../x", nullptr, true},
      {"a/..", nullptr, true},
      {"/etc/passwd", nullptr, true},
      {"C:/Windows", nullptr, true},
      {"a\\b", nullptr, true},
  };
  for (const auto& c : cases) {
    std::string why;
    auto out = AssetDatabase::NormalizePath(c.in, &why);
    if (c.out) {
      ASSERT_TRUE(out.has_value()) << c.in;
      EXPECT_EQ(*out, c.out) << c.in;
    } else {
      EXPECT_FALSE(out.has_value()) << c.in;
    }
    // The reason must be filled exactly when the path is refused; "" and "./" yield nothing but
    // leave it empty.
    EXPECT_EQ(!why.empty(), c.refused) << c.in;
  }
}

// Members are initialised in declaration order, so the Runtime exists before Current() is called
// for the reference below it. SetUp puts the first folder ahead of the second, and the tests rely
// on that order.
class AssetDatabaseTest : public ::testing::Test {
protected:
  Runtime rt;
  TempAssets first, second;
  AssetDatabase& db = AssetDatabase::Current();
  void SetUp() override { db.SetRoots({first.root, second.root}); }
};

TEST_F(AssetDatabaseTest, KindSubRootIsTriedBeforeTheBarePathAndRootsInOrder) {
  first.Write("Level.txt", "bare in first");
  second.Write("Config/Level.json", "sub-root in second");
  // The Config/ file wins although it lies in the later root: the sub-root is looked for in both
  // roots before the bare path is tried in either. The two files also differ in extension, which
  // the caller leaves out.
  EXPECT_EQ(db.LoadText("Level"), "sub-root in second");

  first.Write("Config/Tip.txt", "first");
  second.Write("Config/Tip.txt", "second");
  // Both files match at the sub-root step, so now the order of the roots decides.
  EXPECT_EQ(db.LoadText("Tip"), "first");

  // Only the bare path exists: the fallback finds it ("Goods/d_ykq" without the Sprites/ prefix).
  second.WritePng("Goods/d_ykq.png", 2, 2, 255, 0, 0);
  SpritePtr s = db.LoadSprite("Goods/d_ykq");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "d_ykq");
  // A caller that spells the sub-root out reaches the file through the bare-path step.
  first.WritePng("Sprites/Main/x.png", 1, 1, 0, 0, 0);
  // Both spellings must end in one shared sprite, not two decoded copies of the same file.
  EXPECT_EQ(db.LoadSprite("Sprites/Main/x"), db.LoadSprite("Main/x"));
}

TEST_F(AssetDatabaseTest, MissingAssetIsEmptyWithoutALogLine) {
  // Clearing first leaves only what the loads below might log. An absent file is a normal answer
  // here, unlike the refused and broken files tested further down.
  Log::Clear();
  EXPECT_FALSE(db.LoadSprite("Goods/none"));
  EXPECT_FALSE(db.LoadText("none"));
  EXPECT_FALSE(db.LoadBytes("none"));
  EXPECT_FALSE(db.LoadTemplate("Frames/none"));
  EXPECT_FALSE(db.LoadAnimationClip("none"));
  EXPECT_FALSE(db.LoadText(""));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AssetDatabaseTest, PathsOutsideTheRootAreRefusedWithOneError) {
  QuietLog quiet;
  // Something real outside both roots for the paths to aim at.
  TempAssets outside;
  const auto secret = outside.Write("secret.txt", "secret");
  first.Write("Config/inside.txt", "inside");
  ASSERT_EQ(symlink(secret.c_str(), (first.root / "Config/link.txt").c_str()), 0);
  ASSERT_EQ(symlink(outside.root.c_str(), (first.root / "Config/dir").c_str()), 0);
  // A link that stays inside the root is fine.
  ASSERT_EQ(symlink((first.root / "Config/inside.txt").c_str(), (first.root / "Config/alias.txt").c_str()), 0);

  // This path and the absolute ones are refused on their text alone. "link" and "dir/secret" look
  // harmless as text, so they can only be caught by where the symbolic links lead.
  const std::string relativeEscape = "../" + outside.root.filename().string() + "/secret";
  for (const std::string& path :
       {relativeEscape, std::string("/etc/passwd"), secret.string(), std::string("link"), std::string("dir/secret")}) {
    // Cleared for each path, so the count of one is per request; having two roots to search must
    // not double the message.
    Log::Clear();
    EXPECT_FALSE(db.LoadText(path)) << path;
    EXPECT_EQ(Log::Lines().size(), 1u) << path;
    EXPECT_EQ(Log::Count("refused"), 1u) << path;
  }
  EXPECT_EQ(db.LoadText("alias"), "inside");
}

TEST_F(AssetDatabaseTest, TextDropsTheByteOrderMarkAndBytesKeepEverything) {
  first.Write("Config/Localizedtest.csv", "\xEF\xBB\xBFkey,ch\n");
  EXPECT_EQ(db.LoadText("Localizedtest"), "key,ch\n");
  auto bytes = db.LoadBytes("Localizedtest");
  ASSERT_TRUE(bytes);
  // Three mark bytes plus the seven of "key,ch" and its newline make ten; the text form of the
  // same file has seven.
  EXPECT_EQ(bytes->size(), 10u);
  EXPECT_EQ((*bytes)[0], 0xEF);
  // An extension in the path is taken as given.
  first.Write("Config/TQADSCfg.bytes", std::string("\0\1\2", 3));
  EXPECT_EQ(db.LoadBytes("TQADSCfg.bytes")->size(), 3u);
}

TEST_F(AssetDatabaseTest, SpritesDecodeOnceAndAreShared) {
  first.WritePng("Sprites/Main/bg.png", 4, 3, 10, 20, 30, 255);
  SpritePtr a = db.LoadSprite("Main/bg");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, db.LoadSprite("Main/bg"));
  // The doubled slash is normalised away before the lookup, so it finds the same cached sprite.
  EXPECT_EQ(a, db.LoadSprite("Main//bg"));
  EXPECT_EQ(a->name, "bg");
  // The path kept on the sprite is the one asked for, without the Sprites/ prefix or the
  // extension, and the name is its last part.
  EXPECT_EQ(a->path, "Main/bg");
  EXPECT_EQ(a->size(), (Vector2{4, 3}));
  // Column 3, row 2 is the far corner of a 4 x 3 picture.
  const Color c = a->texture->GetPixel(3, 2);
  EXPECT_NEAR(c.r, 10 / 255.f, 1e-6);
  EXPECT_NEAR(c.b, 30 / 255.f, 1e-6);
  EXPECT_EQ(c.a, 1.f);
}

TEST_F(AssetDatabaseTest, BrokenFilesAreOneErrorNamingTheFileAndAnEmptyResult) {
  QuietLog quiet;
  first.WritePng("Sprites/broken.png", 64, 64, 1, 2, 3);
  const std::string whole = first.Read("Sprites/broken.png");
  // Keeping the first half of a real PNG leaves its beginning intact, so this differs from the
  // next file, which is no image from the first byte.
  first.Write("Sprites/broken.png", whole.substr(0, whole.size() / 2));
  first.Write("Sprites/notpng.png", "this is not an image");
  first.Write("Templates/bad.json", "{ \"name\": \"x\", ");
  // This one is valid JSON, but a list cannot describe a template, so it must fail as the
  // malformed ones do.
  first.Write("Templates/list.json", "[1, 2]");
  first.Write("Clips/bad.json", "{ length: 1 }");

  // Pairs a loader call with the text its error line must contain. The clip entry includes its
  // folder because a bad.json exists under Templates too.
  struct Case {
    const char* file;
    std::function<bool()> load;  // true when the result is empty
  };
  const Case cases[] = {
      {"broken.png", [&] { return !db.LoadSprite("broken"); }},
      {"notpng.png", [&] { return !db.LoadSprite("notpng"); }},
      {"bad.json", [&] { return !db.LoadTemplate("bad"); }},
      {"list.json", [&] { return !db.LoadTemplate("list"); }},
      {"Clips/bad.json", [&] { return !db.LoadAnimationClip("bad"); }},
  };
  for (const auto& c : cases) {
    // The count restarts for each file, and is then read after the first and the second request.
    Log::Clear();
    EXPECT_TRUE(c.load()) << c.file;
    EXPECT_EQ(Log::Lines().size(), 1u) << c.file;
    EXPECT_EQ(Log::Count(c.file), 1u) << c.file;
    // Reported once: asking again is empty without a second line.
    EXPECT_TRUE(c.load()) << c.file;
    EXPECT_EQ(Log::Lines().size(), 1u) << c.file;
  }
}

TEST_F(AssetDatabaseTest, AudioDecodesThroughTheAudioLayerOrAnInstalledLoader) {
  // Four bytes are enough, since the test looks only at which file the clip points to.
  first.Write("Audio/click.wav", "RIFF");
  AudioClipPtr byBackend = db.LoadAudioClip("click");
  ASSERT_TRUE(byBackend);
  EXPECT_EQ(std::filesystem::path(byBackend->path()), first.root / "Audio/click.wav");

  std::string seenPath;
  // The loader gets both the resolved file and the path as asked. It is called although "click"
  // was loaded a moment ago and that clip is still held.
  AssetDatabase::SetAudioLoader([&](const std::filesystem::path& f, const std::string& p) {
    seenPath = p;
    return std::make_shared<AudioClip>("custom", f.string(), 0.f);
  });
  AudioClipPtr custom = db.LoadAudioClip("click");
  // The loader is static and captures a local by reference, so it must be removed before this test
  // returns. Doing it ahead of the assertion matters, because a failed ASSERT leaves the function
  // at once.
  AssetDatabase::SetAudioLoader(nullptr);
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->name(), "custom");
  EXPECT_EQ(seenPath, "click");
  EXPECT_FALSE(db.LoadAudioClip("missing"));
}

TEST(AssetDatabaseDefaults, SourceAssetsFolderComesFirst) {
  auto roots = AssetDatabase::DefaultRoots();
  // Stops here when the list is empty, as front() on an empty vector is undefined.
  ASSERT_FALSE(roots.empty());
  EXPECT_EQ(roots.front(), std::filesystem::path(RR_SOURCE_DIR) / "assets");
}

}  // namespace

// Spoken clips: the variant of the player's language where one exists (in any root), the default
// file otherwise. Pictures have no language (their words are drawn over them): a stray old copy
// is not picked.
TEST_F(AssetDatabaseTest, LanguageVariantIsPreferredForClipsWhereItExists) {
  first.WritePng("Sprites/Lv/sign.png", 2, 2, 1, 1, 1);
  second.WritePng("Sprites/Lv/sign@en.png", 3, 3, 1, 1, 1);
  db.SetLanguageVariant("en");
  ASSERT_TRUE(db.LoadSprite("Lv/sign"));
  // Width 2 is the plain picture; the language copy in the other root is 3 wide.
  EXPECT_EQ(db.LoadSprite("Lv/sign")->rect.width, 2);
  first.Write("Audio/hello.wav", "RIFF");
  // The variant differs in both root and extension from the default, and is still preferred over a
  // default in the earlier root.
  second.Write("Audio/hello@en.ogg", "OggS");
  first.Write("Audio/click.wav", "RIFF");
  struct Clip {
    const char *asked, *file;
  } clips[] = {{"hello", "hello@en.ogg"}, {"Audio/hello", "hello@en.ogg"}, {"click", "click.wav"}};
  for (const auto& c : clips) {
    AudioClipPtr clip = db.LoadAudioClip(c.asked);
    ASSERT_TRUE(clip) << c.asked;
    EXPECT_EQ(std::filesystem::path(clip->path()).filename(), c.file) << c.asked;
    EXPECT_EQ(clip->name(), std::filesystem::path(c.asked).filename()) << "the clip's own name";
  }
  // With the variant cleared, the same request goes back to the default file, so the earlier
  // choice does not stick.
  db.SetLanguageVariant("");
  EXPECT_EQ(std::filesystem::path(db.LoadAudioClip("hello")->path()).filename(), "hello.wav");
}

// The scale is the larger of width / 1136 and height / 640. For 1024 x 768 the height needs 1.2,
// giving 2; 2340 x 1080 needs 2.06 across, giving 3. A hair over is tolerated: 1140 x 642 is about
// 1.004 and stays at 1. Beyond 3 the answer stays 3, and empty or negative sizes give 1.
TEST(PictureDensity, TheSmallestThatCoversTheScaleAlongTheAxisThatNeedsMore) {
  struct Case {
    Vector2 screen;
    int density;
  } cases[] = {
      {{1136, 640}, 1},  {{1024, 768}, 2},  {{1280, 720}, 2}, {{1920, 1080}, 2}, {{2272, 1280}, 2}, {{2340, 1080}, 3},
      {{2560, 1440}, 3}, {{3840, 2160}, 3}, {{800, 450}, 1},  {{1140, 642}, 1},  {{0, 0}, 1},       {{-5, 640}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AssetDatabase::PictureDensityFor(c.screen, {1136, 640}), c.density) << c.screen.x << "x" << c.screen.y;
}

// A picture is read from the densest file at or below the density asked for, keeps its size in
// canvas units, and a change of density swaps the pixels of the sprites already handed out.
TEST_F(AssetDatabaseTest, PicturesLoadAtTheDensityAndReloadInPlaceWhenItChanges) {
  first.WritePng("Sprites/Lv/bg.png", 4, 2, 1, 1, 1);
  first.WritePng("Sprites/Lv/bg@2x.png", 8, 4, 2, 2, 2);
  first.WritePng("Sprites/Lv/bg@3x.png", 12, 6, 3, 3, 3);
  first.WritePng("Sprites/Lv/tv.png", 3, 3, 1, 1, 1);
  first.WritePng("Sprites/Lv/tv@2x.png", 6, 6, 2, 2, 2);
  first.WritePng("Sprites/Lv/plain.png", 5, 5, 1, 1, 1);
  // A real picture in an earlier root replaces the generated one with all its densities.
  first.WritePng("Sprites/Lv/real.png", 7, 7, 1, 1, 1);
  second.WritePng("Sprites/Lv/real.png", 2, 2, 1, 1, 1);
  second.WritePng("Sprites/Lv/real@2x.png", 4, 4, 1, 1, 1);

  SpritePtr bg = db.LoadSprite("Lv/bg"), tv = db.LoadSprite("Lv/tv"), plain = db.LoadSprite("Lv/plain");
  ASSERT_TRUE(bg && tv && plain);
  EXPECT_EQ(bg->texture->width(), 4);
  // Taken before any change, to be compared after the last step.
  const uint32_t version = bg->texture->version();

  // The density asked for and the pixel widths expected. tv has no 3x file, so at 3 it falls back
  // to its 2x one, 6 wide. A request for 7 acts as 3.
  struct Step {
    int density;
    int bgWidth, tvWidth;
  } steps[] = {{3, 12, 6}, {2, 8, 6}, {1, 4, 3}, {7, 12, 6}};
  for (const auto& s : steps) {
    db.SetPictureDensity(s.density);
    EXPECT_EQ(db.LoadSprite("Lv/bg"), bg) << "the same sprite at density " << s.density;
    EXPECT_EQ(bg->texture->width(), s.bgWidth) << s.density;
    EXPECT_EQ(tv->texture->width(), s.tvWidth) << s.density;
    EXPECT_EQ(plain->texture->width(), 5) << s.density;
    EXPECT_EQ(bg->size().x, 4) << s.density;
    EXPECT_EQ(bg->size().y, 2) << s.density;
    EXPECT_EQ(tv->size().x, 3) << s.density;
    EXPECT_EQ(bg->name, "bg");
  }
  EXPECT_GT(bg->texture->version(), version) << "renderers upload the new pixels";
  EXPECT_EQ(db.pictureDensity(), 3);
  // The density is still 3 here, yet the 2x file in the second root is ignored because the first
  // root supplies the plain picture.
  SpritePtr real = db.LoadSprite("Lv/real");
  ASSERT_TRUE(real);
  EXPECT_EQ(real->texture->width(), 7);
  EXPECT_EQ(real->size().x, 7);
}

// Leaving a screen gives back its template and the pictures nothing else holds; what is still on
// show stays shared.
TEST_F(AssetDatabaseTest, ReleaseForgetsTheTemplateAndUnheldPictures) {
  first.WritePng("Sprites/Lv/bg.png", 2, 2, 1, 1, 1);
  first.WritePng("Sprites/Lv/kept.png", 2, 2, 1, 1, 1);
  first.Write("Templates/Lv.json", R"({"name": "Lv", "components": [{"type": "Image", "sprite": "Lv/bg"}]})");
  const SceneObject* tree = db.LoadTemplate("Lv");
  ASSERT_NE(tree, nullptr);
  // Neither this reference nor the weak pointer below keeps its target alive, so both can show
  // that the release let go. The raw tree pointer must not be used after it.
  Ref<const SceneObject> weak(tree);
  std::weak_ptr<Sprite> bg = db.LoadSprite("Lv/bg");
  SpritePtr kept = db.LoadSprite("Lv/kept");
  const int parsed = db.parseCount();

  db.Release("Lv");
  EXPECT_FALSE(weak);
  EXPECT_TRUE(bg.expired());
  EXPECT_EQ(db.LoadSprite("Lv/kept"), kept);
  ASSERT_NE(db.LoadTemplate("Lv"), nullptr);
  // One more parse proves that the template was read again instead of coming from the cache.
  EXPECT_EQ(db.parseCount(), parsed + 1);
}

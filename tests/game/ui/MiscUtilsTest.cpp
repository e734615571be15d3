/*
 * Checks the helpers of MiscUtils group by group: texture scaling and encoding, time stamps,
 * folder listing and text files, JSON, and enum names. Textures are built pixel by pixel and files
 * are written to a temporary folder, so the expected values follow from data made in the test.
 * Failing input is part of the contract: the helpers answer with null, false or an empty list, and
 * the tests go on after it.
 */
#include "game/ui/MiscUtils.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileUtil.h"
#include "tests/engine/platform/TempDir.h"

namespace {

enum class Shape { Circle, Square, Star };

}  // namespace

// A specialization must be declared in a namespace that encloses its primary template, so the
// unnamed namespace is closed before this and opened again after it.
template <>
struct EnumNames<Shape> {
  // These names become the JSON keys below, and the number of entries is what GetEnumCount
  // returns.
  static constexpr EnumEntry<Shape> entries[] = {{Shape::Circle, "Circle"}, {Shape::Square, "Square"}, {Shape::Star, "Star"}};
};

namespace {

using engine::Color;
using engine::Texture;

// The default tolerance is one step of an 8-bit channel plus a little for float rounding. A mean
// of 0.5 is stored as 127/255 or 128/255, about 0.002 away, and still passes.
void ExpectColorNear(Color a, Color b, float tol = 1.f / 255.f + 1e-4f) {
  EXPECT_NEAR(a.r, b.r, tol);
  EXPECT_NEAR(a.g, b.g, tol);
  EXPECT_NEAR(a.b, b.b, tol);
  EXPECT_NEAR(a.a, b.a, tol);
}

// 2 × 2: top row red, green; bottom row blue, white (texture rows are stored top first).
std::shared_ptr<Texture> Quad() {
  auto t = Texture::Create(2, 2);
  t->SetPixel(0, 0, {1, 0, 0, 1});
  t->SetPixel(1, 0, {0, 1, 0, 1});
  t->SetPixel(0, 1, {0, 0, 1, 1});
  t->SetPixel(1, 1, {1, 1, 1, 1});
  return t;
}

TEST(MiscUtilsTexture, ScaleSizesAndSamplesFromTheBottomLeft) {
  engine::Runtime rt;
  auto src = Quad();
  auto up = MiscUtils::ScaleTextureBilinear(src, 2);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->width(), 4);
  EXPECT_EQ(up->height(), 4);
  // Bottom-left output pixel samples source (0, 0) from the bottom: blue. Top-right samples
  // (1.5, 1.5), whose neighbours clamp to the last column and row: green.
  ExpectColorNear(up->GetPixel(0, 3), {0, 0, 1, 1});
  ExpectColorNear(up->GetPixel(3, 0), {0, 1, 0, 1});
  // (0.5, 0) from the bottom: halfway between blue and white.
  ExpectColorNear(up->GetPixel(1, 3), {0.5f, 0.5f, 1, 1});
  // (0.5, 0.5): the mean of all four.
  ExpectColorNear(up->GetPixel(1, 2), {0.5f, 0.5f, 0.5f, 1});

  auto odd = MiscUtils::ScaleTextureBilinear(Texture::Create(3, 5), 0.5f);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->width(), 2);  // ceil(1.5)
  EXPECT_EQ(odd->height(), 3);  // ceil(2.5)

  // The size is given in pixels here and each side is scaled on its own: 2 × 2 becomes 6 wide, and
  // the height of 1.5 becomes 2 whole rows.
  auto sized = MiscUtils::SizeTextureBilinear(src, {6, 1.5f});
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->width(), 6);
  EXPECT_EQ(sized->height(), 2);

  EXPECT_EQ(MiscUtils::ScaleTextureBilinear(nullptr, 2), nullptr);
  EXPECT_EQ(MiscUtils::ScaleTextureBilinear(src, 0), nullptr);
  EXPECT_EQ(MiscUtils::ScaleTextureBilinear(src, -1), nullptr);
  // NaN compares false with every number, so a check such as scale <= 0 would let it through.
  EXPECT_EQ(MiscUtils::ScaleTextureBilinear(src, std::numeric_limits<float>::quiet_NaN()), nullptr);
  // One zero side is enough to get no texture.
  EXPECT_EQ(MiscUtils::SizeTextureBilinear(src, {0, 4}), nullptr);
}

TEST(MiscUtilsTexture, SpriteAndEncodings) {
  engine::Runtime rt;
  auto src = Quad();
  auto sprite = MiscUtils::TextureToSprite(src);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, 2, 2}));
  EXPECT_EQ(sprite->pivot, engine::Vector2(0, 0));
  EXPECT_EQ(MiscUtils::TextureToSprite(nullptr), nullptr);

  const auto png = MiscUtils::EncodeToPNG(*src);
  // The PNG signature alone takes 8 bytes, so a real image must be longer; its second byte is the
  // letter P.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  // The last argument makes SDL_image close the stream after loading. The stream reads straight
  // from the vector, which must stay alive until then.
  SDL_Surface* back = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  ASSERT_NE(back, nullptr);
  Texture decoded(back);
  // PNG is lossless, so the tolerance is zero. Checking the top-right and bottom-left pixels also
  // catches an image that was flipped.
  ExpectColorNear(decoded.GetPixel(1, 0), {0, 1, 0, 1}, 0);
  ExpectColorNear(decoded.GetPixel(0, 1), {0, 0, 1, 1}, 0);

  const auto jpg = MiscUtils::EncodeToJPG(*src);
  ASSERT_GT(jpg.size(), 3u);
  // JPEG is lossy, so no pixels are compared, just the start-of-image marker FF D8.
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
}

TEST(MiscUtilsTime, TimeStampsRoundTrip) {
  const std::tm t = MiscUtils::GetDateTimeByTimeStamp(1700000000);
  // Only the round trip is checked, so the result does not depend on the machine's time zone as
  // long as both conversions use the same one.
  EXPECT_EQ(MiscUtils::GetTimeStamp(t), 1700000000);
  using namespace std::chrono;
  const auto epoch = system_clock::time_point{};
  // Fractions are rounded to the nearest second, not cut off: 1.499 s gives 1 and 1.5 s gives 2.
  EXPECT_EQ(MiscUtils::GetTimeStamp(epoch + milliseconds(1499)), 1);
  EXPECT_EQ(MiscUtils::GetTimeStamp(epoch + milliseconds(1500)), 2);
  EXPECT_EQ(MiscUtils::GetTimeStamp(epoch + seconds(86400)), 86400);
}

TEST(MiscUtilsFiles, FolderListingSkipsEditorFiles) {
  engine::Runtime rt;
  rrtest::TempDir dir;
  std::filesystem::create_directories(dir / "sub/deeper");
  for (const char* f : {"a.json", "b.txt", "c.json.meta", ".DS_Store", "sub/d.json", "sub/deeper/e.json"})
    rrtest::WriteFile(dir / f, "x");

  auto names = [&](MiscUtils::SearchOption opt, const std::string& pattern) {
    std::vector<std::string> out;
    for (const auto& p : MiscUtils::GetFileInfoFromFolder(dir.path(), opt, pattern))
      out.push_back(std::filesystem::relative(p, dir.path()).generic_string());
    return out;
  };
  using O = MiscUtils::SearchOption;
  // Even the pattern that matches everything leaves out c.json.meta, .DS_Store and the folder sub
  // itself.
  EXPECT_EQ(names(O::TopDirectoryOnly, "*"), (std::vector<std::string>{"a.json", "b.txt"}));
  EXPECT_EQ(names(O::TopDirectoryOnly, "*.json"), (std::vector<std::string>{"a.json"}));
  // The vectors are compared in order, so the listing must come back in a fixed order and not as
  // the file system happens to give it.
  EXPECT_EQ(names(O::AllDirectories, "*.json"),
            (std::vector<std::string>{"a.json", "sub/d.json", "sub/deeper/e.json"}));
  EXPECT_EQ(names(O::AllDirectories, "?.txt"), (std::vector<std::string>{"b.txt"}));
  EXPECT_TRUE(MiscUtils::GetFileInfoFromFolder(dir / "missing").empty());
}

TEST(MiscUtilsFiles, CreateTextFileMakesTheFolderAndReplaces) {
  engine::Runtime rt;
  rrtest::TempDir dir;
  const std::string path = dir / "config/nested/Level.json";
  ASSERT_TRUE(MiscUtils::CreateTextFile(path, "{\"a\":1}"));
  EXPECT_EQ(rrtest::ReadFile(path), "{\"a\":1}");
  // The new text is shorter than the old, 2 bytes against 7, so leftovers from the first write
  // would show.
  ASSERT_TRUE(MiscUtils::CreateTextFile(path, "[]"));
  EXPECT_EQ(rrtest::ReadFile(path), "[]");
  const std::string utf8 = "关卡 ✓";
  ASSERT_TRUE(MiscUtils::CreateTextFile(dir / "u.txt", utf8));
  EXPECT_EQ(rrtest::ReadFile(dir / "u.txt"), utf8);

  engine::Log::SetEcho(false);
  // A regular file holds the name the folder would need, so the folder cannot be made and the
  // write must fail.
  rrtest::WriteFile(dir / "blocker", "a file, not a folder");
  EXPECT_FALSE(MiscUtils::CreateTextFile(dir / "blocker/x.txt", "x"));
  engine::Log::SetEcho(true);
}

TEST(MiscUtilsFiles, FileNames) {
  struct Case {
    const char* path;
    const char* name;
  };
  // Both kinds of slash separate folders and just the last extension is removed. A dot in a folder
  // name does not count, and a name that starts with its single dot is all extension, which leaves
  // nothing.
  const Case cases[] = {{"a/b/Level.json", "Level"}, {"C:\\x\\y.tar.gz", "y.tar"}, {"plain", "plain"},
                        {"dir.v2/file", "file"},     {".hidden", ""},            {"a/b/", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MiscUtils::GetFileName(c.path), c.name);
  }
  // A million here is 1024 × 1024 bytes, so 3145728 gives exactly 3.
  EXPECT_FLOAT_EQ(MiscUtils::GetMillionFromByte(3 * 1024 * 1024), 3.f);
}

TEST(MiscUtilsJson, ReadsFilesAndOrderedDictionaries) {
  engine::Runtime rt;
  rrtest::TempDir dir;
  // The first three bytes are the UTF-8 byte order mark, which must be skipped before parsing.
  rrtest::WriteFile(dir / "ok.json", "\xEF\xBB\xBF{\"k\": [1, 2]}");
  EXPECT_EQ(MiscUtils::GetJsonFromPath(dir / "ok.json")["k"][1], 2);
  engine::Log::SetEcho(false);
  rrtest::WriteFile(dir / "bad.json", "{nope");
  // Broken text and a missing file give the same answer, a JSON null, so callers cannot tell the
  // two apart from the result.
  EXPECT_TRUE(MiscUtils::GetJsonFromPath(dir / "bad.json").is_null());
  EXPECT_TRUE(MiscUtils::GetJsonFromPath(dir / "missing.json").is_null());
  engine::Log::SetEcho(true);

  // Insertion order, not name order.
  const std::vector<std::pair<Shape, float>> dict{{Shape::Star, 1.5f}, {Shape::Circle, 2}, {Shape::Square, 0.1f}};
  // Values are written as strings in short form, so 0.1f reads 0.1 and not its longer binary
  // expansion.
  EXPECT_EQ(MiscUtils::GetJsonDataByDictionary(dict).dump(), R"({"Star":"1.5","Circle":"2","Square":"0.1"})");
  // std::map sorts its keys, so 1 comes first although 2 is listed first.
  const std::map<int, bool> flags{{2, true}, {1, false}};
  EXPECT_EQ(MiscUtils::GetJsonDataByDictionary(flags).dump(), R"({"1":"False","2":"True"})");

  // The index is a position in the dictionary, not an enum value: position 1 holds Circle, whose
  // value is 0.
  EXPECT_EQ(MiscUtils::GetKeyFromIndex(dict, 1), Shape::Circle);
  EXPECT_EQ(MiscUtils::GetKeyFromIndex(dict, 3), std::nullopt);
  EXPECT_EQ(MiscUtils::GetKeyFromIndex(dict, -1), std::nullopt);
}

TEST(MiscUtilsEnum, CountsNamedValues) {
  EXPECT_EQ(MiscUtils::GetEnumCount<Shape>(), 3);
  // A type without an EnumNames specialization counts as having no names.
  EXPECT_EQ(MiscUtils::GetEnumCount<int>(), 0);
  EXPECT_EQ(MiscUtils::FloatText(1e7), "1E+07");
  // Seven significant digits are kept, so 1.2345678 rounds to 1.234568.
  EXPECT_EQ(MiscUtils::FloatText(1.2345678), "1.234568");
  EXPECT_EQ(MiscUtils::GetChannel(), "_Debug");
  EXPECT_EQ(MiscUtils::GetCurrentPlatform(), "Android");
}

}  // namespace

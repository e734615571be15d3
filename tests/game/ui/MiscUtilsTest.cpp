/*
 * Checks MiscUtils on textures, time stamps, files, JSON and enums, then on showing one camera's
 * picture inside another camera's canvas. The first tests make small inputs on the spot and put
 * their files in a temporary folder. The camera tests share a fixture with two cameras and a
 * software screen: GetCameraRawImage joins the second camera to a raw image, a frame is run, and
 * pixels are read back from both the texture and the screen. A frame has to come between a change
 * and the reading, since drawing happens there.
 */
#include "game/ui/MiscUtils.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileUtil.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenOutput.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

enum class Shape { Circle, Square, Star };

}  // namespace

// These strings become the JSON keys in the dictionary test, and the number of entries is what
// GetEnumCount returns.
template <>
struct EnumNames<Shape> {
  static constexpr EnumEntry<Shape> entries[] = {
      {Shape::Circle, "Circle"}, {Shape::Square, "Square"}, {Shape::Star, "Star"}};
};

namespace {

using engine::Color;
using engine::Texture;

// The default tolerance is one step of an 8-bit channel plus a little for float error. A half
// needs it, since 127 / 255 is 0.498 and 128 / 255 is 0.502.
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
  // With a factor of 2, output pixel x samples the source at x / 2. Sampling counts rows from the
  // bottom while GetPixel counts them from the top, so the bottom row of the result is row 3.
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

  // Sizes round up, so a small positive factor still leaves at least one pixel on each side.
  auto odd = MiscUtils::ScaleTextureBilinear(Texture::Create(3, 5), 0.5f);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->width(), 2);   // ceil(1.5)
  EXPECT_EQ(odd->height(), 3);  // ceil(2.5)

  auto sized = MiscUtils::SizeTextureBilinear(src, {6, 1.5f});
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->width(), 6);
  EXPECT_EQ(sized->height(), 2);

  EXPECT_EQ(MiscUtils::ScaleTextureBilinear(nullptr, 2), nullptr);
  EXPECT_EQ(MiscUtils::ScaleTextureBilinear(src, 0), nullptr);
  EXPECT_EQ(MiscUtils::ScaleTextureBilinear(src, -1), nullptr);
  // NaN needs its own check, because every ordered comparison with it is false and a test such as
  // "scale <= 0" would let it pass.
  EXPECT_EQ(MiscUtils::ScaleTextureBilinear(src, std::numeric_limits<float>::quiet_NaN()), nullptr);
  EXPECT_EQ(MiscUtils::SizeTextureBilinear(src, {0, 4}), nullptr);
}

TEST(MiscUtilsTexture, SpriteAndEncodings) {
  engine::Runtime rt;
  auto src = Quad();
  auto sprite = MiscUtils::TextureToSprite(src);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, 2, 2}));
  // The pivot is the bottom-left corner, not the centre, which matters to whoever positions the
  // sprite.
  EXPECT_EQ(sprite->pivot, engine::Vector2(0, 0));
  EXPECT_EQ(MiscUtils::TextureToSprite(nullptr), nullptr);

  const auto png = MiscUtils::EncodeToPNG(*src);
  // The PNG signature is eight bytes long, and its second to fourth bytes spell "PNG".
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  // The last argument tells SDL_image to close the stream itself. The stream reads straight from
  // png, so that buffer has to stay alive during the load.
  SDL_Surface* back = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  ASSERT_NE(back, nullptr);
  Texture decoded(back);
  // PNG is lossless, so the tolerance is 0. Green and blue sit in opposite corners, so a picture
  // flipped either way would fail here.
  ExpectColorNear(decoded.GetPixel(1, 0), {0, 1, 0, 1}, 0);
  ExpectColorNear(decoded.GetPixel(0, 1), {0, 0, 1, 1}, 0);

  // JPEG loses detail, so pixels are not compared, only the two bytes that start every such file.
  const auto jpg = MiscUtils::EncodeToJPG(*src);
  ASSERT_GT(jpg.size(), 3u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
}

// The broken-down time is checked only by converting it back, so its separate fields are not
// pinned here.
TEST(MiscUtilsTime, TimeStampsRoundTrip) {
  const std::tm t = MiscUtils::GetDateTimeByTimeStamp(1700000000);
  EXPECT_EQ(MiscUtils::GetTimeStamp(t), 1700000000);
  using namespace std::chrono;
  const auto epoch = system_clock::time_point{};
  // Time points round to the nearest second and are not cut: 1499 ms gives 1, 1500 ms gives 2.
  EXPECT_EQ(MiscUtils::GetTimeStamp(epoch + milliseconds(1499)), 1);
  EXPECT_EQ(MiscUtils::GetTimeStamp(epoch + milliseconds(1500)), 2);
  EXPECT_EQ(MiscUtils::GetTimeStamp(epoch + seconds(86400)), 86400);
}

TEST(MiscUtilsFiles, FolderListingSkipsEditorFiles) {
  engine::Runtime rt;
  rrtest::TempDir dir;
  std::filesystem::create_directories(dir / "sub/deeper");
  // The ".meta" and ".DS_Store" files must be left out even when the pattern is "*", which would
  // match them.
  for (const char* f : {"a.json", "b.txt", "c.json.meta", ".DS_Store", "sub/d.json", "sub/deeper/e.json"})
    rrtest::WriteFile(dir / f, "x");

  // Paths are made relative and written with forward slashes, so the expected lists suit any
  // platform. Nothing is sorted here, so the order that GetFileInfoFromFolder returns is checked
  // as well.
  auto names = [&](MiscUtils::SearchOption opt, const std::string& pattern) {
    std::vector<std::string> out;
    for (const auto& p : MiscUtils::GetFileInfoFromFolder(dir.path(), opt, pattern))
      out.push_back(std::filesystem::relative(p, dir.path()).generic_string());
    return out;
  };
  using O = MiscUtils::SearchOption;
  // Folders are not listed themselves: "sub" matches the pattern but does not appear.
  EXPECT_EQ(names(O::TopDirectoryOnly, "*"), (std::vector<std::string>{"a.json", "b.txt"}));
  EXPECT_EQ(names(O::TopDirectoryOnly, "*.json"), (std::vector<std::string>{"a.json"}));
  EXPECT_EQ(names(O::AllDirectories, "*.json"),
            (std::vector<std::string>{"a.json", "sub/d.json", "sub/deeper/e.json"}));
  EXPECT_EQ(names(O::AllDirectories, "?.txt"), (std::vector<std::string>{"b.txt"}));
  // A missing folder gives an empty list and does not throw.
  EXPECT_TRUE(MiscUtils::GetFileInfoFromFolder(dir / "missing").empty());
}

TEST(MiscUtilsFiles, CreateTextFileMakesTheFolderAndReplaces) {
  engine::Runtime rt;
  rrtest::TempDir dir;
  const std::string path = dir / "config/nested/Level.json";
  ASSERT_TRUE(MiscUtils::CreateTextFile(path, "{\"a\":1}"));
  EXPECT_EQ(rrtest::ReadFile(path), "{\"a\":1}");
  // The second text is shorter than the first, 2 bytes after 7, so a write that failed to truncate
  // the file would leave a tail behind.
  ASSERT_TRUE(MiscUtils::CreateTextFile(path, "[]"));
  EXPECT_EQ(rrtest::ReadFile(path), "[]");
  const std::string utf8 = "关卡 ✓";
  ASSERT_TRUE(MiscUtils::CreateTextFile(dir / "u.txt", utf8));
  // The bytes come back unchanged, which also shows that no byte order mark is put in front.
  EXPECT_EQ(rrtest::ReadFile(dir / "u.txt"), utf8);

  engine::Log::SetEcho(false);
  // A plain file stands where the folder would have to be, so the folder cannot be created. The
  // failure comes back as false, not as an exception.
  rrtest::WriteFile(dir / "blocker", "a file, not a folder");
  EXPECT_FALSE(MiscUtils::CreateTextFile(dir / "blocker/x.txt", "x"));
  engine::Log::SetEcho(true);
}

TEST(MiscUtilsFiles, FileNames) {
  struct Case {
    const char* path;
    const char* name;
  };
  // Both kinds of slash separate folders, and only the last extension is removed. A dot in a
  // folder name does not count. A name that is all extension, or a path that ends in a slash,
  // gives an empty string.
  const Case cases[] = {{"a/b/Level.json", "Level"},
                        {"C:\\x\\y.tar.gz", "y.tar"},
                        {"plain", "plain"},
                        {"dir.v2/file", "file"},
                        {".hidden", ""},
                        {"a/b/", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MiscUtils::GetFileName(c.path), c.name);
  }
  // A million here is 1024 × 1024 bytes, not 1000000.
  EXPECT_FLOAT_EQ(MiscUtils::GetMillionFromByte(3 * 1024 * 1024), 3.f);
}

TEST(MiscUtilsJson, ReadsFilesAndOrderedDictionaries) {
  engine::Runtime rt;
  rrtest::TempDir dir;
  // The file starts with a UTF-8 byte order mark, which the reader has to skip before parsing.
  rrtest::WriteFile(dir / "ok.json", "\xEF\xBB\xBF{\"k\": [1, 2]}");
  EXPECT_EQ(MiscUtils::GetJsonFromPath(dir / "ok.json")["k"][1], 2);
  engine::Log::SetEcho(false);
  rrtest::WriteFile(dir / "bad.json", "{nope");
  // Broken and missing files both give a null value, so a caller cannot tell the two apart by the
  // result.
  EXPECT_TRUE(MiscUtils::GetJsonFromPath(dir / "bad.json").is_null());
  EXPECT_TRUE(MiscUtils::GetJsonFromPath(dir / "missing.json").is_null());
  engine::Log::SetEcho(true);

  // Insertion order, not name order.
  const std::vector<std::pair<Shape, float>> dict{{Shape::Star, 1.5f}, {Shape::Circle, 2}, {Shape::Square, 0.1f}};
  // Numbers are written as strings in their short form: 0.1f becomes "0.1", not the longer decimal
  // that the float really holds.
  EXPECT_EQ(MiscUtils::GetJsonDataByDictionary(dict).dump(), R"({"Star":"1.5","Circle":"2","Square":"0.1"})");
  // A std::map iterates by key, so 1 comes first although 2 is listed first. Booleans are written
  // with a capital letter.
  const std::map<int, bool> flags{{2, true}, {1, false}};
  EXPECT_EQ(MiscUtils::GetJsonDataByDictionary(flags).dump(), R"({"1":"False","2":"True"})");

  EXPECT_EQ(MiscUtils::GetKeyFromIndex(dict, 1), Shape::Circle);
  // Three entries make 2 the last valid index. Anything outside gives an empty optional, since any
  // Shape could be a real key.
  EXPECT_EQ(MiscUtils::GetKeyFromIndex(dict, 3), std::nullopt);
  EXPECT_EQ(MiscUtils::GetKeyFromIndex(dict, -1), std::nullopt);
}

TEST(MiscUtilsEnum, CountsNamedValues) {
  EXPECT_EQ(MiscUtils::GetEnumCount<Shape>(), 3);
  // A type without a name table counts as 0 and still compiles.
  EXPECT_EQ(MiscUtils::GetEnumCount<int>(), 0);
  // Text keeps at most seven significant digits. 1e7 has eight digits before the point, so it
  // switches to exponent form.
  EXPECT_EQ(MiscUtils::FloatText(1e7), "1E+07");
  EXPECT_EQ(MiscUtils::FloatText(1.2345678), "1.234568");
  EXPECT_EQ(MiscUtils::GetChannel(), "_Debug");
  EXPECT_EQ(MiscUtils::GetCurrentPlatform(), "Android");
}

}  // namespace

namespace camera_target {

using namespace engine;

// A second camera sees a canvas of its own: a red square on its blue background. Its picture goes
// through a raw image on the main canvas, whose camera clears to black.
class CameraRawImageTest : public uitest::UiFixture {
protected:
  CameraRawImageTest() : uitest::UiFixture(320, 200) {
    SceneObject* mainCamera = rt.CreateRoot("Main Camera");
    mainCamera->tag = "MainCamera";
    mainCamera->AddComponent<Camera>();
    canvas = MakeCanvas();
    // The image spans -430 to -270 units across, while the square on the other canvas spans -200
    // to 200. The middle of the screen is thus free to show whether the second canvas is drawn
    // there by mistake.
    raw = MakeRect(canvas, "view", {-350, 0}, {160, 100})->AddComponent<RawImage>();

    shotCamera = rt.CreateRoot("Shot Camera")->AddComponent<Camera>();
    shotCamera->backgroundColor = Color{0, 0, 1, 1};
    SceneObject* shot = MakeCanvas("Shot", 1);
    // This ties the canvas to the second camera, so the square goes wherever that camera draws.
    shot->GetComponent<Canvas>()->worldCamera = shotCamera;
    MakeImage(shot, "square", {0, 0}, {400, 400}, Color{1, 0, 0, 1});
    ScreenOutput::Attach(rt, &screen);
  }
  // Detaching comes first because a destructor's body runs before its members are destroyed, and
  // rt belongs to the base class, so both are still alive here.
  ~CameraRawImageTest() override { ScreenOutput::Detach(rt, &screen); }

  static Color ScreenPixel(const SdlRenderer& r, Vector2 window) {
    const std::shared_ptr<Texture> shot = r.ReadScreen();
    return shot ? shot->GetPixel(static_cast<int>(window.x), static_cast<int>(window.y)) : Color{};
  }

  // The size has to match the one given to the base fixture, or window points would fall on the
  // wrong pixels.
  SdlRenderer screen{320, 200};
  SceneObject* canvas = nullptr;
  RawImage* raw = nullptr;
  Camera* shotCamera = nullptr;
};

// The tolerance is about five 8-bit steps, and alpha is not compared.
bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

TEST_F(CameraRawImageTest, TheRawImageShowsWhatTheCameraDrawsIntoItsTexture) {
  MiscUtils::GetCameraRawImage(raw, shotCamera);
  ASSERT_NE(shotCamera->targetTexture, nullptr);
  EXPECT_EQ(raw->texture, shotCamera->targetTexture) << "the raw image shows the camera's texture";
  // The camera's targetTexture keeps this object reachable, so the reference must not be used
  // after another target replaces it.
  const RenderTexture& target = *shotCamera->targetTexture;
  EXPECT_EQ(target.width(), 160) << "the raw image's size";
  EXPECT_EQ(target.height(), 100);
  EXPECT_EQ(target.depth, 24);
  EXPECT_EQ(target.format, RenderTexture::Format::ARGB32);
  EXPECT_TRUE(target.useMipMap);
  EXPECT_EQ(target.filterMode, RenderTexture::FilterMode::Trilinear);
  EXPECT_EQ(target.antiAliasing, 4);

  Frame();
  // The square is 400 of the canvas's 1136 units wide: 56 of the texture's 160 pixels.
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, black{0, 0, 0, 1};
  struct Probe {
    int x, y;
    Color expected;
  };
  // The probes lie on both sides of the square's edge: pixel 56 is 24 from the middle and red,
  // pixel 50 is 30 away and blue.
  for (const Probe& p : {Probe{80, 50, red}, Probe{56, 30, red}, Probe{103, 69, red}, Probe{2, 2, blue},
                         Probe{50, 50, blue}, Probe{157, 97, blue}}) {
    SCOPED_TRACE(testing::Message() << "texture pixel " << p.x << "," << p.y);
    EXPECT_TRUE(Near(target.GetPixel(p.x, p.y), p.expected));
  }
  // On the screen: the camera's picture where the raw image is, and nothing of its canvas where
  // that canvas would lie if it were drawn there.
  EXPECT_TRUE(Near(ScreenPixel(screen, WindowOf(raw->gameObject())), red));
  // The image reaches 80 units sideways and 50 up from its centre, so this point is still inside
  // it, near a corner, where the background shows.
  EXPECT_TRUE(Near(ScreenPixel(screen, WindowOf(raw->gameObject(), {-70, 40})), blue));
  EXPECT_TRUE(Near(ScreenPixel(screen, {160, 100}), black));

  // A change in the camera's scene shows in the next frame.
  rt.Find("Shot/square")->GetComponent<Image>()->color = Color{0, 1, 0, 1};
  // GetCameraRawImage is not called again: once joined, the camera keeps feeding the same texture.
  Frame();
  EXPECT_TRUE(Near(target.GetPixel(80, 50), (Color{0, 1, 0, 1})));
}

// A target is drawn, like the screen, only when what it shows changed: a still scene showing one
// draws nothing, and a change in its camera's view reaches the texture and the screen in the
// same frame.
TEST_F(CameraRawImageTest, AStillTargetIsNotDrawnAndAChangeInItsViewIsDrawnInTheSameFrame) {
  MiscUtils::GetCameraRawImage(raw, shotCamera);
  const RenderTexture& target = *shotCamera->targetTexture;
  // Each frame is shown, as a backend does, so that drawnSincePresent tells whether it drew.
  auto frame = [&] {
    Frame();
    // This has to be read before Present, which starts the count afresh.
    const bool drawn = screen.drawnSincePresent();
    screen.Present();
    return drawn;
  };
  // The first frame has to draw, otherwise the still frames below would prove nothing.
  ASSERT_TRUE(frame());
  const uint32_t version = target.version();
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(frame()) << "still frame " << i;
    EXPECT_EQ(target.version(), version) << "still frame " << i;
  }

  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  // Each change, and a texture pixel (on row 50) that shows it; the raw image's rectangle is as
  // many units wide as the texture is pixels.
  struct Change {
    const char* what;
    std::function<void()> make;
    int x;
    Color expected;
  };
  // The changes add up, because nothing is reset between them. The third still expects green since
  // the second left the background that way, so there the new version number is the proof of a
  // redraw.
  const Change changes[] = {
      // Looking left, the camera sees the square further right: it covered pixels 56 to 103.
      {"the camera moves",
       [&] {
         shotCamera->transform()->setPosition({-2.5f, 0, 0});
       },
       120, red},
      {"its background colour", [&] { shotCamera->backgroundColor = green; }, 10, green},
      {"a picture changed in place, marked", [] { ScreenOutput::MarkChanged(); }, 10, green},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // The version is taken before the change is made, so the comparison below covers both the
    // change and its frame.
    const uint32_t before = target.version();
    c.make();
    EXPECT_TRUE(frame());
    EXPECT_NE(target.version(), before) << "the target is drawn";
    EXPECT_TRUE(Near(target.GetPixel(c.x, 50), c.expected));
    // The offset is measured from the image's centre, which is texture pixel 80: pixel 120 lies 40
    // units to the right.
    EXPECT_TRUE(Near(ScreenPixel(screen, WindowOf(raw->gameObject(), {c.x - 80.f, 0})), c.expected))
        << "the screen shows it in the same frame";
    EXPECT_FALSE(frame()) << "and then nothing until the next change";
  }
}

TEST_F(CameraRawImageTest, AMissingRawImageOrCameraIsOneLogLineAndNothingElse) {
  Log::SetEcho(false);
  for (const auto& [image, camera] :
       {std::pair<RawImage*, Camera*>{nullptr, shotCamera}, {raw, nullptr}, {nullptr, nullptr}}) {
    // Clearing in every round makes the count belong to one pair, so two missing arguments must
    // also give a single line.
    Log::Clear();
    MiscUtils::GetCameraRawImage(image, camera);
    EXPECT_EQ(Log::Count("RowImage或Camera不存在！"), 1u);
  }
  Log::SetEcho(true);
  // A failed call must leave nothing half joined, so the argument that was present is checked for
  // being untouched as well.
  EXPECT_EQ(shotCamera->targetTexture, nullptr);
  EXPECT_EQ(raw->texture, nullptr);
  // Without a target the second camera's canvas lands on the screen, so the middle, black in the
  // joined case, is now red.
  Frame();
  EXPECT_TRUE(Near(ScreenPixel(screen, {160, 100}), (Color{1, 0, 0, 1}))) << "the camera still draws onto the screen";
}

}  // namespace camera_target

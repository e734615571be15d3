/*
 * Checks that a picture's declared size is read from its header and refused when too large or
 * malformed, before a decoder sees it. The header tests feed handmade PNG and JPEG bytes straight
 * to ReadPictureHeader and DecodePicture, then run the header check over the pictures in the
 * default asset roots. The fixture at the end puts such files behind a template and loads it
 * through the database, both directly and after a prefetch. There the screen must still be built,
 * with a single log line for the bad picture.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetPrefetch.h"
#include "engine/assets/PictureCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "tests/engine/assets/PictureBomb.h"
#include "tests/engine/assets/TempAssets.h"

using namespace engine;
using rrtest::QuietLog;
using rrtest::TempAssets;

namespace {

// A real w x h JPEG, encoded here.
std::string Jpeg(int w, int h) {
  // The encoder writes into a fixed 64 KB buffer, ample for the few pixels used here. The stream
  // position after saving is the encoded length, so it is read before the stream is closed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 100, 50));
  std::string out(64 * 1024, '\0');
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  IMG_SaveJPG_RW(s, rw, 0, 90);
  out.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

// `jpeg` with its frame header (found past the other segments) declaring w x h.
std::string JpegDeclaring(std::string jpeg, uint16_t w, uint16_t h) {
  // Starts past the two-byte start marker. A segment is a two-byte marker followed by a big-endian
  // length that counts itself but not the marker, hence the extra 2: a length of 16 moves i from 2
  // to 20.
  size_t i = 2;
  while (i + 9 < jpeg.size() && static_cast<uint8_t>(jpeg[i + 1]) != 0xC0)
    i += 2 + (static_cast<uint8_t>(jpeg[i + 2]) << 8 | static_cast<uint8_t>(jpeg[i + 3]));
  // After the marker, length and precision byte come the height and then the width, high byte
  // first. 30000 is 0x7530, stored as 0x75 0x30. The pixel data is left alone, so only the
  // declared size changes.
  jpeg[i + 5] = static_cast<char>(h >> 8), jpeg[i + 6] = static_cast<char>(h);
  jpeg[i + 7] = static_cast<char>(w >> 8), jpeg[i + 8] = static_cast<char>(w);
  return jpeg;
}

// One byte string and what the header check must say of it. A width of 0 marks a refusal, and the
// reason is matched as a substring, so the full wording may change around it.
struct HeaderCase {
  const char* what;
  std::string bytes;
  uint32_t width, height;  // 0: refused
  const char* why;         // a part of the reason given
};

TEST(PictureHeader, SizeIsReadFromTheHeaderAndCheckedBeforeDecoding) {
  const std::string jpeg = Jpeg(5, 4);
  // Offset of the frame header, used below to cut the file just before it. The walk has no bound
  // because this JPEG was just encoded and contains that marker.
  const size_t sof = [&] {
    size_t i = 2;
    while (static_cast<uint8_t>(jpeg[i + 1]) != 0xC0)
      i += 2 + (static_cast<uint8_t>(jpeg[i + 2]) << 8 | static_cast<uint8_t>(jpeg[i + 3]));
    return i;
  }();
  // Puts a start-of-scan marker directly after the start marker, so image data appears to begin
  // before any size was given.
  std::string scanFirst = jpeg.substr(0, 2) + "\xff\xda" + jpeg.substr(2);
  // A note after the image header, and the file cut right after it: the decoder would skip the
  // note's stale copy for ever.
  std::string note;
  rrtest::PutPngChunk(note, "tEXt", std::string("Title\0x", 7));
  // 33 bytes are the 8 of the signature plus the whole image header chunk: 4 for length, 4 for
  // type, 13 of data and 4 of checksum.
  const std::string cutAfterNote = rrtest::PngOfZeros(3, 2).substr(0, 33) + note;
  std::string noEnd = rrtest::PngOfZeros(3, 2);
  // The end chunk carries no data, so it is exactly 12 bytes: length, type and checksum.
  noEnd.resize(noEnd.size() - 12);
  std::string chunkFirst = rrtest::PngHeaderOnly(4, 4);
  // The first chunk's type sits at offset 12, after the signature and the length field.
  chunkFirst.replace(12, 4, "tEXt");
  // The byte budget is tested at its edge: 4096 x 4096 at 4 bytes a pixel is 64 MB and passes,
  // while one more column is refused. The header-only PNGs that pass hold no image data, so a pass
  // speaks for the size and the chunk layout, not for the pixels.
  const HeaderCase cases[] = {
      {"small PNG", rrtest::PngOfZeros(3, 2), 3, 2, ""},
      {"widest PNG", rrtest::PngHeaderOnly(kMaxPictureSide, 1), kMaxPictureSide, 1, ""},
      {"PNG at the byte budget", rrtest::PngHeaderOnly(4096, 4096), 4096, 4096, ""},
      {"PNG bomb", rrtest::PngHeaderOnly(30000, 30000), 0, 0, "declares 30000x30000 pixels"},
      {"PNG a pixel too wide", rrtest::PngHeaderOnly(kMaxPictureSide + 1, 1), 0, 0, "pixels a side"},
      {"PNG over the byte budget", rrtest::PngHeaderOnly(4097, 4096), 0, 0, "MB decoded"},
      {"PNG of no rows", rrtest::PngHeaderOnly(10, 0), 0, 0, "declares 10x0"},
      {"PNG over 2^31 a side", rrtest::PngHeaderOnly(0x80000001u, 1), 0, 0, "declares 2147483649x1"},
      {"PNG cut after its signature", rrtest::PngHeaderOnly(4, 4).substr(0, 12), 0, 0, "cut short"},
      {"PNG cut after a note", cutAfterNote, 0, 0, "cut short"},
      {"PNG without its end marker", noEnd, 0, 0, "cut short"},
      {"PNG cut inside its image data", rrtest::PngOfZeros(300, 300).substr(0, 60), 0, 0, "cut short"},
      {"PNG starting with another chunk", chunkFirst, 0, 0, "image header"},
      {"small JPEG", jpeg, 5, 4, ""},
      {"JPEG bomb", JpegDeclaring(jpeg, 30000, 30000), 0, 0, "declares 30000x30000 pixels"},
      {"JPEG of no rows (size given later)", JpegDeclaring(jpeg, 7, 0), 0, 0, "declares 7x0"},
      {"JPEG cut before its frame header", jpeg.substr(0, sof), 0, 0, "ends before its frame header"},
      {"JPEG with image data first", scanFirst, 0, 0, "no frame header"},
      {"JPEG with a segment too short", std::string("\xff\xd8\xff\xe0\x00\x01", 6), 0, 0, "impossible length"},
      {"GIF", std::string("GIF89a\x10\x00\x10\x00", 10), 0, 0, "not a PNG or JPEG"},
      {"nothing", "", 0, 0, "not a PNG or JPEG"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
    std::string why;
    const std::optional<PictureHeader> header = ReadPictureHeader(data, c.bytes.size(), &why);
    if (c.width == 0) {
      EXPECT_FALSE(header);
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      // Decoding must refuse the same bytes by itself, and takes a null reason pointer from
      // callers that do not want the text.
      EXPECT_EQ(DecodePicture(data, c.bytes.size(), nullptr), nullptr);
      continue;
    }
    ASSERT_TRUE(header) << why;
    EXPECT_EQ(header->width, c.width);
    EXPECT_EQ(header->height, c.height);
  }
  // The small ones hold their data: each decodes, by its own decoder, to the size read.
  for (const HeaderCase& c : cases) {
    // Only these entries hold pixels that can be decoded; the other accepted ones are bare
    // headers.
    if (std::string_view(c.what).substr(0, 6) != "small ") continue;
    SCOPED_TRACE(c.what);
    std::string why;
    SDL_Surface* s = DecodePicture(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(static_cast<uint32_t>(s->w), c.width);
    EXPECT_EQ(static_cast<uint32_t>(s->h), c.height);
    // The caller owns the surface that DecodePicture returns.
    SDL_FreeSurface(s);
  }
}

// The limits leave room for every picture the game ships.
TEST(PictureHeader, EveryShippedPictureIsWithinTheLimits) {
  // Guards against a pass that looked at nothing, for example when no root has a Sprites folder.
  size_t checked = 0;
  for (const std::filesystem::path& root : AssetDatabase::DefaultRoots()) {
    // Iterating over a folder that does not exist would throw, so such roots are skipped.
    if (!std::filesystem::is_directory(root / "Sprites")) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Sprites")) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".png" && ext != ".jpg") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes(std::istreambuf_iterator<char>(in), {});
      std::string why;
      EXPECT_TRUE(ReadPictureHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &why))
          << entry.path() << ": " << why;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0u);
}

// Sets up a screen whose root image is Main/bg and whose child shows a good logo. The bg file is
// left out here because each case writes its own bytes.
class HostilePictureTest : public ::testing::Test {
protected:
  Runtime rt;
  TempAssets root;
  AssetDatabase& db = AssetDatabase::Current();
  void SetUp() override {
    db.SetRoots({root.root});
    root.WritePng("Sprites/Main/logo.png", 4, 2, 10, 20, 30);
    root.Write("Templates/Main.json", R"({"name": "Main", "components": [{"type": "Image", "sprite": "Main/bg"}],
      "children": [{"name": "logo", "components": [{"type": "Image", "sprite": "Main/logo"}]}]})");
  }
};

// Each picture is refused with one line naming it, once per run, and the screen is built without
// it, whether it was read ahead or loaded on the spot.
TEST_F(HostilePictureTest, IsRefusedOnceAndTheRestLoads) {
  QuietLog quiet;
  std::string note;
  rrtest::PutPngChunk(note, "tEXt", std::string("Title\0x", 7));
  const struct {
    const char* what;
    std::string bytes;
    const char* line;
  } cases[] = {
      // 3.5 MB on disk, 3.6 GB once decoded: the decoder writes past a buffer it can not index.
      {"bomb", rrtest::PngOfZeros(30000, 30000), "Sprites/Main/bg.png: refused: declares 30000x30000 pixels"},
      // The decoder never returns.
      {"cut after a note", rrtest::PngOfZeros(3, 2).substr(0, 33) + note,
       "Sprites/Main/bg.png: refused: the PNG is cut short"},
  };
  for (const auto& c : cases) {
    root.Write("Sprites/Main/bg.png", c.bytes);
    for (bool readAhead : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (readAhead ? ", read ahead" : ", loaded on the spot"));
      // Both passes use the same file, so the cache must be emptied for the second to meet it
      // afresh; clearing also lets the refusal be reported again. The log is cleared with it,
      // which keeps the counts per pass.
      db.ClearCache();
      Log::Clear();
      if (readAhead) {
        db.Prefetch({"Main"});
        db.prefetch()->WaitIdle();
      }
      SceneObject* screen = db.InstantiateTemplate("Main");
      ASSERT_TRUE(screen);
      EXPECT_FALSE(screen->GetComponent<Image>()->sprite);
      // The good picture beside the refused one must still arrive.
      ASSERT_TRUE(screen->Find("logo")->GetComponent<Image>()->sprite);
      // Beside the template's own line about the sprite it lacks.
      EXPECT_EQ(Log::Count(c.line), 1u);
      // Together with the check above, this means the only line naming the file is the refusal
      // itself.
      EXPECT_EQ(Log::Count("bg.png"), 1u);
      // Asking again stays empty and adds nothing to the log, so the refusal is remembered until
      // the cache is cleared.
      const size_t lines = Log::Lines().size();
      EXPECT_FALSE(db.LoadSprite("Main/bg"));
      EXPECT_EQ(Log::Lines().size(), lines);
      DestroyImmediate(screen);
    }
  }
}

}  // namespace

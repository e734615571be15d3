/*
 * Gathers helpers for textures, time stamps, files and number text that keep no state between
 * calls. Both scaling functions check their input and work out the output size, then leave the
 * pixel work to Resample. Expected failures come back as values, not exceptions: a null texture,
 * an empty list, false or a JSON null, in some cases with a log line. Folder listing passes names
 * through EndsWith and WildcardMatch, then sorts what is left.
 */
#include "game/ui/MiscUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/platform/FileUtil.h"

namespace {

// The texture's pixels in bottom-up rows, as the engine's texture space counts them.
engine::Color PixelBottomUp(const engine::Texture& t, int x, int y) { return t.GetPixel(x, t.height() - 1 - y); }

// Bilinear sampling: an output pixel is mapped back to the source by dividing by `fx` and `fy`
// (output size over source size), and the four pixels around that point are blended. With width 2
// and factor 2, x = 1 maps to 0.5, an even mix of columns 0 and 1. Callers must pass a source with
// a surface and factors above 0.
std::shared_ptr<engine::Texture> Resample(const std::shared_ptr<engine::Texture>& src, float fx, float fy, int outW,
                                          int outH) {
  auto out = engine::Texture::Create(outW, outH);
  if (!out || !out->surface()) return nullptr;
  const int w = src->width(), h = src->height();
  for (int y = 0; y < outH; ++y) {
    const float v = static_cast<float>(y) / fy;
    // The clamp holds the index inside the image should the division round up to `h`.
    const int y0 = std::min(static_cast<int>(std::floor(v)), h - 1);
    // Past the last row the neighbour is the row itself, so the edge colour repeats instead of
    // reading outside the image.
    const int y1 = std::min(y0 + 1, h - 1);
    const float ty = v - static_cast<float>(y0);
    for (int x = 0; x < outW; ++x) {
      const float u = static_cast<float>(x) / fx;
      const int x0 = std::min(static_cast<int>(std::floor(u)), w - 1);
      const int x1 = std::min(x0 + 1, w - 1);
      const float tx = u - static_cast<float>(x0);
      const engine::Color c00 = PixelBottomUp(*src, x0, y0), c10 = PixelBottomUp(*src, x1, y0);
      const engine::Color c01 = PixelBottomUp(*src, x0, y1), c11 = PixelBottomUp(*src, x1, y1);
      const engine::Color bottom = engine::Color::Lerp(c00, c10, tx), top = engine::Color::Lerp(c01, c11, tx);
      engine::Color c = engine::Color::Lerp(bottom, top, ty);
      c = {engine::Mathf::Clamp01(c.r), engine::Mathf::Clamp01(c.g), engine::Mathf::Clamp01(c.b),
           engine::Mathf::Clamp01(c.a)};
      // Rows were counted from the bottom, so the row is flipped back for SetPixel, matching
      // PixelBottomUp.
      out->SetPixel(x, outH - 1 - y, c);
    }
  }
  return out;
}

// Refuses NaN, infinity, zero and negative factors, because Resample divides by them.
bool ValidFactor(float f) { return std::isfinite(f) && f > 0; }

// '*' and '?' wildcards over a whole file name.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Greedy matching that remembers only the latest '*'. On a mismatch that star takes one more
  // character and matching resumes behind it: "*ab" against "aab" fails at the second 'a', the
  // star swallows the first, and the rest fits.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The star starts out matching nothing; `starN` is where the text after it was first tried.
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so only stars, which may match nothing, can be left over in the pattern.
  return p == pattern.size();
}

bool EndsWith(std::string_view s, std::string_view tail) {
  // The size test comes first because the subtraction would wrap round for a shorter `s`.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

std::shared_ptr<engine::Texture> MiscUtils::ScaleTextureBilinear(
    const std::shared_ptr<engine::Texture>& originalTexture, float scaleFactor) {
  if (!originalTexture || !originalTexture->surface() || !ValidFactor(scaleFactor)) return nullptr;
  // Rounded up so that a fraction of a pixel still gets one: 10 × 0.25 = 2.5 gives 3. The size
  // stays a double until the limits are checked, so a huge factor cannot overflow the int.
  const double w = std::ceil(static_cast<double>(originalTexture->width()) * scaleFactor);
  const double h = std::ceil(static_cast<double>(originalTexture->height()) * scaleFactor);
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return nullptr;
  return Resample(originalTexture, scaleFactor, scaleFactor, static_cast<int>(w), static_cast<int>(h));
}

// Each axis has its own factor, so a size of another aspect stretches the picture. A fractional
// size is rounded up for the pixel count, while the factors use it unrounded.
std::shared_ptr<engine::Texture> MiscUtils::SizeTextureBilinear(const std::shared_ptr<engine::Texture>& originalTexture,
                                                                engine::Vector2 size) {
  if (!originalTexture || !originalTexture->surface() || originalTexture->width() <= 0 ||
      originalTexture->height() <= 0)
    return nullptr;
  const float fx = size.x / static_cast<float>(originalTexture->width());
  const float fy = size.y / static_cast<float>(originalTexture->height());
  // Also rejects a zero or negative size, which is why only the upper limit is checked below.
  if (!ValidFactor(fx) || !ValidFactor(fy)) return nullptr;
  const double w = std::ceil(size.x), h = std::ceil(size.y);
  if (w > 16384 || h > 16384) return nullptr;
  return Resample(originalTexture, fx, fy, static_cast<int>(w), static_cast<int>(h));
}

// The sprite shares the texture instead of copying its pixels, so later changes to the texture
// show in it. It covers the whole texture, with the pivot at (0, 0).
engine::SpritePtr MiscUtils::TextureToSprite(const std::shared_ptr<engine::Texture>& texture) {
  if (!texture) return nullptr;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = texture->name();
  sprite->texture = texture;
  sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  sprite->pivot = {0, 0};
  return sprite;
}

std::vector<uint8_t> MiscUtils::EncodeToPNG(const engine::Texture& texture) { return texture.EncodePng(); }

std::vector<uint8_t> MiscUtils::EncodeToJPG(const engine::Texture& texture, int quality) {
  return texture.EncodeJpeg(quality);
}

std::tm MiscUtils::GetDateTimeByTimeStamp(int64_t timeStamp) {
  const std::time_t t = static_cast<std::time_t>(timeStamp);
  std::tm out{};
  // Seconds since the epoch in, local time out. The _r form fills our own struct instead of a
  // buffer shared with other callers.
  localtime_r(&t, &out);
  return out;
}

int64_t MiscUtils::GetTimeStamp(std::chrono::system_clock::time_point time) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  // Rounds to the nearest second instead of cutting: 1499 ms gives 1 and 1500 ms gives 2.
  return static_cast<int64_t>(std::llround(static_cast<double>(ms) / 1000.0));
}

int64_t MiscUtils::GetTimeStamp(const std::tm& localTime) {
  // mktime normalises the struct it is given, so it works on a copy. It reads the fields as local
  // time, the reverse of GetDateTimeByTimeStamp, and returns -1 for a time it cannot represent.
  std::tm copy = localTime;
  return static_cast<int64_t>(std::mktime(&copy));
}

std::vector<std::filesystem::path> MiscUtils::GetFileInfoFromFolder(const std::string& folderPath, SearchOption option,
                                                                    const std::string& searchPattern) {
  namespace fs = std::filesystem;
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(folderPath, ec)) return out;
  auto consider = [&](const fs::directory_entry& e) {
    // An error code of its own: a failure on one entry skips that entry, whereas one in `ec` would
    // end the whole walk.
    std::error_code fec;
    if (!e.is_regular_file(fec)) return;
    const std::string name = e.path().filename().string();
    if (EndsWith(name, ".DS_Store") || EndsWith(name, ".meta")) return;
    if (WildcardMatch(searchPattern.empty() ? "*" : searchPattern, name)) out.push_back(e.path());
  };
  if (option == SearchOption::AllDirectories) {
    // increment(ec) is used instead of ++, which would throw. An error ends the walk, and the
    // files found so far are still returned.
    for (fs::recursive_directory_iterator it(folderPath, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
      consider(*it);
  } else {
    for (fs::directory_iterator it(folderPath, ec), end; !ec && it != end; it.increment(ec)) consider(*it);
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

bool MiscUtils::CreateTextFile(const std::string& filePath, std::string_view contents) {
  const std::string dir = engine::FileUtil::ParentOf(filePath);
  // The folder must be there before the write. Only a failure to create it is logged here; a
  // failed write is just returned as false.
  if (!engine::FileUtil::DirectoryExists(dir) && !engine::FileUtil::CreateDirectories(dir)) {
    engine::Log::Error("[ERROR] cannot create the folder " + dir);
    return false;
  }
  return engine::FileUtil::WriteAllTextAtomic(filePath, contents);
}

std::string MiscUtils::GetFileName(std::string_view path) {
  // The folders go first, so a dot in one of them is not taken for an extension: "v1.2/readme"
  // gives "readme". Only the last extension is cut: "a/b.tar.gz" gives "b.tar".
  const size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

// A missing file and malformed text both give a JSON null, the same value as a file holding just
// `null`; the log tells them apart.
nlohmann::json MiscUtils::GetJsonFromPath(const std::string& path) {
  const auto text = engine::FileUtil::ReadAllText(path);
  if (!text) {
    engine::Log::Error("[ERROR] no JSON file at " + path);
    return nullptr;
  }
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Error("[ERROR] " + path + " is not JSON: " + e.what());
    return nullptr;
  }
}

std::string MiscUtils::FloatText(double v, int digits) {
  // Handled before printing, since printf would write "nan" and "inf".
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // `digits` counts significant digits, not decimals, and %g drops trailing zeros: with 7 digits,
  // 1.5 stays "1.5" and 10000000 turns to exponent form.
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  std::string s = buf;
  // printf writes "1e+07"; the game's number format writes "1E+07".
  if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
  return s;
}

// Camera and image end up sharing one render target: the camera draws into it and the image shows
// it. Its size is taken from the image once, with fractions cut, so a later resize needs another
// call, which makes a new target and replaces it on both.
void MiscUtils::GetCameraRawImage(engine::RawImage* img, engine::Camera* ca) {
  if (!img || !ca) {
    engine::Log::Info("RowImage或Camera不存在！");
    return;
  }
  const engine::RectTransform* rect = img->rectTransform();
  const engine::Rect size = rect ? rect->rect() : engine::Rect{};
  auto target = std::make_shared<engine::RenderTexture>(static_cast<int>(size.width), static_cast<int>(size.height), 24,
                                                        engine::RenderTexture::Format::ARGB32);
  target->useMipMap = true;
  target->filterMode = engine::RenderTexture::FilterMode::Trilinear;
  target->antiAliasing = 4;
  ca->targetTexture = target;
  img->texture = target;
}

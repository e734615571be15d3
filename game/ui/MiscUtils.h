#pragma once
// Files, JSON, time stamps and texture helpers shared by the game. Stateless; main thread only.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"
#include "game/ui/EnumNames.h"

namespace engine {
class Camera;
class RawImage;
}  // namespace engine

class MiscUtils {
public:
  enum class SearchOption { TopDirectoryOnly = 0, AllDirectories = 1 };

  // --- textures -------------------------------------------------------------------------------
  // A new texture of ceil(width × factor) × ceil(height × factor) pixels, each sampled bilinearly
  // from the source at (x / factor, y / factor) counted from the bottom-left (the engine's texture
  // space), neighbours clamped to the last column and row. nullptr for a missing texture, a factor
  // that is not a positive finite number, or an empty result.
  static std::shared_ptr<engine::Texture> ScaleTextureBilinear(const std::shared_ptr<engine::Texture>& originalTexture,
                                                               float scaleFactor);
  // The same resampling to ceil(size.x) × ceil(size.y) pixels, with a factor per axis.
  static std::shared_ptr<engine::Texture> SizeTextureBilinear(const std::shared_ptr<engine::Texture>& originalTexture,
                                                              engine::Vector2 size);
  // A sprite over the whole texture with its pivot at (0, 0); nullptr for a missing texture.
  static engine::SpritePtr TextureToSprite(const std::shared_ptr<engine::Texture>& texture);
  // PNG / JPEG bytes of a texture (JPEG drops alpha); empty on failure (logged).
  static std::vector<uint8_t> EncodeToPNG(const engine::Texture& texture);
  static std::vector<uint8_t> EncodeToJPG(const engine::Texture& texture, int quality = 75);
  // The camera draws into a new render texture of the raw image's size (its rectangle in canvas
  // units, whole pixels), which the raw image shows from the next drawn frame on. A missing raw
  // image or camera is one log line and changes nothing.
  static void GetCameraRawImage(engine::RawImage* img, engine::Camera* ca);

  // --- time -----------------------------------------------------------------------------------
  // 1 January 1970 00:00:00 UTC plus `timeStamp` seconds, as local calendar time.
  static std::tm GetDateTimeByTimeStamp(int64_t timeStamp);
  // Seconds from 1 January 1970 00:00:00 UTC to `time`, rounded to the nearest second.
  static int64_t GetTimeStamp(std::chrono::system_clock::time_point time);
  // The same for a local calendar time (as GetDateTimeByTimeStamp returns it).
  static int64_t GetTimeStamp(const std::tm& localTime);

  // --- files ----------------------------------------------------------------------------------
  // Files in the folder (and, with AllDirectories, in every folder below it) whose names match
  // `searchPattern` ('*' any run of characters, '?' one character), without names ending in
  // ".DS_Store" or ".meta"; sorted by path. Empty when the folder does not exist.
  static std::vector<std::filesystem::path> GetFileInfoFromFolder(const std::string& folderPath,
                                                                  SearchOption option = SearchOption::TopDirectoryOnly,
                                                                  const std::string& searchPattern = "*");
  // Creates the folder of `filePath` (and missing parents), then replaces the file with
  // `contents` as UTF-8. The file is written atomically: a crash mid-write leaves the old content.
  // False (logged) when the folder cannot be made or the file not written.
  static bool CreateTextFile(const std::string& filePath, std::string_view contents);
  // The last component of the path ('/' or '\' separated) without its extension.
  static std::string GetFileName(std::string_view path);
  static float GetMillionFromByte(int64_t bytes) { return static_cast<float>(bytes) / 1024.f / 1024.f; }

  static std::string GetChannel() { return "_Debug"; }
  static std::string GetCurrentPlatform() { return "Android"; }

  // --- JSON -----------------------------------------------------------------------------------
  // The whole text file at `path` parsed as JSON; a null value (logged) when it is missing or is
  // not JSON.
  static nlohmann::json GetJsonFromPath(const std::string& path);
  // A JSON object with one member per entry, in the container's order: the key's text form as the
  // name, the value's text form as a JSON string. `dict` is any range of key/value pairs. (The
  // caller includes nlohmann/json.hpp: the result type is only declared here.)
  template <class Dict, class J = nlohmann::ordered_json>
  static J GetJsonDataByDictionary(const Dict& dict) {
    J out = J::object();
    for (const auto& [k, v] : dict) out[ToText(k)] = ToText(v);
    return out;
  }
  // The key at position `index` of an ordered key/value range, or nothing.
  template <class Dict>
  static auto GetKeyFromIndex(const Dict& od, int index)
      -> std::optional<std::remove_cvref_t<decltype(std::begin(od)->first)>> {
    if (index < 0) return std::nullopt;
    int i = 0;
    for (const auto& kv : od)
      if (i++ == index) return kv.first;
    return std::nullopt;
  }

  // --- enumerations ---------------------------------------------------------------------------
  // Number of named values of E (see EnumNames.h); 0 when E is not an enumeration.
  template <class E>
  static int GetEnumCount() {
    if constexpr (std::is_enum_v<E>) return EnumCount<E>();
    else return 0;
  }

  // Text form of a value as the game's tables and logs write it.
  template <class T>
  static std::string ToText(const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<T, bool>) {
      return v ? "True" : "False";
    } else if constexpr (std::is_enum_v<T>) {
      if constexpr (kHasEnumNames<T>) {
        if (auto n = EnumName(v); !n.empty()) return std::string(n);
      }
      return std::to_string(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
      return FloatText(static_cast<double>(v), std::is_same_v<T, float> ? 7 : 15);
    } else {
      std::ostringstream os;
      os << v;
      return os.str();
    }
  }
  // General float format: up to `digits` significant digits, no trailing zeros ("1.5", "1E+07").
  static std::string FloatText(double v, int digits = 7);
};

#pragma once
// Pictures are decoded only after their header has been read and found within bounds. The
// decoders allocate what the header declares before they look at the data, so a small file that
// claims 30000 x 30000 pixels would have them reserve gigabytes (and one of them then writes past
// the rows it can index). The header is read from the same bytes that are then decoded, so the
// file can not change between the check and the decode.
//
// Only PNG and JPEG are decoded (the kinds the game ships), each by its own decoder: the format is
// told by the file's first bytes, never guessed further by the image library. Safe on any thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct SDL_Surface;

namespace engine {

enum class PictureFormat : uint8_t { Png, Jpeg };

struct PictureHeader {
  PictureFormat format = PictureFormat::Png;
  uint32_t width = 0;
  uint32_t height = 0;
};

// Beyond these a picture is refused. The largest shipped picture is 3300 x 640 at 2x (32 MB
// decoded); the art build leaves out the densities that would pass these limits.
inline constexpr uint32_t kMaxPictureSide = 16384;                // the common texture limit
inline constexpr uint64_t kMaxPictureBytes = uint64_t{64} << 20;  // decoded, at 4 bytes a pixel
inline constexpr uint64_t kMaxPictureFileBytes = uint64_t{64} << 20;

// The header of the picture in `data`, when it is a PNG or JPEG whose size is within the limits;
// nullopt with `why` ("declares 30000x30000 pixels, ...") otherwise.
std::optional<PictureHeader> ReadPictureHeader(const uint8_t* data, size_t size, std::string* why);

// The picture in `data` decoded, after ReadPictureHeader; nullptr with `why` when it is refused or
// does not decode. The caller frees the surface.
SDL_Surface* DecodePicture(const uint8_t* data, size_t size, std::string* why);
// The same for the whole of `file`.
SDL_Surface* DecodePictureFile(const std::filesystem::path& file, std::string* why);

}  // namespace engine

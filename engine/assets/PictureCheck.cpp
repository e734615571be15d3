#include "engine/assets/PictureCheck.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

uint32_t BigEndian16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
uint32_t BigEndian32(const uint8_t* p) { return BigEndian16(p) << 16 | BigEndian16(p + 2); }

std::optional<PictureHeader> Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

std::optional<PictureHeader> WithinLimits(PictureHeader h, std::string* why) {
  const std::string size = std::to_string(h.width) + "x" + std::to_string(h.height);
  if (h.width == 0 || h.height == 0) return Refuse(why, "refused: declares " + size + " pixels");
  const uint64_t bytes = uint64_t{h.width} * h.height * 4;
  if (h.width > kMaxPictureSide || h.height > kMaxPictureSide || bytes > kMaxPictureBytes)
    return Refuse(why, "refused: declares " + size + " pixels (" + std::to_string(bytes >> 20) +
                           " MB decoded); pictures are at most " + std::to_string(kMaxPictureSide) +
                           " pixels a side and " + std::to_string(kMaxPictureBytes >> 20) + " MB");
  return h;
}

// The first chunk is the image header; the decoder refuses a file where it is anything else.
// Every chunk up to the end marker must be whole: the image library's reader does not tell the
// decoder when the bytes run out, and a file cut after a chunk it may skip has it warn about the
// same stale chunk for ever.
std::optional<PictureHeader> PngHeader(const uint8_t* d, size_t n, std::string* why) {
  if (n < 8 + 12 + 13) return Refuse(why, "refused: the PNG header is cut short");
  if (BigEndian32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0)
    return Refuse(why, "refused: the PNG does not start with its image header");
  for (size_t pos = 8;;) {
    if (n - pos < 12) return Refuse(why, "refused: the PNG is cut short");
    const uint32_t length = BigEndian32(d + pos);
    if (length > 0x7fffffffu || n - pos - 12 < length) return Refuse(why, "refused: the PNG is cut short");
    const bool end = std::memcmp(d + pos + 4, "IEND", 4) == 0;
    pos += 12 + size_t{length};
    if (end) break;
  }
  const uint32_t w = BigEndian32(d + 16), h = BigEndian32(d + 20);
  return WithinLimits({PictureFormat::Png, w, h}, why);
}

// Walks the markers to the first frame header, which gives the size (a second one is an error to
// the decoder). Stricter than the decoder: bytes between segments or a scan before the frame
// header are refused rather than skipped, so the frame found here is the one that is decoded.
std::optional<PictureHeader> JpegHeader(const uint8_t* d, size_t n, std::string* why) {
  size_t i = 2;
  for (;;) {
    if (i >= n) return Refuse(why, "refused: the JPEG ends before its frame header");
    if (d[i] != 0xFF) return Refuse(why, "refused: the JPEG has stray bytes before its frame header");
    while (i < n && d[i] == 0xFF) ++i;  // fill bytes
    if (i >= n) return Refuse(why, "refused: the JPEG ends before its frame header");
    const uint8_t marker = d[i++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length follows
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
      return Refuse(why, "refused: the JPEG has no frame header before its image data");
    if (i + 2 > n) return Refuse(why, "refused: the JPEG ends before its frame header");
    const uint32_t length = BigEndian16(d + i);
    if (length < 2) return Refuse(why, "refused: the JPEG has a segment of impossible length");
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8 || i + 8 > n) return Refuse(why, "refused: the JPEG frame header is cut short");
      const uint32_t h = BigEndian16(d + i + 3), w = BigEndian16(d + i + 5), components = d[i + 7];
      if (components == 0 || components > 4)
        return Refuse(why, "refused: the JPEG declares " + std::to_string(components) + " colour components");
      return WithinLimits({PictureFormat::Jpeg, w, h}, why);
    }
    i += length;
  }
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(const uint8_t* data, size_t size, std::string* why) {
  if (why) why->clear();
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return PngHeader(data, size, why);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return JpegHeader(data, size, why);
  return Refuse(why, "refused: not a PNG or JPEG picture");
}

SDL_Surface* DecodePicture(const uint8_t* data, size_t size, std::string* why) {
  const std::optional<PictureHeader> header = ReadPictureHeader(data, size, why);
  if (!header) return nullptr;
  if (size > kMaxPictureFileBytes) {
    if (why) *why = "refused: the file is " + std::to_string(size >> 20) + " MB";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_Surface* surface =
      rw ? IMG_LoadTyped_RW(rw, /*freesrc=*/1, header->format == PictureFormat::Png ? "PNG" : "JPG") : nullptr;
  if (!surface) {
    if (why) *why = std::string("can not be decoded as an image: ") + IMG_GetError();
    return nullptr;
  }
  // What was decoded is what was checked; anything else means the check read another header.
  if (static_cast<uint32_t>(surface->w) != header->width || static_cast<uint32_t>(surface->h) != header->height) {
    SDL_FreeSurface(surface);
    if (why) *why = "refused: decodes to another size than its header declares";
    return nullptr;
  }
  return surface;
}

SDL_Surface* DecodePictureFile(const std::filesystem::path& file, std::string* why) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    if (why) *why = std::string("can not be read: ") + std::strerror(errno);
    return nullptr;
  }
  const std::streamoff end = in.tellg();
  if (end < 0 || static_cast<uint64_t>(end) > kMaxPictureFileBytes) {
    if (why)
      *why = end < 0 ? std::string("can not be read")
                     : "refused: the file is " + std::to_string(static_cast<uint64_t>(end) >> 20) +
                           " MB; pictures are at most " + std::to_string(kMaxPictureFileBytes >> 20) + " MB";
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(end));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), end)) {
    if (why) *why = "can not be read";
    return nullptr;
  }
  return DecodePicture(bytes.data(), bytes.size(), why);
}

}  // namespace engine

#include "engine/assets/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Ids key the renderers' upload caches, which may outlive one runtime (a window kept across
// tests), so they are unique in the process and never reused.
std::atomic<uint64_t> g_nextTextureId{1};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Every texture holds RGBA32 (bytes R, G, B, A in memory whatever the host's endianness), so pixel
// access and uploads need no per-format code.
SDL_Surface* ToRgba32(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return converted;
}
// An SDL_RWops that appends everything written to a byte vector (SDL_image saves through it).
struct VectorSink {
  static std::vector<uint8_t>& Bytes(SDL_RWops* rw) {
    return *static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
  }
  static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t num) {
    auto& v = Bytes(rw);
    const auto* p = static_cast<const uint8_t*>(data);
    const size_t pos = static_cast<size_t>(reinterpret_cast<uintptr_t>(rw->hidden.unknown.data2));
    const size_t len = size * num;
    if (v.size() < pos + len) v.resize(pos + len);
    std::copy(p, p + len, v.begin() + static_cast<std::ptrdiff_t>(pos));
    // NOLINTNEXTLINE(performance-no-int-to-ptr): SDL keeps a memory stream's position in its pointer slot
    rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<uintptr_t>(pos + len));
    return num;
  }
  static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto& v = Bytes(rw);
    Sint64 pos = static_cast<Sint64>(reinterpret_cast<uintptr_t>(rw->hidden.unknown.data2));
    switch (whence) {
      case RW_SEEK_SET: pos = offset; break;
      case RW_SEEK_CUR: pos += offset; break;
      case RW_SEEK_END: pos = static_cast<Sint64>(v.size()) + offset; break;
      default: return -1;
    }
    if (pos < 0) return -1;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): as above
    rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<uintptr_t>(pos));
    return pos;
  }
  static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Bytes(rw).size()); }
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static int Close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  }
};

template <class Save>
std::vector<uint8_t> Encode(const Texture& texture, const char* what, Save save) {
  std::vector<uint8_t> bytes;
  if (!texture.surface()) {
    Log::Error(std::string("[ERROR] cannot encode an empty texture as ") + what);
    return bytes;
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return bytes;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->hidden.unknown.data2 = nullptr;
  rw->size = &VectorSink::Size;
  rw->seek = &VectorSink::Seek;
  rw->read = &VectorSink::Read;
  rw->write = &VectorSink::Write;
  rw->close = &VectorSink::Close;
  const int rc = save(texture.surface(), rw);
  SDL_RWclose(rw);
  if (rc != 0) {
    Log::Error(std::string("[ERROR] ") + what + " encoding failed: " + SDL_GetError());
    bytes.clear();
  }
  return bytes;
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : m_id(g_nextTextureId.fetch_add(1, std::memory_order_relaxed)), m_name(std::move(name)) {
  m_surface = ToRgba32(surface);
  if (m_surface) {
    // A surface that arrives RLE-encoded would need locking for every pixel access; keep it flat.
    SDL_SetSurfaceRLE(m_surface, 0);
    m_width = m_surface->w;
    m_height = m_surface->h;
  }
}

namespace {
std::mutex g_freedMutex;
std::vector<uint64_t> g_freedIds;
// Without a renderer draining the list (tools, tests) it would only grow; past this many ids it
// is dropped, and renderers fall back on their idle sweep for those.
constexpr size_t kMaxFreedIds = 4096;
}  // namespace

Texture::~Texture() {
  if (m_surface) SDL_FreeSurface(m_surface);
  std::lock_guard lock(g_freedMutex);
  if (g_freedIds.size() >= kMaxFreedIds) g_freedIds.clear();
  g_freedIds.push_back(m_id);
}

std::vector<uint64_t> Texture::TakeFreedIds() {
  std::lock_guard lock(g_freedMutex);
  return std::exchange(g_freedIds, {});
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  auto tex = std::make_shared<Texture>(s);
  if (s) {
    const uint32_t px = SDL_MapRGBA(s->format, ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a));
    SDL_FillRect(s, nullptr, px);
  }
  return tex;
}

Color Texture::GetPixel(int x, int y) const {
  if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::clear();
  const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + static_cast<ptrdiff_t>(y) * m_surface->pitch;
  const uint8_t* p = row + static_cast<ptrdiff_t>(x) * 4;
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  auto* row = static_cast<uint8_t*>(m_surface->pixels) + static_cast<ptrdiff_t>(y) * m_surface->pitch;
  uint8_t* p = row + static_cast<ptrdiff_t>(x) * 4;
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  // Bumped here rather than left to the caller: a forgotten MarkChanged would leave a stale upload
  // on screen with nothing to point at the cause.
  MarkChanged();
}

void Texture::Replace(SDL_Surface* surface) {
  SDL_Surface* s = ToRgba32(surface);
  if (m_surface && m_surface != s) SDL_FreeSurface(m_surface);
  m_surface = s;
  if (m_surface) SDL_SetSurfaceRLE(m_surface, 0);
  m_width = m_surface ? m_surface->w : 0;
  m_height = m_surface ? m_surface->h : 0;
  ++m_version;  // new pixels, not edited ones
}

std::vector<uint8_t> Texture::EncodePng() const {
  return Encode(*this, "PNG", [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

std::vector<uint8_t> Texture::EncodeJpeg(int quality) const {
  return Encode(*this, "JPEG", [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, quality); });
}

void Texture::CopyOpaque(const Texture& from, int x0, int y0, int w, int h, int destX, int destY) {
  SDL_Surface* src = from.surface();
  SDL_Surface* dst = m_surface;
  if (!src || !dst) return;
  for (int j = 0; j < h; ++j) {
    const int sy = y0 + j, dy = destY + j;  // rows from the bottom
    const int srcRow = src->h - 1 - sy, dstRow = dst->h - 1 - dy;
    if (srcRow < 0 || srcRow >= src->h || dstRow < 0 || dstRow >= dst->h) continue;
    // Clip the run to both surfaces.
    int i0 = 0, i1 = w;
    i0 = std::max({i0, -x0, -destX});
    i1 = std::min({i1, src->w - x0, dst->w - destX});
    if (i1 <= i0) continue;
    auto* s = static_cast<uint8_t*>(src->pixels) + static_cast<ptrdiff_t>(srcRow) * src->pitch + (x0 + i0) * 4;
    auto* d = static_cast<uint8_t*>(dst->pixels) + static_cast<ptrdiff_t>(dstRow) * dst->pitch + (destX + i0) * 4;
    std::memcpy(d, s, static_cast<size_t>(i1 - i0) * 4);
    for (int i = 0; i < i1 - i0; ++i) d[i * 4 + 3] = 255;
  }
  MarkChanged();
}

namespace {

bool Solid(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels)[static_cast<ptrdiff_t>(y) * s->pitch + x * 4 + 3] == 255;
}

// The opaque run through the middle row and the middle column, shrunk until every pixel of the
// box they span is opaque (rounded corners, a soft rim); empty when that takes too long.
Rect FindOpaqueRect(const SDL_Surface* s) {
  const int cx = s->w / 2, cy = s->h / 2;
  if (!Solid(s, cx, cy)) return {};
  int x0 = cx, x1 = cx + 1, y0 = cy, y1 = cy + 1;
  while (x0 > 0 && Solid(s, x0 - 1, cy)) --x0;
  while (x1 < s->w && Solid(s, x1, cy)) ++x1;
  while (y0 > 0 && Solid(s, cx, y0 - 1)) --y0;
  while (y1 < s->h && Solid(s, cx, y1)) ++y1;
  for (int attempt = 0; attempt < 12 && x1 > x0 && y1 > y0; ++attempt) {
    bool all = true;
    for (int y = y0; y < y1 && all; ++y)
      for (int x = x0; x < x1 && all; ++x) all = Solid(s, x, y);
    if (all)
      return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
    const int dx = std::max(1, (x1 - x0) / 32), dy = std::max(1, (y1 - y0) / 32);
    x0 += dx;
    x1 -= dx;
    y0 += dy;
    y1 -= dy;
  }
  return {};
}

}  // namespace

Rect Texture::opaqueRect() const {
  ScanAlpha();
  return m_opaqueRect;
}

bool Texture::opaque() const {
  ScanAlpha();
  return m_opaque;
}

bool Texture::transparent() const {
  ScanAlpha();
  return m_transparent;
}

void Texture::ScanAlpha() const {
  if (m_alphaVersion == m_version) return;
  m_alphaVersion = m_version;
  m_opaque = m_transparent = false;
  SDL_Surface* s = m_surface;
  if (!s || s->w <= 0 || s->h <= 0) return;
  const bool lock = SDL_MUSTLOCK(s);
  if (lock) SDL_LockSurface(s);
  bool all = true, none = true;
  for (int y = 0; y < s->h && (all || none); ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w && (all || none); ++x) {
      all = all && row[x * 4 + 3] == 255;
      none = none && row[x * 4 + 3] == 0;
    }
  }
  m_opaque = all;
  m_transparent = none;
  m_opaqueRect = all ? Rect{0, 0, static_cast<float>(s->w), static_cast<float>(s->h)} : FindOpaqueRect(s);
  if (lock) SDL_UnlockSurface(s);
}

}  // namespace engine

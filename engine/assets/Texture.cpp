#include "engine/assets/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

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

Texture::~Texture() {
  if (m_surface) SDL_FreeSurface(m_surface);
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
  MarkChanged();
}

}  // namespace engine

// Weak stand-ins for the texture functions the renderer tests need, until the asset layer's
// real definitions are linked in (theirs are strong and win).
#include <SDL.h>

#include <atomic>

#include "engine/assets/Texture.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

__attribute__((weak)) Texture::Texture(SDL_Surface* surface, std::string name)
    : m_id(g_nextId++), m_name(std::move(name)) {
  // Other pixel formats are converted because SetPixel writes whole 32-bit pixels. A null surface
  // passes through and gives a 0 by 0 texture.
  m_surface = surface && surface->format->format != SDL_PIXELFORMAT_RGBA32
                  ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)
                  : surface;
  // The texture owns the surface it is given, so the source is freed once a converted copy
  // replaces it, and also when the conversion returns null.
  if (m_surface != surface) SDL_FreeSurface(surface);
  m_width = m_surface ? m_surface->w : 0;
  m_height = m_surface ? m_surface->h : 0;
}

__attribute__((weak)) Texture::~Texture() { SDL_FreeSurface(m_surface); }

__attribute__((weak)) void Texture::SetPixel(int x, int y, Color c) {
  auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(m_surface->pixels) + y * m_surface->pitch);
  // Rounds to the nearest byte, so 0.5 becomes 128. Nothing clamps here, so components must lie
  // between 0 and 1.
  auto b = [](float v) { return static_cast<Uint8>(v * 255.f + 0.5f); };
  row[x] = SDL_MapRGBA(m_surface->format, b(c.r), b(c.g), b(c.b), b(c.a));
}

__attribute__((weak)) std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
  auto t = std::make_shared<Texture>(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) t->SetPixel(x, y, fill);
  return t;
}

}  // namespace engine

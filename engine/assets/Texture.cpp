// Minimal texture implementation for the UI branch; the asset layer's full version replaces it.
#include "engine/assets/Texture.h"

#include <SDL.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};

SDL_Surface* ToRgba32(SDL_Surface* s) {
  if (!s) return SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

Uint8 ToByte(float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.f + 0.5f); }
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : m_surface(ToRgba32(surface)), m_id(g_nextTextureId.fetch_add(1)), m_name(std::move(name)) {
  m_width = m_surface ? m_surface->w : 0;
  m_height = m_surface ? m_surface->h : 0;
}

Texture::~Texture() {
  if (m_surface) SDL_FreeSurface(m_surface);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width > 0 ? width : 1, height > 0 ? height : 1, 32,
                                                  SDL_PIXELFORMAT_RGBA32);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)));
  return std::make_shared<Texture>(s);
}

Color Texture::GetPixel(int x, int y) const {
  if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::clear();
  const auto* row = static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch;
  const Uint8* p = row + x * 4;
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  auto* p = static_cast<Uint8*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Texture::Replace(SDL_Surface* surface) {
  if (m_surface) SDL_FreeSurface(m_surface);
  m_surface = ToRgba32(surface);
  m_width = m_surface ? m_surface->w : 0;
  m_height = m_surface ? m_surface->h : 0;
  MarkChanged();
}

// Sprite fields of templates are resolved by the asset database; without it they stay empty.
template <>
void FieldTraits<SpritePtr>::Read(SpritePtr& f, const Json& j, LoadContext& ctx) {
  f = nullptr;
  if (!j.is_null()) ctx.Problem("sprite fields need the asset database");
}

}  // namespace engine

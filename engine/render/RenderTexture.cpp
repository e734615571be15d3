#include "engine/render/RenderTexture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, Format colourFormat)
    : Texture(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32),
              "RenderTexture"),
      depth(depthBits),
      format(colourFormat) {
  if (SDL_Surface* s = surface()) SDL_FillRect(s, nullptr, 0);
  MarkChanged();  // a camera draws into it in place, from its first frame on
}

RenderTexture::~RenderTexture() = default;

Renderer* RenderTexture::BeginDraw() {
  if (!m_renderer && !m_failed) {
    auto made = std::make_unique<SdlRenderer>(width(), height());
    if (made->ok()) {
      m_renderer = std::move(made);
    } else {
      m_failed = true;
      Debug::LogError("[ERROR] RenderTexture: no renderer for a " + std::to_string(width()) + "x" +
                      std::to_string(height()) + " target: " + made->error());
    }
  }
  return m_renderer.get();
}

void RenderTexture::EndDraw() {
  SDL_Surface* s = surface();
  if (!m_renderer || !s) return;
  if (SDL_RenderReadPixels(m_renderer->native(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) return;
  // The target surface keeps no alpha: what a camera draws is opaque, as the screen is.
  const Uint32 alpha = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] |= alpha;
  }
  MarkChanged();
}

}  // namespace engine

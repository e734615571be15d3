#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

Uint8 ToByte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<Uint8>(std::lround(v * 255.f));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Window* window, Kind kind) : m_window(window), m_kind(kind) {
  const Uint32 flags = kind == Kind::Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  m_renderer = SDL_CreateRenderer(window, -1, flags);
  if (!m_renderer) {
    m_error = std::string("cannot create the ") + (kind == Kind::Software ? "software" : "accelerated") +
              " renderer: " + SDL_GetError();
    return;
  }
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::SdlRenderer(int width, int height) : m_kind(Kind::Software) { CreateOffscreen(width, height); }

SdlRenderer::~SdlRenderer() {
  DropTextures();
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_surface) SDL_FreeSurface(m_surface);
}

bool SdlRenderer::CreateOffscreen(int width, int height) {
  // The same pixel layout as a 24-bit X11 window surface, so blending rounds identically in a
  // window and off screen.
  m_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGB888);
  if (!m_surface) {
    m_error = std::string("cannot create an off-screen surface: ") + SDL_GetError();
    return false;
  }
  m_renderer = SDL_CreateSoftwareRenderer(m_surface);
  if (!m_renderer) {
    m_error = std::string("cannot create the software renderer: ") + SDL_GetError();
    SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    return false;
  }
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  return true;
}

bool SdlRenderer::ResizeOffscreen(int width, int height) {
  if (!m_surface) return false;
  if (width == m_surface->w && height == m_surface->h) return true;
  DropTextures();
  SDL_DestroyRenderer(m_renderer);
  SDL_FreeSurface(m_surface);
  m_renderer = nullptr;
  m_surface = nullptr;
  if (!CreateOffscreen(width, height)) return false;
  ApplyClip();
  return true;
}

std::string SdlRenderer::driverName() const {
  SDL_RendererInfo info;
  if (!m_renderer || SDL_GetRendererInfo(m_renderer, &info) != 0) return {};
  return info.name ? info.name : "";
}

int SdlRenderer::width() const {
  if (m_surface) return m_surface->w;
  int w = 0, h = 0;
  if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  if (m_surface) return m_surface->h;
  int w = 0, h = 0;
  if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &w, &h);
  return h;
}

void SdlRenderer::Clear(Color c) {
  if (!m_renderer) return;
  // Clearing ignores the clip in SDL; the whole target is wiped whatever the clip says.
  SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderClear(m_renderer);
}

void SdlRenderer::DropTextures() {
  for (auto& [id, e] : m_textures)
    if (e.texture) SDL_DestroyTexture(e.texture);
  m_textures.clear();
}

SDL_Texture* SdlRenderer::Upload(const Texture& t) {
  SDL_Surface* s = t.surface();
  if (!s || s->w <= 0 || s->h <= 0) return nullptr;
  CachedTexture& e = m_textures[t.id()];
  e.lastUsed = m_frame;
  if (e.texture && e.version == t.version()) return e.texture;
  if (e.texture && (e.width != s->w || e.height != s->h)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (!e.texture) {
      Log::Error(std::string("[ERROR] texture upload failed for '") + t.name() + "': " + SDL_GetError());
      m_textures.erase(t.id());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    e.width = s->w;
    e.height = s->h;
  }
  // Texture surfaces are RGBA32 by contract; anything else is converted for the upload only.
  SDL_Surface* src = s;
  if (s->format->format != SDL_PIXELFORMAT_RGBA32) src = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (src) {
    const bool lock = SDL_MUSTLOCK(src);
    if (lock) SDL_LockSurface(src);
    SDL_UpdateTexture(e.texture, nullptr, src->pixels, src->pitch);
    if (lock) SDL_UnlockSurface(src);
    if (src != s) SDL_FreeSurface(src);
  }
  e.version = t.version();
  return e.texture;
}

void SdlRenderer::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
  if (!m_renderer || m_clipEmpty || vertexCount <= 0 || indexCount < 3) return;
  SDL_Texture* tex = texture ? Upload(*texture) : nullptr;
  if (texture && !tex) return;  // a texture that cannot be shown is not drawn as a plain box
  const Vector2 uvOffset = texture ? texture->uvOffset : Vector2{};
  m_vertices.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    SDL_Vertex& o = m_vertices[static_cast<size_t>(i)];
    o.position = {v.position.x, v.position.y};
    o.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    o.tex_coord = {v.uv.x + uvOffset.x, v.uv.y + uvOffset.y};
  }
  // SDL rejects the whole call for one bad index; drop only the triangles that would be refused.
  const int usable = indexCount - indexCount % 3;
  bool indicesOk = true;
  for (int i = 0; i < usable && indicesOk; ++i) indicesOk = indices[i] >= 0 && indices[i] < vertexCount;
  if (indicesOk) {
    SDL_RenderGeometry(m_renderer, tex, m_vertices.data(), vertexCount, indices, usable);
    return;
  }
  Log::Error("[ERROR] DrawTriangles: index out of range; bad triangles skipped");
  for (int i = 0; i < usable; i += 3) {
    const int* tri = indices + i;
    if (tri[0] < 0 || tri[1] < 0 || tri[2] < 0 || tri[0] >= vertexCount || tri[1] >= vertexCount ||
        tri[2] >= vertexCount)
      continue;
    SDL_RenderGeometry(m_renderer, tex, m_vertices.data(), vertexCount, tri, 3);
  }
}

void SdlRenderer::SetClip(std::optional<Rect> screenRect) {
  m_clip = screenRect;
  ApplyClip();
}

void SdlRenderer::ApplyClip() {
  m_clipEmpty = false;
  if (!m_renderer) return;
  if (!m_clip) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  // Whole pixels that the rectangle touches, limited to the target. An empty result means
  // "draw nothing"; SDL would read an empty rectangle as "clipping off".
  const int x0 = std::max(0, static_cast<int>(std::floor(m_clip->x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(m_clip->y)));
  const int x1 = std::min(width(), static_cast<int>(std::ceil(m_clip->x + m_clip->width)));
  const int y1 = std::min(height(), static_cast<int>(std::ceil(m_clip->y + m_clip->height)));
  if (x1 <= x0 || y1 <= y0 || m_clip->width <= 0 || m_clip->height <= 0) {
    m_clipEmpty = true;
    return;
  }
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(m_renderer, &r);
}

void SdlRenderer::Present() {
  if (!m_renderer) return;
  SDL_RenderPresent(m_renderer);
  ++m_frame;
  if (m_frame % kSweepEvery != 0) return;
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (m_frame - it->second.lastUsed > kKeepUnused) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Surface* SdlRenderer::ReadPixels() const {
  if (!m_renderer) return nullptr;
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  // The target has no alpha channel worth keeping: what the player sees is opaque.
  const SDL_PixelFormat* f = out->format;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) row[x] |= f->Amask;
  }
  return out;
}

bool SdlRenderer::SaveScreenshotPNG(const std::string& path, std::string* error) const {
  SDL_Surface* s = ReadPixels();
  if (!s) {
    if (error) *error = std::string("cannot read the screen: ") + SDL_GetError();
    return false;
  }
  const bool saved = IMG_SavePNG(s, path.c_str()) == 0;
  if (!saved && error) *error = "cannot write '" + path + "': " + IMG_GetError();
  SDL_FreeSurface(s);
  return saved;
}

}  // namespace engine

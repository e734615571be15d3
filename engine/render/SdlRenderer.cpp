#include "engine/render/SdlRenderer.h"

#include <cctype>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/render/SoftBlit.h"

namespace engine {
namespace {

// A corner a rounding error away from a whole pixel is on it: the layout's float arithmetic puts
// a 300-pixel picture at 418.00003 .. 717.99994, which SDL's truncation would draw 299 pixels wide,
// through a stretched copy.
float SnapToPixel(float v) {
  const float r = std::round(v);
  return std::fabs(v - r) < 1e-3f ? r : v;
}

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

std::string SdlRenderer::DriverDescription() const {
  if (!m_renderer) return {};
  SDL_RendererInfo info{};
  std::string out;
  if (SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name) out = info.name;
  // GL drivers keep their context current after creating the renderer, so glGetString answers
  // for the one that draws our frames.
  if (out.rfind("opengl", 0) == 0) {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01, kGlVendor = 0x1F00;
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
      if (const unsigned char* r = get(kGlRenderer)) out += std::string(" ") + reinterpret_cast<const char*>(r);
      if (const unsigned char* v = get(kGlVendor)) out += std::string(" ") + reinterpret_cast<const char*>(v);
    }
  }
  return out;
}

bool SdlRenderer::IsSoftwareRasteriser(std::string_view description) {
  std::string d(description);
  std::transform(d.begin(), d.end(), d.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* mark : {"software", "llvmpipe", "softpipe", "swrast", "swiftshader", "lavapipe", "gdi generic"})
    if (d.find(mark) != std::string::npos) return true;
  return false;
}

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
  m_stale = true;  // a new surface holds no picture yet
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
  ResetCounters();
  if (SDL_Surface* target = DirectTarget()) {
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)));
    if (m_rects)
      m_rects->push_back({.kind = DrawnRect::Kind::Fill,
                          .dx = 0,
                          .dy = 0,
                          .w = target->w,
                          .h = target->h,
                          .color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255}});
  } else {
    SDL_SetRenderDrawColor(m_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(m_renderer);
    FlushQueued();
  }
  m_drawn = true;
}

void SdlRenderer::DropTextures() {
  for (auto& [id, e] : m_textures)
    if (e.texture) SDL_DestroyTexture(e.texture);
  m_textures.clear();
  for (ScaledTexture& e : m_scaled) Free(e);
  m_scaled.clear();
  m_scaledBytes = 0;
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
    // ARGB8888 whatever the source: it is the layout of the target surfaces, and SDL's software
    // blitters have fast paths only for matching channel orders (RGBA sources onto an XRGB
    // screen take a generic per-pixel path several times slower).
    // Streaming in the software renderer: locking one hands out the texture's own pixels, so the
    // conversion below writes them in place, one pass over the picture instead of two.
    const int access = m_kind == Kind::Software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    e.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, access, s->w, s->h);
    e.streaming = access == SDL_TEXTUREACCESS_STREAMING;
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
  const bool lock = SDL_MUSTLOCK(s);
  if (lock) SDL_LockSurface(s);
  void* pixels = nullptr;
  int pitch = 0;
  if (e.streaming && SDL_LockTexture(e.texture, nullptr, &pixels, &pitch) == 0) {
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
    SDL_UnlockTexture(e.texture);
  } else {
    pitch = s->w * 4;
    m_upload.resize(static_cast<size_t>(pitch) * static_cast<size_t>(s->h));
    if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888, m_upload.data(),
                          pitch) == 0)
      SDL_UpdateTexture(e.texture, nullptr, m_upload.data(), pitch);
  }
  if (lock) SDL_UnlockSurface(s);
  e.version = t.version();
  return e.texture;
}

namespace {

// Two triangles that exactly tile an axis-aligned rectangle with one colour and a texture mapping
// that is a plain (possibly mirrored) scale: the common case of every UI quad. SDL's software
// renderer fills such a rectangle with its blitters, many times faster than rasterising the two
// triangles, so DrawTriangles sends them that way.
struct AxisQuad {
  SDL_FRect dst;
  float u0, v0, u1, v1;  // texture coordinates at the left/top and right/bottom edges
  SDL_Color color;
};

bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// A size a rounding error away from a whole number of pixels is that number: the difference of
// two far corners of a wide background (x1 − x0 ≈ 7425) carries float errors past what
// SnapToPixel takes out of each, so the same picture came out 7424 pixels wide (truncated, as
// SDL draws it) in one layout and 7425 in another, and the copy prepared ahead was never used.
float SnapSize(float v) {
  const float r = std::round(v);
  return std::fabs(v - r) < 1e-2f ? r : v;
}

bool MatchAxisQuad(const SDL_Vertex* v, int vertexCount, const int* tri, AxisQuad& out) {
  int ids[4], n = 0;
  for (int i = 0; i < 6; ++i) {
    const int id = tri[i];
    if (id < 0 || id >= vertexCount) return false;
    bool seen = false;
    for (int k = 0; k < n; ++k) seen = seen || ids[k] == id;
    if (!seen) {
      if (n == 4) return false;
      ids[n++] = id;
    }
  }
  if (n != 4) return false;
  float x0 = v[ids[0]].position.x, x1 = x0, y0 = v[ids[0]].position.y, y1 = y0;
  for (int k = 1; k < 4; ++k) {
    x0 = std::min(x0, v[ids[k]].position.x);
    x1 = std::max(x1, v[ids[k]].position.x);
    y0 = std::min(y0, v[ids[k]].position.y);
    y1 = std::max(y1, v[ids[k]].position.y);
  }
  if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f) return false;
  const SDL_Color c = v[ids[0]].color;
  bool corner[4] = {false, false, false, false};  // (x0,y0) (x1,y0) (x1,y1) (x0,y1)
  bool haveU0 = false, haveU1 = false, haveV0 = false, haveV1 = false;
  for (int k = 0; k < 4; ++k) {
    const SDL_Vertex& q = v[ids[k]];
    if (q.color.r != c.r || q.color.g != c.g || q.color.b != c.b || q.color.a != c.a) return false;
    const bool left = Near(q.position.x, x0), right = Near(q.position.x, x1);
    const bool top = Near(q.position.y, y0), bottom = Near(q.position.y, y1);
    if (left == right || top == bottom) return false;
    corner[top ? (left ? 0 : 1) : (left ? 3 : 2)] = true;
    // u may depend on x only, v on y only.
    float& u = left ? out.u0 : out.u1;
    bool& haveU = left ? haveU0 : haveU1;
    if (haveU && !Near(u, q.tex_coord.x)) return false;
    u = q.tex_coord.x;
    haveU = true;
    float& w = top ? out.v0 : out.v1;
    bool& haveV = top ? haveV0 : haveV1;
    if (haveV && !Near(w, q.tex_coord.y)) return false;
    w = q.tex_coord.y;
    haveV = true;
  }
  if (!(corner[0] && corner[1] && corner[2] && corner[3])) return false;
  // The two triangles must share a diagonal, or they overlap and leave a corner bare.
  int shared = 0, s[2] = {0, 0};
  for (int i = 0; i < 3; ++i)
    for (int j = 3; j < 6; ++j)
      if (tri[i] == tri[j] && shared < 2) {
        bool dup = false;
        for (int k = 0; k < shared; ++k) dup = dup || s[k] == tri[i];
        if (!dup) s[shared++] = tri[i];
      }
  if (shared != 2) return false;
  if (Near(v[s[0]].position.x, v[s[1]].position.x) || Near(v[s[0]].position.y, v[s[1]].position.y)) return false;
  out.dst = {x0, y0, SnapSize(x1 - x0), SnapSize(y1 - y0)};
  out.color = c;
  return true;
}

bool InUnitRange(float a) { return a >= -1e-4f && a <= 1 + 1e-4f; }

// How a rectangle samples its texture: the texels it shows, the whole-pixel size it is drawn at
// (SDL's software renderer truncates), its mirroring and whether its colour tints it.
struct CopyPlan {
  SDL_Rect src;
  int dw, dh, flip;
  bool tinted;
};
enum class PlanKind { Copy, Nothing, Triangles };
PlanKind PlanCopy(const Texture& texture, const AxisQuad& q, CopyPlan& out) {
  // Texture coordinates beyond the texture (a wrapping scroll) stay with the triangle path.
  if (!InUnitRange(q.u0) || !InUnitRange(q.u1) || !InUnitRange(q.v0) || !InUnitRange(q.v1)) return PlanKind::Triangles;
  const int texW = texture.width(), texH = texture.height();
  const float su0 = std::min(q.u0, q.u1) * static_cast<float>(texW),
              su1 = std::max(q.u0, q.u1) * static_cast<float>(texW);
  const float sv0 = std::min(q.v0, q.v1) * static_cast<float>(texH),
              sv1 = std::max(q.v0, q.v1) * static_cast<float>(texH);
  out.src = {static_cast<int>(std::lround(su0)), static_cast<int>(std::lround(sv0)),
             static_cast<int>(std::lround(su1 - su0)), static_cast<int>(std::lround(sv1 - sv0))};
  if (out.src.w <= 0 || out.src.h <= 0) return PlanKind::Nothing;  // nothing of the texture to show
  out.flip = SDL_FLIP_NONE;
  if (q.u0 > q.u1) out.flip |= SDL_FLIP_HORIZONTAL;
  if (q.v0 > q.v1) out.flip |= SDL_FLIP_VERTICAL;
  out.dw = static_cast<int>(q.dst.w);
  out.dh = static_cast<int>(q.dst.h);
  out.tinted = q.color.r != 255 || q.color.g != 255 || q.color.b != 255;
  return PlanKind::Copy;
}

// Multiplies the colour channels of an RGBA32 surface by `tint`, rounding as SDL's colour
// modulation does, so a pre-tinted copy shows what the modulated one would.
void Tint(SDL_Surface* s, SDL_Color tint) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint8* p = row + x * 4;
      p[0] = static_cast<Uint8>((p[0] * tint.r) / 255);
      p[1] = static_cast<Uint8>((p[1] * tint.g) / 255);
      p[2] = static_cast<Uint8>((p[2] * tint.b) / 255);
    }
  }
}

// Mirrors a 32-bit surface in place.
void Mirror(SDL_Surface* s, int flip) {
  auto row = [s](int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
  };
  if (flip & SDL_FLIP_HORIZONTAL)
    for (int y = 0; y < s->h; ++y) std::reverse(row(y), row(y) + s->w);
  if (flip & SDL_FLIP_VERTICAL)
    for (int y = 0; y < s->h / 2; ++y) std::swap_ranges(row(y), row(y) + s->w, row(s->h - 1 - y));
}

}  // namespace

SDL_Surface* SdlRenderer::DirectTarget() {
  if (m_kind != Kind::Software || !m_shortcuts || !m_renderer) return nullptr;
  SDL_Surface* s = m_surface;
  if (!s && m_window) {
    if (!m_windowSurface) m_windowSurface = SDL_GetWindowSurface(m_window);
    s = m_windowSurface;
  }
  // The loops write 0x..RRGGBB words.
  if (!s || SDL_MUSTLOCK(s) ||
      (s->format->format != SDL_PIXELFORMAT_RGB888 && s->format->format != SDL_PIXELFORMAT_ARGB8888))
    return nullptr;
  return s;
}

void SdlRenderer::FlushQueued() {
  // Only where rectangles bypass SDL: elsewhere its queue keeps its own order.
  if (m_kind == Kind::Software && m_shortcuts) SDL_RenderFlush(m_renderer);
}

bool SdlRenderer::DrawAxisQuad(const Texture* texture, const AxisQuadData& qd) {
  const AxisQuad& q = *static_cast<const AxisQuad*>(qd.quad);
  // Wholly outside the clip or the target: nothing to draw. (SDL would still stretch the whole
  // texture of a scaled copy before clipping it away: a scrolled-out list costs as much as a
  // visible one.)
  float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(width()), cy1 = static_cast<float>(height());
  if (m_clip) {
    cx0 = std::max(cx0, m_clip->x);
    cy0 = std::max(cy0, m_clip->y);
    cx1 = std::min(cx1, m_clip->x + m_clip->width);
    cy1 = std::min(cy1, m_clip->y + m_clip->height);
  }
  if (q.dst.x >= cx1 || q.dst.y >= cy1 || q.dst.x + q.dst.w <= cx0 || q.dst.y + q.dst.h <= cy0) return true;
  SDL_Surface* direct = DirectTarget();
  // SDL's software renderer turns a rectangle into whole pixels by truncating each of x, y, w and
  // h, then clips it to the clip rectangle; the direct paths place their pixels the same way.
  auto place = [&](int w, int h, SDL_Rect& out, int& skipX, int& skipY) {
    const SDL_Rect r{static_cast<int>(q.dst.x), static_cast<int>(q.dst.y), w, h};
    PixelBox box{0, 0, direct->w, direct->h};
    if (m_clipPixels)
      box = {std::max(box.x0, m_clipPixels->x0), std::max(box.y0, m_clipPixels->y0), std::min(box.x1, m_clipPixels->x1),
             std::min(box.y1, m_clipPixels->y1)};
    const int x0 = std::max(r.x, box.x0), y0 = std::max(r.y, box.y0);
    const int x1 = std::min(r.x + r.w, box.x1), y1 = std::min(r.y + r.h, box.y1);
    out = {x0, y0, x1 - x0, y1 - y0};
    skipX = x0 - r.x;
    skipY = y0 - r.y;
    return out.w > 0 && out.h > 0;
  };
  auto targetAt = [&](const SDL_Rect& r) {
    return static_cast<uint8_t*>(direct->pixels) + static_cast<ptrdiff_t>(r.y) * direct->pitch + r.x * 4;
  };
  if (!texture) {
    if (direct) {
      SDL_Rect r;
      int sx, sy;
      if (place(std::max(static_cast<int>(q.dst.w), 1), std::max(static_cast<int>(q.dst.h), 1), r, sx, sy)) {
        if (q.color.a == 255) SDL_FillRect(direct, &r, SDL_MapRGB(direct->format, q.color.r, q.color.g, q.color.b));
        else if (q.color.a > 0)
          softblit::FillBlend(targetAt(r), direct->pitch, r.w, r.h, q.color.r, q.color.g, q.color.b, q.color.a);
        if (m_rects && q.color.a > 0)
          m_rects->push_back({.kind = q.color.a == 255 ? DrawnRect::Kind::Fill : DrawnRect::Kind::FillBlend,
                              .dx = r.x,
                              .dy = r.y,
                              .w = r.w,
                              .h = r.h,
                              .color = {q.color.r, q.color.g, q.color.b, q.color.a}});
      }
      return true;
    }
    // Opaque plain colour needs no blending: a straight fill.
    SDL_SetRenderDrawBlendMode(m_renderer, q.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, q.color.r, q.color.g, q.color.b, q.color.a);
    SDL_RenderFillRectF(m_renderer, &q.dst);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    FlushQueued();
    return true;
  }
  CopyPlan plan;
  if (const PlanKind kind = PlanCopy(*texture, q, plan); kind != PlanKind::Copy) return kind == PlanKind::Nothing;
  SDL_Rect src = plan.src;
  const int flip = plan.flip;
  // The software renderer stretches and blends in separate passes through temporary surfaces on
  // every scaled copy, and a colour modulation sends each pixel down its generic blitter (about
  // three times the plain one): a picture shown at the same size and tint frame after frame is
  // stretched and tinted once here.
  const int dw = plan.dw, dh = plan.dh;
  // Tints always go this way, not only as a shortcut: SDL's software copy of a stretched picture
  // with a colour modulation drops the tint.
  const bool tinted = plan.tinted;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Color mod = q.color;
  // An opaque, untinted picture at full alpha covers what lies under it: copied without blending
  // (a quarter of the cost on the software renderer, and the same pixels). The software
  // renderer's unblended copy ignores the colour modulation, so a tinted one still blends.
  auto covers = [&] { return mod.a == 255 && mod.r == 255 && mod.g == 255 && mod.b == 255 && texture->opaque(); };
  auto count = [&](bool cover) {
    ++m_counters.quads;
    const auto covered =
        static_cast<uint64_t>(std::max(0.f, std::min(q.dst.x + q.dst.w, cx1) - std::max(q.dst.x, cx0)) *
                              std::max(0.f, std::min(q.dst.y + q.dst.h, cy1) - std::max(q.dst.y, cy0)));
    m_counters.pixels += covered;
    if (!cover) m_counters.blendedPixels += covered;
    return covered;
  };
  if (direct && dw > 0 && dh > 0) {
    const SDL_Surface* from = texture->surface();
    SDL_Rect part = src;
    if (dw != src.w || dh != src.h || tinted || flip != SDL_FLIP_NONE) {
      ScaledTexture* prepared = Prescaled(*texture, src, dw, dh, tinted ? q.color : white, flip);
      from = prepared && Ready(*prepared) ? prepared->pixels : nullptr;
      part = {0, 0, dw, dh};
      mod.r = mod.g = mod.b = 255;
    }
    if (from && part.x >= 0 && part.y >= 0 && part.x + part.w <= from->w && part.y + part.h <= from->h) {
      const bool cover = covers();
      count(cover);
      SDL_Rect r;
      int skipX, skipY;
      if (!place(part.w, part.h, r, skipX, skipY)) return true;
      const uint8_t* pixels = static_cast<const uint8_t*>(from->pixels) +
                              static_cast<ptrdiff_t>(part.y + skipY) * from->pitch + (part.x + skipX) * 4;
      if (cover) softblit::CopyRgba(pixels, from->pitch, targetAt(r), direct->pitch, r.w, r.h);
      else if (mod.a == 255) softblit::BlendRgba(pixels, from->pitch, targetAt(r), direct->pitch, r.w, r.h);
      else softblit::BlendRgbaModulated(pixels, from->pitch, targetAt(r), direct->pitch, r.w, r.h, mod.a);
      if (m_rects)
        m_rects->push_back({.kind = cover ? DrawnRect::Kind::Copy : DrawnRect::Kind::Blend,
                            .dx = r.x,
                            .dy = r.y,
                            .w = r.w,
                            .h = r.h,
                            .sx = part.x + skipX,
                            .sy = part.y + skipY,
                            .sourceWidth = from->w,
                            .sourceHeight = from->h,
                            .pitch = from->pitch,
                            .pixels = from->pixels,
                            .alpha = mod.a});
      return true;
    }
    mod = q.color;  // not drawn directly after all: SDL's way below
  }
  SDL_Texture* tex = Upload(*texture);
  if (!tex) return true;  // a texture that cannot be shown is not drawn as a plain box
  if (m_kind == Kind::Software && (dw != src.w || dh != src.h || tinted) && dw > 0 && dh > 0)
    if (ScaledTexture* prepared = Prescaled(*texture, src, dw, dh, tinted ? q.color : white, SDL_FLIP_NONE);
        prepared && Ready(*prepared))
      if (SDL_Texture* copy = UploadPrescaled(*prepared)) {
        tex = copy;
        src = {0, 0, dw, dh};
        mod.r = mod.g = mod.b = 255;
      }
  const bool cover = covers();
  SDL_SetTextureBlendMode(tex, cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(tex, mod.a);
  m_counters.unlistedPixels += count(cover);
  if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(m_renderer, tex, &src, &q.dst);
  else SDL_RenderCopyExF(m_renderer, tex, &src, &q.dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  FlushQueued();  // before the texture's modulation is reset below
  // Vertex colours carry the tint on the triangle path; the texture's own modulation stays neutral.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  if (cover) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);  // the triangle path blends
  return true;
}

void SdlRenderer::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
  if (!m_renderer || m_clipEmpty || vertexCount <= 0 || indexCount < 3) return;
  m_drawn = true;
  if (m_shortcuts && texture && texture->transparent()) return;  // nothing of it would show
  if (texture && (!texture->surface() || texture->width() <= 0 || texture->height() <= 0)) return;
  // Uploaded only when SDL draws it (triangles; the accelerated renderer); a texture that cannot
  // be uploaded is not drawn as a plain box.
  SDL_Texture* tex = nullptr;
  bool uploadFailed = false;
  auto uploaded = [&] {
    if (texture && !tex && !uploadFailed) {
      tex = Upload(*texture);
      uploadFailed = !tex;
    }
    return tex;
  };
  ConvertVertices(texture, vertices, vertexCount);
  const int usable = indexCount - indexCount % 3;
  bool reportedBadIndex = false;
  // Triangles that are not axis quads collect here and go out in one call, in order: whatever
  // the quad path draws waits until they are drawn.
  m_pendingIndices.clear();
  auto flush = [&] {
    if (m_pendingIndices.empty()) return;
    const bool direct = texture && DrawTrianglesDirect(*texture);
    if (!direct && texture && !uploaded()) {
      m_pendingIndices.clear();
      return;
    }
    if (texture) {
      // Area of the triangles, unclipped: near enough for seeing where a frame goes.
      double area = 0;
      for (size_t t = 0; t + 2 < m_pendingIndices.size(); t += 3) {
        const SDL_FPoint a = m_vertices[static_cast<size_t>(m_pendingIndices[t])].position;
        const SDL_FPoint b = m_vertices[static_cast<size_t>(m_pendingIndices[t + 1])].position;
        const SDL_FPoint c = m_vertices[static_cast<size_t>(m_pendingIndices[t + 2])].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
      }
      m_counters.quads += (m_pendingIndices.size() / 3 + 1) / 2;
      m_counters.pixels += static_cast<uint64_t>(area);
      m_counters.blendedPixels += static_cast<uint64_t>(area);
      m_counters.unlistedPixels += static_cast<uint64_t>(area);
    }
    if (!direct && m_kind == Kind::Software) {
      // One triangle per call: SDL's software renderer takes two triangles of one call that span
      // an axis-aligned box for a rectangle copy, ignoring a quarter turn of their texture
      // coordinates (a clock hand at three o'clock came out as a squashed upright hand).
      for (size_t t = 0; t + 2 < m_pendingIndices.size(); t += 3)
        SDL_RenderGeometry(m_renderer, tex, m_vertices.data(), vertexCount, m_pendingIndices.data() + t, 3);
      FlushQueued();
    } else if (!direct) {
      SDL_RenderGeometry(m_renderer, tex, m_vertices.data(), vertexCount, m_pendingIndices.data(),
                         static_cast<int>(m_pendingIndices.size()));
    }
    m_pendingIndices.clear();
  };
  for (int i = 0; i < usable;) {
    AxisQuad quad;
    if (i + 6 <= usable && MatchAxisQuad(m_vertices.data(), vertexCount, indices + i, quad)) {
      flush();
      AxisQuadData qd{&quad};
      if (DrawAxisQuad(texture, qd)) {
        i += 6;
        continue;
      }
    }
    const int* tri = indices + i;
    // SDL rejects the whole call for one bad index; drop only the triangles that would be refused.
    if (tri[0] < 0 || tri[1] < 0 || tri[2] < 0 || tri[0] >= vertexCount || tri[1] >= vertexCount ||
        tri[2] >= vertexCount) {
      if (!reportedBadIndex) Log::Error("[ERROR] DrawTriangles: index out of range; bad triangles skipped");
      reportedBadIndex = true;
    } else {
      m_pendingIndices.insert(m_pendingIndices.end(), tri, tri + 3);
    }
    i += 3;
  }
  flush();
}

void SdlRenderer::ConvertVertices(const Texture* texture, const Vertex* vertices, int vertexCount) {
  const Vector2 uvOffset = texture ? texture->uvOffset : Vector2{};
  m_vertices.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    SDL_Vertex& o = m_vertices[static_cast<size_t>(i)];
    o.position = {SnapToPixel(v.position.x), SnapToPixel(v.position.y)};
    o.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    o.tex_coord = {v.uv.x + uvOffset.x, v.uv.y + uvOffset.y};
  }
}

int SdlRenderer::PrepareTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
  // Only the rectangles drawn straight onto the software target keep prepared copies.
  if (!texture || vertexCount <= 0 || indexCount < 6 || !DirectTarget()) return 0;
  if (texture->transparent() || !texture->surface() || texture->width() <= 0 || texture->height() <= 0) return 0;
  ConvertVertices(texture, vertices, vertexCount);
  const int usable = indexCount - indexCount % 3;
  int made = 0;
  for (int i = 0; i + 6 <= usable;) {
    AxisQuad quad;
    if (!MatchAxisQuad(m_vertices.data(), vertexCount, indices + i, quad)) {
      i += 3;
      continue;
    }
    made += PrepareAxisQuad(*texture, AxisQuadData{&quad}) ? 1 : 0;
    i += 6;
  }
  return made;
}

bool SdlRenderer::PrepareAxisQuad(const Texture& texture, const AxisQuadData& qd) {
  const AxisQuad& q = *static_cast<const AxisQuad*>(qd.quad);
  // What lies off the target is not drawn, so nothing is made for it (as DrawAxisQuad skips it).
  if (q.dst.x >= static_cast<float>(width()) || q.dst.y >= static_cast<float>(height()) || q.dst.x + q.dst.w <= 0 ||
      q.dst.y + q.dst.h <= 0)
    return false;
  CopyPlan plan;
  if (PlanCopy(texture, q, plan) != PlanKind::Copy || plan.dw <= 0 || plan.dh <= 0) return false;
  if (plan.dw == plan.src.w && plan.dh == plan.src.h && !plan.tinted && plan.flip == SDL_FLIP_NONE) return false;
  const SDL_Color white{255, 255, 255, 255};
  const uint64_t before = m_scaledMade;
  (void)Prescaled(texture, plan.src, plan.dw, plan.dh, plan.tinted ? q.color : white, plan.flip, /*ahead=*/true);
  return m_scaledMade != before;
}

bool SdlRenderer::DrawTrianglesDirect(const Texture& texture) {
  SDL_Surface* target = DirectTarget();
  const SDL_Surface* from = texture.surface();
  if (!target || !from) return false;
  // One colour per triangle, as SDL's uniform case; shaded triangles stay with SDL.
  auto same = [](const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  };
  for (size_t t = 0; t + 2 < m_pendingIndices.size(); t += 3) {
    const SDL_Color& c = m_vertices[static_cast<size_t>(m_pendingIndices[t])].color;
    if (!same(c, m_vertices[static_cast<size_t>(m_pendingIndices[t + 1])].color) ||
        !same(c, m_vertices[static_cast<size_t>(m_pendingIndices[t + 2])].color))
      return false;
  }
  int clip[4] = {0, 0, target->w, target->h};
  if (m_clipPixels) {
    clip[0] = std::max(clip[0], m_clipPixels->x0);
    clip[1] = std::max(clip[1], m_clipPixels->y0);
    clip[2] = std::min(clip[2], m_clipPixels->x1);
    clip[3] = std::min(clip[3], m_clipPixels->y1);
  }
  const float texW = static_cast<float>(texture.width()), texH = static_cast<float>(texture.height());
  for (size_t t = 0; t + 2 < m_pendingIndices.size(); t += 3) {
    softblit::TrianglePoint uv[3], dst[3];
    for (int k = 0; k < 3; ++k) {
      const SDL_Vertex& v = m_vertices[static_cast<size_t>(m_pendingIndices[t + static_cast<size_t>(k)])];
      // Truncated as SDL's software renderer queues a triangle.
      dst[k] = {static_cast<int>(v.position.x), static_cast<int>(v.position.y)};
      uv[k] = {static_cast<int>(v.tex_coord.x * texW), static_cast<int>(v.tex_coord.y * texH)};
    }
    const SDL_Color& c = m_vertices[static_cast<size_t>(m_pendingIndices[t])].color;
    const uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
    softblit::BlendTriangle(static_cast<const uint8_t*>(from->pixels), from->pitch, from->w, from->h, uv, dst,
                            static_cast<uint8_t*>(target->pixels), target->pitch, clip, rgba);
  }
  return true;
}

namespace {

bool IsWhole(const SDL_Rect& part, const SDL_Surface* s) {
  return part.x == 0 && part.y == 0 && part.w == s->w && part.h == s->h;
}

// Stretches (linear filtering), tints and mirrors `from` into `out`, which it fills whole. Works on
// the two surfaces alone, so it may run on any thread.
bool MakeScaled(SDL_Surface* from, const SDL_Rect* part, SDL_Surface* out, bool scale, const SDL_Color& tint,
                bool tinted, int flip) {
  bool made = false;
  if (!scale) made = SDL_BlitSurface(from, part, out, nullptr) == 0;
  else made = SDL_SoftStretchLinear(from, part, out, nullptr) == 0;
  if (made && tinted) Tint(out, tint);
  if (made && flip != SDL_FLIP_NONE) Mirror(out, flip);
  return made;
}

}  // namespace

bool SdlRenderer::Ready(ScaledTexture& e) {
  if (e.stretching.valid()) {
    const bool made = e.stretching.get();
    SDL_FreeSurface(e.source);
    e.source = nullptr;
    if (!made) {
      // Kept as an empty entry (SDL stretches the picture itself), so that it is not tried again.
      SDL_FreeSurface(e.pixels);
      e.pixels = nullptr;
    }
  }
  return e.pixels != nullptr;
}

SdlRenderer::ScaledTexture* SdlRenderer::Prescaled(const Texture& t, const SDL_Rect& src, int w, int h,
                                                   const SDL_Color& tint, int flip, bool ahead) {
  const uint32_t tintKey = static_cast<uint32_t>(tint.r) << 16 | static_cast<uint32_t>(tint.g) << 8 | tint.b;
  const ScaledKey key{t.id(), t.version(), src.x, src.y, src.w, src.h, w, h, tintKey, flip};
  for (ScaledTexture& e : m_scaled)
    if (e.key == key) {
      e.lastUsed = m_frame;
      return &e;
    }
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (bytes > largestScaled()) return nullptr;  // a giant: not worth keeping
  // Least recently used first out, until the new one fits.
  while (!m_scaled.empty() && m_scaledBytes + bytes > scaledBudget()) {
    auto oldest =
        std::min_element(m_scaled.begin(), m_scaled.end(),
                         [](const ScaledTexture& a, const ScaledTexture& b) { return a.lastUsed < b.lastUsed; });
    Free(*oldest);
    m_scaled.erase(oldest);
  }
  SDL_Surface* s = t.surface();
  if (!s) return nullptr;
  const bool scale = src.w != w || src.h != h;
  if (ahead && bytes >= kStretchOnWorker) {
    // The stretch goes to the worker; the entry is there at once, so that drawing it waits
    // instead of stretching again. The worker reads a surface that nothing changes meanwhile:
    // the texture's own when the whole of a picture is stretched, held by a reference so that
    // the texture may go or replace its pixels, unless they are ever edited in place (a
    // camera's target, a capture). Otherwise the texture's part is copied here.
    // (Copying a whole downscaled picture of 2x density, larger than its stretched copy, took
    // ten milliseconds of the frame that prepared it.)
    const bool whole = IsWhole(src, s);
    const bool shared = scale && whole && !t.editedInPlace();
    SDL_Surface* source = nullptr;
    if (shared) {
      source = s;
      ++source->refcount;  // given back by Ready, on this thread: SDL's count is not atomic
    } else {
      source = SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_RGBA32);
    }
    auto* buffer = source ? static_cast<uint8_t*>(SDL_malloc(bytes)) : nullptr;
    SDL_Surface* out =
        buffer ? SDL_CreateRGBSurfaceWithFormatFrom(buffer, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32) : nullptr;
    bool copied = out && shared;
    if (out && !shared) {
      SDL_Rect from = src;
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // copy the texels, alpha included
      copied = SDL_BlitSurface(s, &from, source, nullptr) == 0;
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);  // copied, not blended, if not stretched
    }
    if (!copied) {
      if (out) SDL_FreeSurface(out);
      SDL_free(buffer);
      if (source) SDL_FreeSurface(source);
      return nullptr;
    }
    const bool tinted = tintKey != 0xFFFFFFu;
    auto stretch = [source, out, scale, tint, tinted, flip] {
      return MakeScaled(source, nullptr, out, scale, tint, tinted, flip);
    };
    std::future<bool> job;
    try {
      job = std::async(std::launch::async, stretch);
    } catch (const std::system_error&) {  // no thread to be had: made here, as without `ahead`
      std::promise<bool> done;
      done.set_value(stretch());
      job = done.get_future();
    }
    m_scaled.push_back({key, out, nullptr, buffer, bytes, m_frame, std::move(job), source});
    m_scaledBytes += bytes;
    ++m_scaledMade;
    return &m_scaled.back();
  }
  // The whole picture stretches straight from the texture; a part of one is cut out first, so
  // that filtering at its edges cannot reach the pixels beside it.
  const bool whole = IsWhole(src, s);
  SDL_Surface* part =
      scale && !whole ? SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
  // Every pixel of the copy is written below: it needs no clearing (the frame that first shows a
  // big stretched picture spent a third of its stretch on that).
  auto* buffer = static_cast<uint8_t*>(SDL_malloc(bytes));
  SDL_Surface* out =
      buffer ? SDL_CreateRGBSurfaceWithFormatFrom(buffer, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32) : nullptr;
  bool made = false;
  if (out && (part || !scale || whole)) {
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // copy the texels, alpha included
    SDL_Rect from = src;
    const bool tinted = tintKey != 0xFFFFFFu;
    if (!scale) made = MakeScaled(s, &from, out, false, tint, tinted, flip);
    else if (whole) made = MakeScaled(s, nullptr, out, true, tint, tinted, flip);
    else
      made = SDL_BlitSurface(s, &from, part, nullptr) == 0 && MakeScaled(part, nullptr, out, true, tint, tinted, flip);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  }
  if (part) SDL_FreeSurface(part);
  if (!made) {
    if (out) SDL_FreeSurface(out);
    SDL_free(buffer);
    return nullptr;
  }
  m_scaled.push_back({key, out, nullptr, buffer, bytes, m_frame, {}, nullptr});
  m_scaledBytes += bytes;
  ++m_scaledMade;
  return &m_scaled.back();
}

SDL_Texture* SdlRenderer::UploadPrescaled(ScaledTexture& e) {
  if (e.texture) return e.texture;
  if (!Ready(e)) return nullptr;
  // ARGB8888 for SDL's fast blending paths, as Upload does.
  e.texture =
      SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, e.pixels->w, e.pixels->h);
  if (!e.texture) return nullptr;
  std::vector<uint8_t> argb(static_cast<size_t>(e.pixels->w) * static_cast<size_t>(e.pixels->h) * 4);
  SDL_ConvertPixels(e.pixels->w, e.pixels->h, SDL_PIXELFORMAT_RGBA32, e.pixels->pixels, e.pixels->pitch,
                    SDL_PIXELFORMAT_ARGB8888, argb.data(), e.pixels->w * 4);
  SDL_UpdateTexture(e.texture, nullptr, argb.data(), e.pixels->w * 4);
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  return e.texture;
}

void SdlRenderer::Free(ScaledTexture& e) {
  (void)Ready(e);  // a worker may still be writing it
  m_scaledBytes -= e.bytes;
  if (e.texture) SDL_DestroyTexture(e.texture);
  if (e.pixels) SDL_FreeSurface(e.pixels);  // does not own the buffer
  SDL_free(e.buffer);
  e.texture = nullptr;
  e.pixels = nullptr;
  e.buffer = nullptr;
}

void SdlRenderer::SetClip(std::optional<Rect> screenRect) {
  m_clip = screenRect;
  ApplyClip();
}

void SdlRenderer::ApplyClip() {
  m_clipEmpty = false;
  m_clipPixels.reset();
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
  m_clipPixels = PixelBox{x0, y0, x1, y1};
}

size_t SdlRenderer::screenBytes() const {
  return static_cast<size_t>(std::max(0, width())) * static_cast<size_t>(std::max(0, height())) * 4;
}

size_t SdlRenderer::scaledBudget() const { return std::max(kScaledBudget, kScaledScreens * screenBytes()); }

size_t SdlRenderer::largestScaled() const { return std::max(kScaledBudget / 4, kLargestScaledScreens * screenBytes()); }

void SdlRenderer::Present() {
  if (!m_renderer) return;
  // A frame that drew nothing leaves the picture shown as it is: presenting it would show an
  // undefined back buffer on the accelerated renderer, and copy an unchanged window surface on
  // the software one. Its frame does not age the caches either, so that what a still scene
  // shows stays prepared however long it stays still.
  const bool drawn = m_drawn;
  m_drawn = false;
  if (drawn) {
    SDL_RenderPresent(m_renderer);
    ++m_frame;
  }
  m_windowSurface = nullptr;  // fetched again next frame: a resize between frames replaces it
  // Uploads of pictures that are gone (a level that was left) are given back at once.
  for (const uint64_t id : Texture::TakeFreedIds()) {
    if (auto it = m_textures.find(id); it != m_textures.end()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      m_textures.erase(it);
    }
    std::erase_if(m_scaled, [this, id](ScaledTexture& e) {
      if (e.key.id != id) return false;
      Free(e);
      return true;
    });
  }
  if (!drawn || m_frame % kSweepEvery != 0) return;
  std::erase_if(m_scaled, [this](ScaledTexture& e) {
    if (m_frame - e.lastUsed <= kKeepUnused) return false;
    Free(e);
    return true;
  });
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

std::shared_ptr<Texture> SdlRenderer::ReadScreen() const {
  SDL_Surface* pixels = ReadPixels();
  return pixels ? std::make_shared<Texture>(pixels) : nullptr;
}

}  // namespace engine

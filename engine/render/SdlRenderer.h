#pragma once
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

// The Renderer over SDL_Renderer and SDL_RenderGeometry: per-vertex colours, texture coordinates
// and alpha blending. One class for both targets so a window and a headless run draw the same
// pixels (with the software renderer):
//  - a window renderer (software, or the accelerated driver), or
//  - a software renderer drawing into an off-screen surface this object owns.
//
// Rectangles (two triangles tiling an axis-aligned box with one colour and an unrotated texture
// mapping — nearly every UI quad) are drawn with SDL's rectangle fill and copy, which the software
// renderer does many times faster than rasterising triangles; everything else is geometry.
//
// The software renderer's rectangles do not go through SDL at all: they are copied and blended
// straight from the Texture's own pixels onto the target surface (window or off-screen) by the
// loops in SoftBlit.h, which round as SDL's blitters do, so a texture drawn only that way is never
// uploaded. What SDL still draws (triangles, the accelerated renderer, the reference way with the
// shortcuts off) is flushed at once, so that both kinds of drawing land in order.
//
// Textures are uploaded on first use and kept per Texture id; a changed `version` re-uploads.
// Entries of textures not drawn for a while are released at Present (a Texture's death is not
// announced to the renderer, and ids are never reused, so a stale entry can only waste memory).
//
// Clip rectangles are in screen pixels with (x, y) the minimum corner (top-left on screen).
class SdlRenderer final : public Renderer {
public:
  enum class Kind { Software, Accelerated };

  // Draws into `window` (not owned). Check ok(): the accelerated driver may be unavailable.
  SdlRenderer(SDL_Window* window, Kind kind);
  // Draws into an off-screen surface of this size (software renderer, no video device needed).
  SdlRenderer(int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  bool ok() const { return m_renderer != nullptr; }
  // The driver's name and, for GL drivers, the GL renderer string ("llvmpipe (LLVM 15.0.6, 256
  // bits)"); empty where there is none.
  std::string DriverDescription() const;
  // Whether an "accelerated" driver described so is in fact a CPU rasteriser (Mesa's llvmpipe or
  // softpipe, SwiftShader, a GDI-style software GL), which is slower and far bigger than SDL's own
  // software renderer.
  static bool IsSoftwareRasteriser(std::string_view description);
  const std::string& error() const { return m_error; }
  Kind kind() const { return m_kind; }
  bool offscreen() const { return m_surface != nullptr; }
  // The driver SDL picked ("software", "opengl", …).
  std::string driverName() const;

  int width() const override;
  int height() const override;
  void Clear(Color c) override;
  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  int PrepareTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
  void SetClip(std::optional<Rect> screenRect) override;
  std::optional<Rect> clip() const override { return m_clip; }
  bool CopiesOpaqueQuads() const override { return true; }

  // Shows the frame (window) and ages the texture cache; a frame in which nothing was drawn is not
  // shown (the target still holds the picture on show).
  void Present();

  // The pixels drawn so far, as a new RGBA32 surface the caller frees; nullptr on failure. A window
  // renderer must be read before Present. Software targets keep their pixels after Present, see
  // keepsPixelsAfterPresent().
  SDL_Surface* ReadPixels() const;
  std::shared_ptr<Texture> ReadScreen() const override;
  bool SaveScreenshotPNG(const std::string& path, std::string* error = nullptr) const;
  // True when ReadPixels still returns the presented frame after Present (software targets).
  bool keepsPixelsAfterPresent() const { return m_kind == Kind::Software; }

  // New off-screen size (drops the surface, the renderer and the texture cache).
  bool ResizeOffscreen(int width, int height);

  SDL_Renderer* native() const { return m_renderer; }
  size_t cachedTextureCount() const { return m_textures.size(); }
  // Frames presented so far (frames that drew nothing are not).
  uint64_t framesShown() const { return m_frame; }
  // Frames between texture cache sweeps, and how many frames an unused entry survives.
  static constexpr uint64_t kSweepEvery = 300;
  static constexpr uint64_t kKeepUnused = 600;
  // Memory for stretched and tinted copies of textures (software renderer): at least
  // kScaledBudget, and room for kScaledScreens screens of them on a large screen. A single copy
  // may be as large as kLargestScaledScreens screens (a wide background scrolled across it), so
  // that no picture up to that size is stretched again on every frame at any screen size.
  static constexpr size_t kScaledBudget = 48u << 20;
  static constexpr size_t kScaledScreens = 10;
  static constexpr size_t kLargestScaledScreens = 4;
  // Copies made ahead at least this large are stretched on a worker thread: a wide background at
  // 2560 × 1440 takes tens of milliseconds, a missed frame on the screen that prepares it.
  static constexpr size_t kStretchOnWorker = 1u << 20;
  size_t scaledBudget() const;
  size_t largestScaled() const;
  size_t prescaledCount() const { return m_scaled.size(); }

private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
    bool streaming = false;  // written in place through a lock
  };
  bool CreateOffscreen(int width, int height);
  size_t screenBytes() const;
  void DropTextures();
  SDL_Texture* Upload(const Texture& t);
  void ApplyClip();
  struct AxisQuadData {
    const void* quad;  // the .cpp's AxisQuad
  };
  // Draws a matched rectangle with the rectangle paths; false leaves it to the triangle path.
  bool DrawAxisQuad(const Texture* texture, const AxisQuadData& quad);
  // Makes the stretched or tinted copy that drawing the rectangle directly would need; whether
  // one was made.
  bool PrepareAxisQuad(const Texture& texture, const AxisQuadData& quad);
  // The SDL vertices of the canvas's ones, corners snapped to whole pixels, into m_vertices.
  void ConvertVertices(const Texture* texture, const Vertex* vertices, int vertexCount);
  // The surface that rectangles are drawn into directly, or nullptr where SDL draws them (the
  // accelerated renderer, the shortcuts off, a target layout the loops do not know).
  SDL_Surface* DirectTarget();
  // Draws the pending triangles of `texture` onto the direct target; false leaves them to SDL.
  bool DrawTrianglesDirect(const Texture& texture);
  // Whether SDL may hold drawing in its command queue that has not reached the target yet.
  void FlushQueued();
  struct ScaledTexture;
  // A copy of the texture's `src` pixels stretched to w × h, multiplied by `tint` (white: none)
  // and mirrored by `flip` (SDL_RendererFlip bits), kept while it is drawn so. `ahead` (a copy
  // made for a scene about to be shown) stretches a large one on a worker thread and returns at
  // once; whoever draws it first waits for it (see Ready).
  ScaledTexture* Prescaled(const Texture& t, const SDL_Rect& src, int w, int h, const SDL_Color& tint, int flip,
                           bool ahead = false);
  // Waits for a copy still being stretched on the worker; false when it could not be made.
  bool Ready(ScaledTexture& e);
  SDL_Texture* UploadPrescaled(ScaledTexture& e);

  SDL_Window* m_window = nullptr;
  SDL_Surface* m_surface = nullptr;  // owned, off-screen only
  SDL_Renderer* m_renderer = nullptr;
  Kind m_kind = Kind::Software;
  std::string m_error;
  std::optional<Rect> m_clip;
  bool m_clipEmpty = false;  // a clip with no area: nothing is drawn
  struct PixelBox {
    int x0, y0, x1, y1;  // x1, y1 exclusive
  };
  std::optional<PixelBox> m_clipPixels;    // the clip as the whole target pixels SDL would keep
  SDL_Surface* m_windowSurface = nullptr;  // fetched once per frame; the window may resize between
  std::unordered_map<uint64_t, CachedTexture> m_textures;
  std::vector<SDL_Vertex> m_vertices;  // reused between draws: no allocation in steady state
  std::vector<int> m_pendingIndices;
  std::vector<uint8_t> m_upload;  // texture pixels converted for upload
  struct ScaledKey {
    uint64_t id;
    uint32_t version;
    int sx, sy, sw, sh, w, h;
    uint32_t tint;  // 0xRRGGBB multiplied into the copy
    int flip;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledTexture {
    ScaledKey key;
    SDL_Surface* pixels;   // RGBA32, like a Texture's
    SDL_Texture* texture;  // uploaded only for SDL to draw it; may be null
    uint8_t* buffer;       // the pixels' memory (SDL_malloc)
    size_t bytes;
    uint64_t lastUsed;
    // While valid, a worker is writing `pixels` from `source` (a copy of the texture's part, or
    // the picture's own surface held by a reference, so that the texture may go meanwhile);
    // nothing else writes either until it is waited for.
    std::future<bool> stretching;
    SDL_Surface* source = nullptr;
  };
  void Free(ScaledTexture& e);
  std::vector<ScaledTexture> m_scaled;
  size_t m_scaledBytes = 0;
  uint64_t m_scaledMade = 0;  // copies made so far, to tell a made one from one found
  uint64_t m_frame = 0;
};

}  // namespace engine

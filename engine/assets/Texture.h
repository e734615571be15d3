#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

struct SDL_Surface;

namespace engine {

struct PictureWords;

// Pixels in memory (32-bit RGBA). Renderers upload a texture when they first draw it and again
// whenever `version` changes (pixels edited in place: scaling, screen capture).
class Texture {
public:
  // Takes ownership of the surface; it is converted to RGBA32 if needed.
  explicit Texture(SDL_Surface* surface, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::clear());
  // Ids of textures freed since the last call, so that renderers can give back what they
  // uploaded for them at once instead of waiting for their idle sweep. Any thread.
  static std::vector<uint64_t> TakeFreedIds();

  int width() const { return m_width; }
  int height() const { return m_height; }
  const std::string& name() const { return m_name; }
  SDL_Surface* surface() const { return m_surface; }
  uint64_t id() const { return m_id; }
  uint32_t version() const { return m_version; }
  // Says that the pixels were edited in place (through surface(), or SetPixel and the like).
  void MarkChanged() {
    ++m_version;
    m_editedInPlace = true;
  }
  // Whether the pixels have ever been edited in place (Replace swaps them instead): a picture
  // read from a file never is, so a worker may read its pixels while the main thread goes on.
  bool editedInPlace() const { return m_editedInPlace; }

  Color GetPixel(int x, int y) const;  // y = 0 is the top row
  void SetPixel(int x, int y, Color c);
  // Replaces the pixels (and size) with another surface's; takes ownership.
  void Replace(SDL_Surface* surface);

  // The pixels as a PNG / JPEG file's bytes; empty (with a logged error) when that fails.
  std::vector<uint8_t> EncodePng() const;
  std::vector<uint8_t> EncodeJpeg(int quality) const;
  // Copies the w×h pixels of `from` at (x0, y0) to (destX, destY), both counted from the
  // bottom-left corner, clipped to both textures, and makes the copied pixels opaque.
  void CopyOpaque(const Texture& from, int x0, int y0, int w, int h, int destX, int destY);

  // Whether every pixel is fully opaque; worked out once per change of the pixels, so that
  // renderers can draw such pictures without blending.
  bool opaque() const;
  // A rectangle of pixels that are all fully opaque (y = 0 at the top; the whole texture when
  // opaque(), empty when none was found), so that what a picture hides behind its solid middle
  // need not be drawn. Found once per change of the pixels, near the middle of the picture.
  Rect opaqueRect() const;
  // Whether every pixel is fully transparent (a placeholder): drawing it changes nothing.
  bool transparent() const;

  // Texture-space offset of the sampled rectangle, in units of the texture size (a scrolling
  // texture sets it; the renderer adds it to every UV of this texture).
  Vector2 uvOffset{};

private:
  SDL_Surface* m_surface = nullptr;
  int m_width = 0, m_height = 0;
  uint64_t m_id;
  uint32_t m_version = 1;
  bool m_editedInPlace = false;
  std::string m_name;
  void ScanAlpha() const;
  mutable uint32_t m_alphaVersion = 0;  // the version m_opaque and m_transparent were worked out for
  mutable bool m_opaque = false;
  mutable bool m_transparent = false;
  mutable Rect m_opaqueRect{};
};

// A rectangle of a texture used as a picture. Its size in canvas units is its design size.
struct Sprite {
  std::string name;  // the asset name (file name without extension)
  std::string path;  // the asset path it was loaded from
  // The file it was found as, below its asset root ("Sprites/Lv_3/bg.png"): the 1x name even when
  // a denser file was decoded, so that tools can find the picture's source whatever the density.
  std::string file;
  std::shared_ptr<Texture> texture;
  Rect rect;  // in texture pixels, y = 0 at the top
  Vector2 pivot{0.5f, 0.5f};
  // Texture pixels per canvas unit: 2 for a picture decoded from its 2x file. Layout never sees
  // it: size() is in canvas units at every density.
  float density = 1;
  Vector2 size() const { return density > 0 ? rect.size() / density : rect.size(); }
  // The words drawn over the picture (engine/ui/ImageWords), or nullptr.
  std::shared_ptr<const PictureWords> words;
};

using SpritePtr = std::shared_ptr<Sprite>;

// Template fields of type SpritePtr hold a sprite path ("Goods/d_ykq"; "" or null: none), loaded
// through the asset database of the template being read (defined in engine/assets/AssetFields.cpp).
template <>
void FieldTraits<SpritePtr>::Read(SpritePtr& f, const Json& j, LoadContext& ctx);

}  // namespace engine

#pragma once
#include <memory>
#include <string>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A UTF-8 label. The string is laid out by the runtime's FontLibrary (Chinese, Japanese, Korean,
// Latin and colour emoji mixed in one line) and drawn into a texture that is kept until something
// that changes the picture changes: the string, size, colour, line spacing, alignment, wrap modes,
// the rectangle's width (when wrapping) or height (when truncating), the canvas scale, or the
// font language. Alpha changes (the colour's alpha, CanvasGroup fades) only touch the vertices.
// The texture is drawn at the canvas's pixel scale, so text stays sharp on large screens.
class Text : public Graphic {
  RR_COMPONENT(Text)
public:
  std::string text;
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool bold = false;
  // A halo of `outlineWidth` canvas units around the letters (0: none), so that words stay
  // readable over a busy picture.
  Color outlineColor = Color::clear();
  float outlineWidth = 0;
  // Shrinks the words, from fontSize down to at most resizeTextMinSize, until they fit the
  // rectangle (wrapped at its width, all lines within its height): a caption whose length depends
  // on the language stays whole instead of losing its last line.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;

  // Size the text needs, in canvas units: the widest line without wrapping, and the height of all
  // lines when wrapped at the current width (unwrapped in Overflow mode).
  float preferredWidth() const;
  float preferredHeight() const;

  const Texture* mainTexture() const override;
  bool drawsOwnTexture() const override { return true; }
  void PopulateMesh(MeshBuilder& mb) const override;

  // Brings the texture up to date without drawing (tests, screenshots). Returns it, or nullptr
  // when there is nothing to draw (empty string, no font).
  const std::shared_ptr<Texture>& UpdateTexture() const;
  // How many times the texture has been rebuilt.
  int textureBuildCount() const { return m_builds; }
  // After UpdateTexture: the size the words are drawn at (fontSize unless fitted), and whether
  // lines were left out because the rectangle is too low for them.
  int drawnFontSize() const { return m_drawnSize; }
  bool truncated() const { return m_layout.droppedLines > 0; }

private:
  struct Key {
    std::string text;
    int fontSize = 0, pixelSize = 0, hAlign = 0;
    float r = -1, g = -1, b = -1, wrap = 0, maxHeight = 0, lineSpacing = 0;
    float outlineR = 0, outlineG = 0, outlineB = 0, outlineA = 0, outlinePixels = 0;
    uint32_t generation = 0;
    bool bold = false;
    int fitMinSize = 0;  // 0: not fitted
    bool operator==(const Key&) const = default;
  };
  struct SizeKey {
    std::string text;
    int fontSize = -1;
    float lineSpacing = 0, wrap = -1;
    uint32_t generation = 0;
    bool bold = false;
    bool operator==(const SizeKey&) const = default;
  };
  // Screen pixels per unit of the text's own rect the texture is drawn at: the root canvas's scale,
  // times the text's enlargement within the canvas where it is shown larger than its size (words
  // over a picture shown at twice its design size). In steps of 1/8, and enlargements in steps of
  // 1/2, so that small jitters and scale tweens do not rebuild the text every frame.
  float PixelScale() const;
  bool KeyMatches(const Key& k) const;
  float MeasureCached(SizeKey& key, float& value, float wrap, bool height) const;

  mutable Key m_key;
  mutable std::shared_ptr<Texture> m_texture;
  mutable Vector2 m_blockSize{};  // canvas units
  mutable TextLayout m_layout;
  mutable int m_builds = 0;
  mutable int m_drawnSize = 0;
  mutable SizeKey m_widthKey, m_heightKey;
  mutable float m_prefWidth = 0, m_prefHeight = 0;
};

}  // namespace engine

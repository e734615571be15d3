#include "tools/artgen/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Typesetter.h"

namespace rrtools::art {

namespace {

int LineCount(const std::string& text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

Image RenderSprite(const SpriteEntry& sprite, Typesetter* typesetter, PixelRect* labelInk) {
  if (labelInk) *labelInk = {};
  Image img(sprite.width, sprite.height);
  for (const auto& layer : sprite.layers) DrawLayer(img, layer);
  if (!typesetter) return img;

  if (sprite.icon) {
    const TextItem& icon = *sprite.icon;
    int boxH = static_cast<int>(icon.box.h * static_cast<float>(sprite.height));
    int size = std::clamp(boxH / LineCount(icon.text), 8, 256);
    // Icons fill their box: an emoji comes from a fixed-size bitmap and is scaled either way.
    PlaceInBox(img, typesetter->Render(icon.text, size, icon.colour, false), icon.box, true);
  }
  if (sprite.label) {
    const TextItem& label = *sprite.label;
    int size = static_cast<int>(label.size);
    if (size <= 0) {
      float boxH = label.box.h * static_cast<float>(sprite.height);
      size = std::clamp(static_cast<int>(boxH / static_cast<float>(LineCount(label.text)) * 0.8f), 6, 160);
    }
    Image text = typesetter->Render(label.text, size, label.colour, label.bold);
    // Too big for its box: set it again at the size that fits rather than scaling the pixels
    // down, which would blur the strokes of small CJK text.
    float boxW = label.box.w * static_cast<float>(sprite.width);
    float boxH = label.box.h * static_cast<float>(sprite.height);
    float fit = std::min(boxW / static_cast<float>(text.width), boxH / static_cast<float>(text.height));
    if (fit < 1.0f && size > 6) {
      size = std::max(6, static_cast<int>(static_cast<float>(size) * fit));
      text = typesetter->Render(label.text, size, label.colour, label.bold);
    }
    int radius = static_cast<int>(std::lround(label.outlineWidth));
    if (radius > 0 && label.outline.a > 0) text = WithOutline(text, radius, label.outline);
    // Labels keep their size unless they would overflow; then they shrink to fit. Placed on a
    // layer of their own first, so that their ink can be measured apart from the shapes under it
    // (the same pixels as placing them directly: "over" a clear layer changes nothing).
    Image layer(sprite.width, sprite.height);
    PlaceInBox(layer, text, label.box, false);
    if (labelInk) *labelInk = InkBounds(layer);
    Composite(img, layer, 0, 0);
  }
  return img;
}

}  // namespace rrtools::art

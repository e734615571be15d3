#pragma once
#include "tools/artgen/ArtManifest.h"
#include "tools/artgen/Raster.h"

namespace rrtools::art {

class Typesetter;

// Draws the sprite's shapes, then its icon, then its label. `typesetter` may be null for sprites
// without text. `labelInk`, when given, receives where the label's letters landed (empty without
// a label): what a layout check needs to know of words drawn into a picture.
Image RenderSprite(const SpriteEntry& sprite, Typesetter* typesetter, PixelRect* labelInk = nullptr);

}  // namespace rrtools::art

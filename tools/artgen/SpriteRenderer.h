#pragma once
#include "tools/artgen/ArtManifest.h"
#include "tools/artgen/Raster.h"

namespace rrtools::art {

class Typesetter;

// Draws the sprite's shapes, then its icon, then its label. `typesetter` may be null for sprites
// without text.
Image RenderSprite(const SpriteEntry& sprite, Typesetter* typesetter);

}  // namespace rrtools::art

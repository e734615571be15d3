#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/artgen/SvgSource.h"

namespace rrtools::art {

// Renders an SVG source with librsvg at `scale` times its design size into a PNG file (written
// through a temporary file, so a reader never sees half of it). False with the reason otherwise.
bool RenderSvgToPng(std::string_view svg, DesignSize size, int scale, const std::filesystem::path& png,
                    std::string* why);

// The densities a picture is rendered at: 1x, 2x and 3x, but none whose decoded pixels (4 bytes
// each) would pass the game's limit for one picture (engine/assets/PictureCheck.h: 64 MB, 16384
// pixels a side). The game falls back to the densest file there is.
std::vector<int> DensitiesFor(DesignSize size);

// Names what renders pictures, for cache keys: a new librsvg may draw the same file differently.
std::string RendererVersion();

}  // namespace rrtools::art

#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/artgen/SvgSource.h"

namespace rrtools::art {

// Renders an SVG source with librsvg at `scale` times its design size into a PNG file (written
// through a temporary file, so a reader never sees half of it). False with the reason otherwise.
bool RenderSvgToPng(std::string_view svg, DesignSize size, int scale, const std::filesystem::path& png,
                    std::string* why);

// Names what renders pictures, for cache keys: a new librsvg may draw the same file differently.
std::string RendererVersion();

}  // namespace rrtools::art

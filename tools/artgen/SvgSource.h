#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rrtools::art {

// The design size of a picture, in pixels at 1x (canvas units).
struct DesignSize {
  int width = 0, height = 0;
  bool operator==(const DesignSize&) const = default;
};

// Checks an SVG source against what the build and the game rely on, and returns its design size:
// the root <svg> has integer `width` and `height` (plain numbers or "px") and
// `viewBox="0 0 width height"`, so that 1x is the drawing's own coordinates; nothing in it needs
// anything but librsvg and the file itself: no <text> (words are drawn by the game), no raster
// <image>, no <script> or <foreignObject>, no href or url() that leaves the file, no style sheet
// brought in from outside. nullopt with the reason in *why otherwise.
std::optional<DesignSize> CheckSvgSource(std::string_view text, std::string* why);

// A sheet's sizes.json: {"Sprites/Lv_3/bg.png": [1136, 640], ...}. Scenes lay pictures out by
// these sizes, so the build holds every SVG to its entry. Throws ManifestError on a malformed file.
std::map<std::string, DesignSize> ParseSheetSizes(std::string_view text);

// Picture files (.png, .jpg, .jpeg, any case) below the source asset folder `assets`, outside its
// art/ sheets: pictures the game would load as they are, with no SVG source behind them.
// Relative to `assets`, sorted. Links are not followed (a link out of the tree is no picture of
// ours, and a loop would not end).
std::vector<std::string> RasterPicturesOutsideArt(const std::filesystem::path& assets);

}  // namespace rrtools::art

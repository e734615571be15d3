#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

}  // namespace rrtools::art

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/common/ManifestError.h"

namespace rrtools::art {

// Straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", "transparent", "white" or "black".
std::optional<Rgba> ParseColour(std::string_view text);

enum class Shape { None, Rect, Rounded, Ellipse, Polygon };

// A rectangle in fractions of the sprite (or, for polygon points, of the layer's box).
struct Box {
  float x = 0, y = 0, w = 1, h = 1;
};

struct ShapeLayer {
  Shape shape = Shape::Rect;
  Box box;
  float radius = 0;                            // pixels; rounded rectangles only
  std::vector<std::pair<float, float>> points;  // polygon corners, fractions of the box
  std::vector<Rgba> fill;                       // one colour, or stops of a vertical gradient
  Rgba outline;
  float outlineWidth = 0;  // pixels, drawn inside the shape's edge
};

struct TextItem {
  std::string text;  // UTF-8, may mix emoji and CJK; "\n" breaks lines
  Rgba colour{1, 1, 1, 1};
  float size = 0;  // pixel size of the font; 0 picks one from the box
  bool bold = false;
  Rgba outline;
  float outlineWidth = 0;
  Box box;
};

struct SpriteEntry {
  std::string path;  // normalised, relative to the generated asset root
  int width = 0, height = 0;
  std::vector<ShapeLayer> layers;  // drawn in order; the entry's own shape comes first
  std::optional<TextItem> icon;
  std::optional<TextItem> label;
  std::string fingerprint;  // of the fully merged entry; changes whenever its look does
  bool NeedsText() const { return icon.has_value() || label.has_value(); }
};

// Parses one art manifest:
//   { "defaults": {...}, "styles": {"name": {...}}, "sprites": [ {...}, ... ] }
// Each sprite entry is the defaults, overlaid by its styles ("style": name or list), overlaid by
// its own keys; "range": [from, to] repeats it with "{i}" replaced in every string. Keys starting
// with "_" are comments. Throws ManifestError on any mistake (unknown key, bad colour, unsafe
// or duplicate path, ...).
std::vector<SpriteEntry> ParseArtManifest(std::string_view text);

}  // namespace rrtools::art

#pragma once
// Where the words drawn into pictures are: for each generated picture with a label, the label's
// text and the rectangle of its letters in the picture's pixels. Written beside the pictures
// (Labels/<manifest>.json under the generated asset root) so that a layout check can tell the
// words of a picture from the rest of it.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tools/artgen/Raster.h"

namespace rrtools::art {

struct LabelInk {
  std::string text;
  int width = 0, height = 0;  // of the whole picture
  PixelRect ink;
  bool operator==(const LabelInk&) const = default;
};

// Picture path (as in the manifest, relative to the generated root) → its label's ink.
using LabelIndex = std::map<std::string, LabelInk>;

// The index file of a manifest: Labels/<stem of the manifest>.json under `outRoot`.
std::filesystem::path LabelIndexPath(const std::filesystem::path& outRoot, const std::filesystem::path& manifest);

std::string LabelIndexJson(const LabelIndex& index);
// nullopt for text that is not an index (a stale or damaged file is simply rebuilt).
std::optional<LabelIndex> ParseLabelIndex(std::string_view json);

}  // namespace rrtools::art

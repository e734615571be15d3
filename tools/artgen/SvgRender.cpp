/*
 * Draws SVG text into PNG files and settles how many densities a picture gets. The Render step in
 * main.cpp asks DensitiesFor for the scales of a design size and calls RenderSvgToPng for those it
 * can neither keep nor copy from the cache. RendererVersion feeds the hash that names the cache
 * files. The functions share no state.
 */
#include "tools/artgen/SvgRender.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <system_error>

#include "tools/common/Files.h"

namespace rrtools::art {

bool RenderSvgToPng(std::string_view svg, DesignSize size, int scale, const std::filesystem::path& png,
                    std::string* why) {
  GError* error = nullptr;
  // The second librsvg call reuses this error pointer; it is still null there, because a failed
  // read returns early.
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    *why = std::string("librsvg cannot read it: ") + (error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return false;
  }
  const int w = size.width * scale, h = size.height * scale;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  // The document is fitted to this rectangle, so a 240 by 160 design at scale 2 fills 480 by 320
  // pixels.
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (!ok) *why = std::string("librsvg cannot draw it: ") + (error ? error->message : "unknown error");
  if (error) g_error_free(error);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (ok) {
    cairo_surface_flush(surface);
    const std::filesystem::path tmp = TempSibling(png);
    cairo_status_t st = cairo_surface_write_to_png(surface, tmp.c_str());
    std::error_code ec;
    if (st != CAIRO_STATUS_SUCCESS) {
      *why = std::string("cannot write ") + png.string() + ": " + cairo_status_to_string(st);
      std::filesystem::remove(tmp, ec);
      ok = false;
    } else {
      std::filesystem::rename(tmp, png, ec);
      if (ec) {
        *why = "cannot write " + png.string() + ": " + ec.message();
        // The message is built first, since remove() overwrites ec.
        std::filesystem::remove(tmp, ec);
        ok = false;
      }
    }
  }
  cairo_surface_destroy(surface);
  return ok;
}

// 1x goes in untested. For 2048 by 2048, 2x needs 4096 * 4096 * 4 = 67108864 bytes, exactly the
// limit, and stays; 3x needs 150994944 and is left out.
std::vector<int> DensitiesFor(DesignSize size) {
  constexpr std::uint64_t kMaxBytes = std::uint64_t{64} << 20;
  constexpr int kMaxSide = 16384;
  std::vector<int> out{1};
  for (int d = 2; d <= 3; ++d) {
    const std::uint64_t w = static_cast<std::uint64_t>(size.width) * d, h = static_cast<std::uint64_t>(size.height) * d;
    if (w > kMaxSide || h > kMaxSide || w * h * 4 > kMaxBytes) break;
    out.push_back(d);
  }
  return out;
}

std::string RendererVersion() {
  return std::string("librsvg ") + LIBRSVG_VERSION + ", cairo " + cairo_version_string();
}

}  // namespace rrtools::art

// Art build step: renders the SVG sources of a sheet into the generated asset folder.
//
//   rr_artgen --out DIR --stamp FILE [--cache DIR] SHEET
//       renders every SVG of one sheet (a folder with a sizes.json) at 1x, 2x and 3x of its
//       design size, as NAME.png, NAME@2x.png, NAME@3x.png; redoes only the files that changed
//       since the stamp, and takes renders from the cache folder where it has them
//   rr_artgen --check --out DIR --stamp-dir DIR --stamp FILE [--assets DIR] SHEET...
//       checks that no two sheets make the same picture, and removes pictures no sheet makes;
//       with --assets, also that the source asset folder holds no picture outside its sheets
//   rr_artgen --words FILE SHEET...
//       joins the sheets' words.json files into the one table the game reads
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/artgen/PictureWords.h"
#include "tools/artgen/SvgRender.h"
#include "tools/artgen/SvgSource.h"
#include "tools/common/Files.h"
#include "tools/common/GenState.h"
#include "tools/common/ManifestError.h"
#include "tools/common/SafePath.h"

namespace fs = std::filesystem;
using namespace rrtools;
using namespace rrtools::art;

namespace {

struct Options {
  enum class Mode { Render, Check, Words } mode = Mode::Render;
  fs::path out, stamp, stampDir, cache, assets;
  std::vector<fs::path> sheets;
};

int Usage(const char* why) {
  std::fprintf(stderr,
               "artgen: %s\nusage: rr_artgen --out DIR --stamp FILE [--cache DIR] SHEET\n"
               "       rr_artgen --check --out DIR --stamp-dir DIR --stamp FILE [--assets DIR] SHEET...\n"
               "       rr_artgen --words FILE SHEET...\n",
               why);
  return 2;
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](fs::path& dst) {
      if (i + 1 >= argc) return false;
      dst = argv[++i];
      return true;
    };
    if (a == "--check") {
      o.mode = Options::Mode::Check;
    } else if (a == "--words") {
      o.mode = Options::Mode::Words;
      if (!next(o.out)) return false;
    } else if (a == "--out") {
      if (!next(o.out)) return false;
    } else if (a == "--stamp") {
      if (!next(o.stamp)) return false;
    } else if (a == "--stamp-dir") {
      if (!next(o.stampDir)) return false;
    } else if (a == "--cache") {
      if (!next(o.cache)) return false;
    } else if (a == "--assets") {
      if (!next(o.assets)) return false;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else {
      o.sheets.emplace_back(a);
    }
  }
  switch (o.mode) {
    case Options::Mode::Render: return !o.out.empty() && !o.stamp.empty() && o.sheets.size() == 1;
    case Options::Mode::Check: return !o.out.empty() && !o.stamp.empty() && !o.stampDir.empty() && !o.sheets.empty();
    case Options::Mode::Words: return !o.out.empty() && !o.sheets.empty();
  }
  return false;
}

// "Sprites/Lv_3/bg.png" -> "Sprites/Lv_3/bg@2x.png".
std::string DensityPath(const std::string& picture, int scale) {
  if (scale == 1) return picture;
  return picture.substr(0, picture.size() - 4) + "@" + std::to_string(scale) + "x.png";
}

struct Source {
  std::string picture;  // asset path of the 1x picture ("Sprites/Lv_3/bg.png")
  fs::path file;        // the SVG
};

// The SVGs of a sheet, by picture path. Throws ManifestError for a file the game could not load
// by its name.
std::vector<Source> SheetSources(const fs::path& sheet) {
  std::vector<Source> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(sheet, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".svg") continue;
    const std::string rel = fs::relative(it->path(), sheet).generic_string();
    std::string why;
    auto norm = NormaliseRelative(rel, &why);
    if (!norm) throw ManifestError(it->path().string() + ": " + why);
    // '@' marks densities and language copies in the generated folder; a source named so would
    // collide with them.
    if (rel.find('@') != std::string::npos)
      throw ManifestError(it->path().string() + ": a picture's name may not hold '@'");
    out.push_back({norm->substr(0, norm->size() - 4) + ".png", it->path()});
  }
  if (ec) throw ManifestError(sheet.string() + ": cannot list the folder: " + ec.message());
  std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.picture < b.picture; });
  return out;
}

std::map<std::string, DesignSize> LoadSizes(const fs::path& sheet) {
  const fs::path file = sheet / "sizes.json";
  auto text = ReadWholeFile(file);
  if (!text) throw ManifestError(file.string() + ": cannot read the file");
  try {
    return ParseSheetSizes(*text);
  } catch (const ManifestError& e) {
    throw ManifestError(file.string() + ": " + e.what());
  }
}

std::string SheetKey(const fs::path& sheet) { return fs::absolute(sheet).lexically_normal().string(); }

bool CopyFileAtomic(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  const fs::path tmp = TempSibling(to);
  fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(tmp, to, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

int Render(const Options& o) {
  const fs::path& sheet = o.sheets.front();
  std::vector<Source> sources;
  std::map<std::string, DesignSize> sizes;
  try {
    sources = SheetSources(sheet);
    sizes = LoadSizes(sheet);
  } catch (const ManifestError& e) {
    std::fprintf(stderr, "artgen: error: %s\n", e.what());
    return 1;
  }

  GenState previous = GenState::Load(o.stamp);
  GenState next;
  next.manifest = SheetKey(sheet);
  const std::string self = SelfFingerprint();
  const std::string renderer = RendererVersion();
  std::set<std::string> drawn;
  int failed = 0, rendered = 0, fromCache = 0;
  for (const auto& src : sources) {
    drawn.insert(src.picture);
    auto fail = [&](const std::string& what) {
      std::fprintf(stderr, "artgen: error: %s: %s\n", src.file.c_str(), what.c_str());
      ++failed;
    };
    auto text = ReadWholeFile(src.file);
    if (!text) {
      fail("cannot read the file");
      continue;
    }
    std::string why;
    auto size = CheckSvgSource(*text, &why);
    if (!size) {
      fail(why);
      continue;
    }
    auto want = sizes.find(src.picture);
    if (want == sizes.end()) {
      fail("no design size for \"" + src.picture + "\" in " + (sheet / "sizes.json").string() + " (add \"" +
           src.picture + "\": [" + std::to_string(size->width) + ", " + std::to_string(size->height) + "])");
      continue;
    }
    if (!(want->second == *size)) {
      fail("the picture is " + std::to_string(size->width) + "×" + std::to_string(size->height) +
           ", but scenes lay it out as " + std::to_string(want->second.width) + "×" +
           std::to_string(want->second.height) + " (sizes.json): draw it at that size");
      continue;
    }
    const std::string content = Hex64(Fnv1a(*text, Fnv1a(renderer)));
    const std::string fingerprint = Hex64(Fnv1a(content + "|" + self));
    for (int scale : DensitiesFor(*size)) {
      const std::string rel = DensityPath(src.picture, scale);
      if (previous.UpToDate(rel, fingerprint, o.out)) {
        next.Record(rel, fingerprint);
        continue;
      }
      auto target = PrepareOutput(o.out, rel, &why);
      if (!target) {
        fail(why);
        break;
      }
      const fs::path cached =
          o.cache.empty() ? fs::path() : o.cache / (content + "@" + std::to_string(scale) + "x.png");
      std::error_code ec;
      if (!cached.empty() && fs::exists(cached, ec) && CopyFileAtomic(cached, *target)) {
        ++fromCache;
      } else {
        if (!RenderSvgToPng(*text, *size, scale, *target, &why)) {
          fail(why);
          break;
        }
        ++rendered;
        if (!cached.empty()) {
          // The cache is a convenience: a folder that cannot be written to only costs time.
          fs::create_directories(o.cache, ec);
          CopyFileAtomic(*target, cached);
        }
      }
      next.Record(rel, fingerprint);
    }
  }
  for (const auto& [picture, size] : sizes) {
    if (!drawn.count(picture)) {
      std::fprintf(stderr, "artgen: error: %s: \"%s\" has a size but no SVG (remove its line, or add the drawing)\n",
                   (sheet / "sizes.json").c_str(), picture.c_str());
      ++failed;
    }
  }
  if (failed) return 1;
  next.CarryStale(previous, o.out);
  if (!next.Save(o.stamp)) {
    std::fprintf(stderr, "artgen: error: cannot write %s\n", o.stamp.c_str());
    return 1;
  }
  std::printf("artgen: %s: %zu picture(s), %d rendered, %d from the cache\n", sheet.filename().c_str(), sources.size(),
              rendered, fromCache);
  return 0;
}

int Check(const Options& o) {
  std::map<std::string, fs::path> owner;
  std::set<std::string> sheets;
  std::set<std::string> claimed;
  bool ok = true;
  for (const auto& sheet : o.sheets) {
    sheets.insert(SheetKey(sheet));
    try {
      const std::map<std::string, DesignSize> sizes = LoadSizes(sheet);
      for (const auto& src : SheetSources(sheet)) {
        auto [it, fresh] = owner.emplace(src.picture, sheet);
        if (!fresh) {
          std::fprintf(stderr, "artgen: error: %s is drawn by both %s and %s\n", src.picture.c_str(),
                       it->second.c_str(), sheet.c_str());
          ok = false;
        }
        // A picture without a size fails its sheet's step; what it made meanwhile stays.
        auto size = sizes.find(src.picture);
        for (int scale : size != sizes.end() ? DensitiesFor(size->second) : std::vector<int>{1, 2, 3})
          claimed.insert(DensityPath(src.picture, scale));
      }
    } catch (const ManifestError& e) {
      // The sheet's own render step reports it in full; here it only fails the check.
      std::fprintf(stderr, "artgen: error: %s\n", e.what());
      ok = false;
    }
  }
  // The game loads a picture from the source folder as readily as from the rendered one, so one
  // left there would be shown with no SVG behind it.
  if (!o.assets.empty()) {
    for (const std::string& raster : RasterPicturesOutsideArt(o.assets)) {
      std::fprintf(stderr,
                   "artgen: error: %s is a picture with no SVG source: draw it as an SVG in a sheet "
                   "(assets/art/<sheet>/%s.svg) and remove the file\n",
                   (o.assets / raster).c_str(), raster.substr(0, raster.rfind('.')).c_str());
      ok = false;
    }
  }
  if (!ok) return 1;
  size_t removed = RemoveOrphans(o.stampDir, o.out, claimed, sheets);
  if (removed) std::printf("artgen: removed %zu picture file(s) no sheet draws any more\n", removed);
  return WriteFileAtomic(o.stamp, "ok\n") ? 0 : 1;
}

int Words(const Options& o) {
  nlohmann::json all = nlohmann::json::object();
  bool ok = true;
  for (const auto& sheet : o.sheets) {
    const fs::path file = sheet / "words.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) continue;
    try {
      std::set<std::string> pictures;
      for (const auto& src : SheetSources(sheet)) pictures.insert(src.picture);
      auto text = ReadWholeFile(file);
      if (!text) throw ManifestError("cannot read the file");
      SheetWords words = ParseSheetWords(*text, pictures);
      for (auto& [path, entry] : words.table.items()) all[path] = entry;
      // Words a level shows need a reason the art's reviewers can weigh; the shell's do not.
      if (words.withoutReason && sheet.filename().string().starts_with("lv") &&
          sheet.filename().string() != "lv_common")
        std::printf("artgen: note: %s: %d entr%s without a \"why\"\n", file.c_str(), words.withoutReason,
                    words.withoutReason == 1 ? "y" : "ies");
    } catch (const ManifestError& e) {
      std::fprintf(stderr, "artgen: error: %s: %s\n", file.c_str(), e.what());
      ok = false;
    }
  }
  if (!ok) return 1;
  std::error_code ec;
  fs::create_directories(o.out.parent_path(), ec);
  if (!WriteFileAtomic(o.out, all.dump(1) + "\n")) {
    std::fprintf(stderr, "artgen: error: cannot write %s\n", o.out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) return Usage("bad arguments");
  switch (o.mode) {
    case Options::Mode::Check: return Check(o);
    case Options::Mode::Words: return Words(o);
    case Options::Mode::Render: break;
  }
  return Render(o);
}

// Placeholder art generator: turns art manifests into PNG sprites under the generated asset root.
//
//   rr_artgen --out DIR --stamp FILE [font options] MANIFEST
//       makes the sprites of one manifest, redoing only entries that changed since the stamp
//   rr_artgen --check --out DIR --stamp-dir DIR --stamp FILE MANIFEST...
//       checks that no two manifests make the same file, and removes files that no manifest
//       makes any more
//
// Font options: --font PATH [--font-index N] [--bold-font PATH [--bold-font-index N]]
//               [--emoji-font PATH]; without them fontconfig picks Noto Sans CJK SC and
//               Noto Color Emoji.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/artgen/ArtManifest.h"
#include "tools/artgen/LabelIndex.h"
#include "tools/artgen/SpriteRenderer.h"
#include "tools/artgen/Typesetter.h"
#include "tools/common/Files.h"
#include "tools/common/GenState.h"
#include "tools/common/SafePath.h"

namespace fs = std::filesystem;
using namespace rrtools;
using namespace rrtools::art;

namespace {

struct Options {
  bool check = false;
  fs::path out, stamp, stampDir;
  FontSetup fonts;
  std::vector<fs::path> manifests;
};

int Usage(const char* why) {
  std::fprintf(stderr, "artgen: %s\nusage: rr_artgen --out DIR --stamp FILE [--font PATH] "
                       "[--font-index N] [--bold-font PATH] [--bold-font-index N] "
                       "[--emoji-font PATH] MANIFEST\n"
                       "       rr_artgen --check --out DIR --stamp-dir DIR --stamp FILE "
                       "MANIFEST...\n", why);
  return 2;
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string& dst) {
      if (i + 1 >= argc) return false;
      dst = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--check") {
      o.check = true;
    } else if (a == "--out" && next(v)) {
      o.out = v;
    } else if (a == "--stamp" && next(v)) {
      o.stamp = v;
    } else if (a == "--stamp-dir" && next(v)) {
      o.stampDir = v;
    } else if (a == "--font" && next(v)) {
      o.fonts.text.path = v;
    } else if (a == "--font-index" && next(v)) {
      o.fonts.text.index = std::atoi(v.c_str());
    } else if (a == "--bold-font" && next(v)) {
      o.fonts.bold.path = v;
    } else if (a == "--bold-font-index" && next(v)) {
      o.fonts.bold.index = std::atoi(v.c_str());
    } else if (a == "--emoji-font" && next(v)) {
      o.fonts.emoji.path = v;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else {
      o.manifests.emplace_back(a);
    }
  }
  return !o.out.empty() && !o.stamp.empty() && !o.manifests.empty() &&
         (o.check ? !o.stampDir.empty() : o.manifests.size() == 1);
}

std::vector<SpriteEntry> Load(const fs::path& manifest) {
  auto text = ReadWholeFile(manifest);
  if (!text) throw ManifestError("cannot read the file");
  return ParseArtManifest(*text);
}

int Check(const Options& o) {
  std::map<std::string, fs::path> owner;
  std::set<std::string> manifests;
  bool ok = true;
  for (const auto& m : o.manifests) {
    fs::path abs = fs::absolute(m).lexically_normal();
    manifests.insert(abs.string());
    try {
      for (const auto& s : Load(m)) {
        auto [it, fresh] = owner.emplace(s.path, m);
        if (!fresh) {
          std::fprintf(stderr, "artgen: error: %s is made by both %s and %s\n", s.path.c_str(),
                       it->second.c_str(), m.c_str());
          ok = false;
        }
      }
    } catch (const ManifestError& e) {
      // The manifest's own generator run reports it in full; here it only fails the check.
      std::fprintf(stderr, "artgen: error: %s: %s\n", m.c_str(), e.what());
      ok = false;
    }
  }
  if (!ok) return 1;
  std::set<std::string> claimed;
  for (auto& [path, m] : owner) claimed.insert(path);
  size_t removed = RemoveOrphans(o.stampDir, o.out, claimed, manifests);
  if (removed) std::printf("artgen: removed %zu sprite(s) no manifest makes any more\n", removed);
  return WriteFileAtomic(o.stamp, "ok\n") ? 0 : 1;
}

bool SavePng(const Image& img, const fs::path& target, std::string* why) {
  std::vector<std::uint8_t> bytes = ToRgba8(img);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), img.width, img.height, 32,
                                                      img.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    *why = SDL_GetError();
    return false;
  }
  fs::path tmp = TempSibling(target);
  int rc = IMG_SavePNG(s, tmp.c_str());
  SDL_FreeSurface(s);
  std::error_code ec;
  if (rc != 0) {
    *why = IMG_GetError();
    fs::remove(tmp, ec);
    return false;
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    *why = ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

int Generate(Options& o) {
  const fs::path& manifest = o.manifests.front();
  const std::string name = manifest.filename().string();
  std::vector<SpriteEntry> sprites;
  try {
    sprites = Load(manifest);
  } catch (const ManifestError& e) {
    std::fprintf(stderr, "artgen: error: %s: %s\n", manifest.c_str(), e.what());
    return 1;
  }

  GenState previous = GenState::Load(o.stamp);
  // The ink of labels of pictures that are up to date comes from the last run's index; a label
  // missing there (the index lost or damaged) is drawn again to measure it.
  const fs::path indexPath = LabelIndexPath(o.out, manifest);
  LabelIndex previousIndex;
  if (auto text = ReadWholeFile(indexPath))
    if (auto parsed = ParseLabelIndex(*text)) previousIndex = std::move(*parsed);
  LabelIndex index;
  GenState next;
  next.manifest = fs::absolute(manifest).lexically_normal().string();
  const std::string self = SelfFingerprint();

  std::unique_ptr<Typesetter> typesetter;
  bool fontsResolved = false;
  std::string fontKey;
  int written = 0, failed = 0;

  for (const auto& sprite : sprites) {
    if (sprite.NeedsText() && !fontsResolved) {
      std::string why;
      if (!ResolveFonts(o.fonts, &why)) {
        std::fprintf(stderr, "artgen: error: %s: %s\n", manifest.c_str(), why.c_str());
        return 1;
      }
      fontsResolved = true;
      fontKey = o.fonts.text.path + "#" + std::to_string(o.fonts.text.index) + "|" +
                o.fonts.bold.path + "|" + o.fonts.emoji.path;
    }
    std::string fingerprint =
        Hex64(Fnv1a(sprite.fingerprint + "|" + self + "|" + (sprite.NeedsText() ? fontKey : "")));
    auto known = sprite.label ? previousIndex.find(sprite.path) : previousIndex.end();
    if (previous.UpToDate(sprite.path, fingerprint, o.out) && (!sprite.label || known != previousIndex.end())) {
      next.Record(sprite.path, fingerprint);
      if (sprite.label) index.insert(*known);
      continue;
    }
    if (sprite.NeedsText() && !typesetter) {
      typesetter = std::make_unique<Typesetter>(o.fonts);
      std::string why;
      if (!typesetter->Ready(&why)) {
        std::fprintf(stderr, "artgen: error: %s\n", why.c_str());
        return 1;
      }
    }
    std::string why;
    auto target = PrepareOutput(o.out, sprite.path, &why);
    if (!target) {
      std::fprintf(stderr, "artgen: error: %s: %s\n", manifest.c_str(), why.c_str());
      ++failed;
      continue;
    }
    PixelRect ink;
    Image img = RenderSprite(sprite, sprite.NeedsText() ? typesetter.get() : nullptr, &ink);
    if (sprite.label) index[sprite.path] = LabelInk{sprite.label->text, img.width, img.height, ink};
    if (!SavePng(img, *target, &why)) {
      std::fprintf(stderr, "artgen: error: %s: cannot write %s: %s\n", manifest.c_str(),
                   sprite.path.c_str(), why.c_str());
      ++failed;
      continue;
    }
    next.Record(sprite.path, fingerprint);
    ++written;
  }
  if (failed) return 1;
  // Not recorded in the stamp: the stamps list pictures, and the check step removes what no
  // manifest claims.
  std::error_code ec;
  if (!index.empty()) fs::create_directories(indexPath.parent_path(), ec);
  if (!index.empty() && !WriteFileAtomic(indexPath, LabelIndexJson(index))) {
    std::fprintf(stderr, "artgen: error: cannot write %s\n", indexPath.c_str());
    return 1;
  }
  if (index.empty()) fs::remove(indexPath, ec);
  next.CarryStale(previous, o.out);
  if (!next.Save(o.stamp)) {
    std::fprintf(stderr, "artgen: error: cannot write %s\n", o.stamp.c_str());
    return 1;
  }
  std::printf("artgen: %s: %zu sprite(s), %d written\n", name.c_str(), sprites.size(), written);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) return Usage("bad arguments");
  if (o.check) return Check(o);
  IMG_Init(IMG_INIT_PNG);
  int rc = Generate(o);
  IMG_Quit();
  return rc;
}

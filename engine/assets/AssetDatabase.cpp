/*
 * Turns asset paths into files below a list of roots and loads sprites, text, templates, animation
 * clips and sound from them. Sprites, templates and clips are answered from a cache keyed by the
 * file found, else from what a read-ahead has made, else by reading on the spot; text and sound
 * are not cached here. A file that fails to load leaves an empty cache entry, which keeps it from
 * being logged on every request. Roots and picture density decide which file a path leads to, so
 * changing either cancels the read-aheads and refreshes the cache. Templates may include
 * templates, so their loading is recursive.
 */
#include "engine/assets/AssetDatabase.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/AssetPrefetch.h"
#include "engine/assets/AssetRoots.h"
#include "engine/assets/PictureCheck.h"
#include "engine/audio/AudioClip.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Built on first use, so a loader can be installed from a static initialiser in another source
// file.
AssetDatabase::AudioLoader& AudioLoaderSlot() {
  static AssetDatabase::AudioLoader loader;
  return loader;
}

const char* SubRoot(AssetKind k) {
  switch (k) {
    case AssetKind::Template: return "Templates";
    case AssetKind::Text: return "Config";
    case AssetKind::Sprite: return "Sprites";
    case AssetKind::Audio: return "Audio";
    case AssetKind::AnimationClip: return "Clips";
  }
  return "";
}

// The order is the search priority: with both x.png and x.jpg in one folder, "x" finds the PNG.
// The lists are static, so the returned reference stays valid.
const std::vector<std::string>& Extensions(AssetKind k) {
  static const std::vector<std::string> json{".json"};
  static const std::vector<std::string> text{".txt", ".json", ".csv", ".bytes"};
  static const std::vector<std::string> sprite{".png", ".jpg"};
  static const std::vector<std::string> audio{".wav", ".ogg"};
  switch (k) {
    case AssetKind::Template:
    case AssetKind::AnimationClip: return json;
    case AssetKind::Text: return text;
    case AssetKind::Sprite: return sprite;
    case AssetKind::Audio: return audio;
  }
  return json;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  // The size must be strictly greater, so a name that is nothing but ".json" does not count as
  // having an extension.
  return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// True when `inner` names `outer` itself or something below it (both canonical).
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  // Compares whole path components rather than characters, so "/a/bc" is not taken to lie within
  // "/a/b".
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// Comments are allowed: templates and clips are written by hand.
std::optional<Json> ParseJson(const std::string& text, const std::string& shown) {
  try {
    return Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const std::exception& e) {
    Log::Error(shown + ": invalid JSON: " + e.what());
    return std::nullopt;
  }
}

}  // namespace

// --- construction ------------------------------------------------------------------------------

AssetDatabase::AssetDatabase() { SetRoots(DefaultRoots()); }
// Defined here rather than in the header because destroying the unique_ptr members needs the
// complete AssetPrefetch and SceneObject types, which the header only declares.
AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Current() { return Runtime::Current().Get<AssetDatabase>(); }

std::vector<fs::path> AssetDatabase::DefaultRoots() {
  AssetRootSearch found = FindAssetRoots(std::getenv(kAssetDirVariable), ExecutableDir());
  // A problem with the search is logged, and whatever roots were found are still used.
  if (!found.problem.empty()) Log::Error(found.problem);
  return std::move(found.roots);
}

void AssetDatabase::SetRoots(std::vector<fs::path> roots) {
  m_roots = std::move(roots);
  // One empty slot per root, filled in by the next Locate. The two vectors must keep the same
  // length and order, since FindFile indexes both with the same number.
  m_canonicalRoots.assign(m_roots.size(), fs::path());
  ClearCache();
}

// The read-aheads are cancelled first, so that nothing planned for the old contents is handed to a
// later load. Template pointers from LoadTemplate dangle after this; sprites and clips held
// elsewhere live on through their shared_ptr.
void AssetDatabase::ClearCache() {
  if (m_prefetch) m_prefetch->Cancel();
  if (m_pictureAhead) m_pictureAhead->Cancel();
  m_sprites.clear();
  m_words.reset();
  m_templates.clear();
  m_clips.clear();
}

void AssetDatabase::Release(std::string_view templatePath) {
  // The dormant tree goes first: pictures it alone kept alive then drop to a use count of 1, the
  // cache's own reference, and are evicted by the next step.
  if (auto file = Locate(templatePath, AssetKind::Template, nullptr)) m_templates.erase(file->string());
  // Failed entries stay: a broken file is reported once per run, not on every visit.
  std::erase_if(m_sprites, [](const auto& e) { return e.second.value && e.second.value.use_count() == 1; });
  std::erase_if(m_clips, [](const auto& e) { return e.second.value && e.second.value.use_count() == 1; });
  // What a finished read-ahead made and nobody asked for (strings that only looked like picture
  // paths, a level that was selected and not opened) goes too; one still running is left alone,
  // since it is for the screen about to open.
  if (m_prefetch && m_prefetch->idle()) m_prefetch->Cancel();
}

void AssetDatabase::SetAudioLoader(AudioLoader loader) { AudioLoaderSlot() = std::move(loader); }
bool AssetDatabase::HasAudioLoader() { return true; }  // the audio layer's decoder at least

// --- paths -------------------------------------------------------------------------------------

std::optional<std::string> AssetDatabase::NormalizePath(std::string_view path, std::string* why) {
  auto refuse = [&](const char* reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (why) why->clear();
  if (path.empty()) return std::nullopt;
  if (path.find('\0') != std::string_view::npos) return refuse("the path contains a NUL character");
  if (path.find('\\') != std::string_view::npos) return refuse("asset paths use '/', not '\\'");
  if (path.front() == '/') return refuse("absolute paths are not asset paths");
  if (path.size() >= 2 && path[1] == ':') return refuse("absolute paths are not asset paths");
  std::string out;
  size_t start = 0;
  // Using <= lets a trailing slash end cleanly: for "a/" the second round starts at 2, sees an
  // empty segment, adds nothing and stops.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return refuse("'..' would leave the asset root");
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<fs::path> AssetDatabase::Locate(std::string_view path, AssetKind kind) {
  std::string shown;
  return Locate(path, kind, &shown);
}

std::optional<fs::path> AssetDatabase::Locate(std::string_view path, AssetKind kind, std::string* shown) {
  // Worked out for every root at once, so that FindFile (and a read-ahead's copy) can use them.
  for (size_t r = 0; r < m_roots.size(); ++r) {
    // A root that could not be resolved stays empty and is tried again on the next call, so a
    // folder created later is picked up.
    if (!m_canonicalRoots[r].empty()) continue;
    std::error_code ec;
    m_canonicalRoots[r] = fs::canonical(m_roots[r], ec);
  }
  std::optional<fs::path> file;
  // The result is nested: the outer optional says whether the read-ahead already looked this path
  // up, the inner one what it found. A known miss therefore also saves the disk search.
  if (auto found = m_prefetch ? m_prefetch->Located(path, static_cast<uint8_t>(kind)) : std::nullopt) {
    file = std::move(*found);
  } else {
    std::string why;
    file = FindFile(m_roots, m_canonicalRoots, path, kind, &why);
    if (!why.empty()) Log::Error(why);
  }
  if (file && shown) *shown = file->string();
  return file;
}

std::optional<fs::path> AssetDatabase::FindFile(const std::vector<fs::path>& roots,
                                                const std::vector<fs::path>& canonicalRoots, std::string_view path,
                                                AssetKind kind, std::string* refused) {
  std::string why;
  std::optional<std::string> norm = NormalizePath(path, &why);
  if (!norm) {
    if (!why.empty() && refused) *refused = "assets: refused path '" + std::string(path) + "': " + why;
    return std::nullopt;
  }
  const std::vector<std::string>& exts = Extensions(kind);
  // A caller that spelled the extension out gets that file; otherwise every extension of the kind.
  bool hasExt = false;
  for (auto& e : exts) hasExt = hasExt || EndsWith(*norm, e);

  // The sub-root is tried in every root before the bare path is tried in any. For the sprite
  // "Goods/x" and two roots, that is Sprites/Goods/x.png then .jpg in the first root, the same in
  // the second, and after that Goods/x.png and so on.
  const std::string candidates[2] = {std::string(SubRoot(kind)) + "/" + *norm, *norm};
  for (const std::string& rel : candidates) {
    for (size_t r = 0; r < roots.size(); ++r) {
      for (size_t e = 0; e <= exts.size(); ++e) {
        // Round 0 stands for the name as spelled and is skipped unless it ends in an extension of
        // this kind; round e appends exts[e - 1].
        if (e == 0 && !hasExt) continue;
        const fs::path file = roots[r] / (e == 0 ? rel : rel + exts[e - 1]);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        // The file exists; links (of the file or of any folder on the way) must not lead out.
        const fs::path real = fs::canonical(file, ec);
        // A root without a canonical form can not vouch for anything, so its files are refused
        // too. A refusal ends the whole search instead of falling through to a later root.
        if (ec || r >= canonicalRoots.size() || canonicalRoots[r].empty() || !IsWithin(real, canonicalRoots[r])) {
          if (refused)
            *refused = "assets: refused '" + file.string() + "': it lies outside the asset root " + roots[r].string();
          return std::nullopt;
        }
        // Returns the path as found, not the resolved one. Cache keys and the relative paths
        // worked out by BelowRoot and WordsFor depend on it still starting with the root.
        return file;
      }
    }
  }
  return std::nullopt;
}

std::string AssetDatabase::VariantPath(std::string_view path, const std::string& variant) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  const size_t at =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) ? dot : path.size();
  std::string out;
  out.reserve(path.size() + variant.size() + 1);
  out.append(path.substr(0, at)).append(1, '@').append(variant).append(path.substr(at));
  return out;
}

// Covers the read-ahead of Prefetch alone; a picture started by PrefetchPicture is not reported
// here.
bool AssetDatabase::ReadingAhead() { return m_prefetch && !m_prefetch->idle(); }

void AssetDatabase::Prefetch(const std::vector<std::string>& templatePaths) {
  std::vector<fs::path> files;
  for (const std::string& t : templatePaths)
    if (auto file = Locate(t, AssetKind::Template, nullptr); file && !m_templates.contains(file->string()))
      files.push_back(std::move(*file));
  // The worker gets copies of the roots, the density and the cached file names, so it need not
  // touch this object's maps while the main thread changes them. Failed entries are listed as
  // cached as well.
  AssetPrefetch::Snapshot snap;
  snap.roots = m_roots;
  snap.canonicalRoots = m_canonicalRoots;
  snap.pictureDensity = m_density;
  snap.cachedFiles.reserve(m_templates.size() + m_sprites.size() + m_clips.size());
  for (const auto& [key, entry] : m_templates) snap.cachedFiles.insert(key);
  for (const auto& [key, entry] : m_sprites) snap.cachedFiles.insert(key);
  for (const auto& [key, entry] : m_clips) snap.cachedFiles.insert(key);
  if (!m_prefetch) m_prefetch = std::make_unique<AssetPrefetch>();
  // With nothing left to read, an earlier read-ahead is still stopped, because each call replaces
  // the one before it.
  if (files.empty()) m_prefetch->Cancel();
  else m_prefetch->Start(std::move(files), std::move(snap));
}

void AssetDatabase::PrefetchPicture(std::string_view path) {
  std::optional<fs::path> plain = Locate(path, AssetKind::Sprite, nullptr);
  if (!plain) return;
  // Must choose the file the way LoadSprite does, because LoadSprite asks for the finished picture
  // by this same file name.
  fs::path file = DensityFile(*plain, m_density, nullptr);
  if (m_sprites.contains(file.string())) return;
  if (!m_pictureAhead) m_pictureAhead = std::make_unique<AssetPrefetch>();
  m_pictureAhead->Start({}, {}, {std::move(file)});
}

std::optional<std::string> AssetDatabase::ReadFile(const fs::path& file, const std::string& shown) {
  // Binary mode keeps the bytes as they are on disk, which LoadBytes relies on. An empty file is
  // not an error: the stream does not go bad and the result is an empty string.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error(shown + ": can not be opened: " + std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    Log::Error(shown + ": read error");
    return std::nullopt;
  }
  return std::move(ss).str();
}

// --- loaders -----------------------------------------------------------------------------------

std::optional<fs::path> AssetDatabase::LocateVariant(std::string_view path, AssetKind kind, std::string* shown) {
  std::optional<fs::path> file;
  // The variant is tried first, and a miss falls back to the plain file without a log line, so
  // clips without a translation need no special handling.
  if (!m_languageVariant.empty() && !path.empty()) file = Locate(VariantPath(path, m_languageVariant), kind, shown);
  if (!file) file = Locate(path, kind, shown);
  return file;
}

std::string AssetDatabase::AssetName(const fs::path& file) const {
  // A language variant keeps the asset's own name ("sw_zhu", not "sw_zhu@en"): it is the same
  // picture or clip to everything that asks for it by name.
  std::string name = file.stem().string();
  if (const std::string tag = "@" + m_languageVariant; !m_languageVariant.empty() && name.size() > tag.size() &&
                                                       name.compare(name.size() - tag.size(), tag.size(), tag) == 0)
    name.resize(name.size() - tag.size());
  return name;
}

fs::path AssetDatabase::DensityFile(const fs::path& file, int density, int* found) {
  for (int d = std::min(density, 3); d >= 2; --d) {
    fs::path dense = file;
    dense.replace_filename(file.stem().string() + "@" + std::to_string(d) + "x" + file.extension().string());
    // Beside a file that was found inside its root; a link there could lead anywhere.
    std::error_code ec;
    // symlink_status does not follow links, so a link is not a regular file here and is passed
    // over.
    if (fs::is_regular_file(fs::symlink_status(dense, ec))) {
      if (found) *found = d;
      return dense;
    }
  }
  if (found) *found = 1;
  return file;
}

int AssetDatabase::PictureDensityFor(Vector2 screen, Vector2 design) {
  if (screen.x <= 0 || screen.y <= 0 || design.x <= 0 || design.y <= 0) return 1;
  // The larger ratio wins, so neither axis has to stretch the picture. With the 1% margin below, a
  // scale of 2.01 still gives density 2, while 2.06 exceeds 2.02 and gives 3.
  const float scale = std::max(screen.x / design.x, screen.y / design.y);
  // A screen a hair larger than a density's own size still looks sharp at that density.
  for (int d = 1; d < 3; ++d)
    if (scale <= static_cast<float>(d) * 1.01f) return d;
  return 3;
}

namespace {
// Decodes the picture file of a sprite; logs and returns nullptr when that fails.
std::shared_ptr<Texture> DecodeTexture(const fs::path& file, const std::string& shown, const std::string& name) {
  std::string why;
  SDL_Surface* surface = DecodePictureFile(file, &why);
  if (!surface) {
    Log::Error(shown + ": " + why);
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(surface, name);
  // The decoding worked but the texture ended up without a surface, which is reported as a failed
  // conversion.
  if (!texture->surface()) {
    Log::Error(shown + ": can not be converted to RGBA: " + SDL_GetError());
    return nullptr;
  }
  return texture;
}
}  // namespace

SpritePtr AssetDatabase::LoadSprite(std::string_view path) {
  std::string shown;
  std::optional<fs::path> plain = Locate(path, AssetKind::Sprite, &shown);
  if (!plain) return nullptr;
  int density = 1;
  const fs::path file = DensityFile(*plain, m_density, &density);
  // The entry is made before decoding. If decoding fails it stays empty, and later requests return
  // nullptr from the cache without another attempt or log line.
  auto [it, fresh] = m_sprites.try_emplace(file.string());
  if (!fresh) return it->second.value;
  const std::string name = plain->stem().string();
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->path = *NormalizePath(path);
  // Sources are tried from cheapest to dearest: the template read-ahead, the single-picture one,
  // then decoding in this call.
  if (m_prefetch) sprite->texture = m_prefetch->TakePicture(it->first);
  if (!sprite->texture && m_pictureAhead) sprite->texture = m_pictureAhead->TakePicture(it->first);
  if (!sprite->texture) sprite->texture = DecodeTexture(file, file.string(), name);
  if (!sprite->texture) return nullptr;
  // The rect is in texture pixels and density records how many of them make one design unit, so a
  // 200-pixel wide @2x picture is 100 units wide.
  sprite->rect = {0, 0, static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height())};
  sprite->density = static_cast<float>(density);
  sprite->file = BelowRoot(*plain);
  sprite->words = WordsFor(*plain);
  // Keeps the 1x path beside the sprite because SetPictureDensity starts from it when it looks for
  // the file of another density.
  it->second = {sprite, *plain};
  return sprite;
}

std::shared_ptr<const PictureWords> AssetDatabase::WordsFor(const fs::path& file) {
  if (!m_words) {
    // Filled with an empty table before reading, so a missing word file is looked for once and not
    // again for each picture until ClearCache resets it.
    m_words.emplace();
    if (auto text = LoadText("Config/PictureWords.json")) {
      std::string problems;
      *m_words = ParsePictureWords(*text, &problems);
      if (!problems.empty()) Log::Error("Config/PictureWords.json: " + problems);
    }
  }
  if (m_words->empty()) return nullptr;
  for (const fs::path& root : m_roots) {
    const fs::path rel = file.lexically_relative(root);
    // A relative path that is empty or begins with ".." means the file is not below this root. The
    // rest, such as "Sprites/x.png", is the key of the word table.
    if (rel.empty() || *rel.begin() == "..") continue;
    auto it = m_words->find(rel.generic_string());
    if (it != m_words->end()) return it->second;
  }
  return nullptr;
}

std::string AssetDatabase::BelowRoot(const fs::path& file) const {
  for (const fs::path& root : m_roots) {
    const fs::path rel = file.lexically_relative(root);
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
  }
  return {};
}

void AssetDatabase::SetPictureDensity(int density) {
  density = std::clamp(density, 1, 3);
  if (density == m_density) return;
  m_density = density;
  // A read-ahead planned at the old density would hand over pictures of the wrong size.
  if (m_prefetch) m_prefetch->Cancel();
  if (m_pictureAhead) m_pictureAhead->Cancel();
  // The keys name the decoded files and change with the density, so a new map is built instead of
  // editing the one being walked.
  std::unordered_map<std::string, SpriteEntry> next;
  next.reserve(m_sprites.size());
  for (auto& [key, entry] : m_sprites) {
    if (!entry.value) continue;  // a file that failed: looked at again when asked for
    int found = 1;
    const fs::path file = DensityFile(entry.plain, density, &found);
    Sprite& sprite = *entry.value;
    // When the best file is the one already decoded, as for a picture that exists only at 1x, the
    // pixels are left alone and the entry is just carried over.
    if (file.string() != key && sprite.texture) {
      std::string why;
      // In place: every image that shows this sprite shows the new pixels at the same size.
      if (SDL_Surface* surface = DecodePictureFile(file, &why)) {
        sprite.texture->Replace(surface);
        // Rect and density must change together with the pixels: going from 100 pixels at density
        // 1 to 200 at density 2 leaves the size at 100 units.
        sprite.rect = {0, 0, static_cast<float>(sprite.texture->width()), static_cast<float>(sprite.texture->height())};
        sprite.density = static_cast<float>(found);
      } else {
        Log::Error(file.string() + ": " + why);
        // The old pixels stay in use, so the entry keeps its old key: the key must name the file
        // whose pixels the sprite really has.
        next.emplace(key, std::move(entry));
        continue;
      }
    }
    next.emplace(file.string(), std::move(entry));
  }
  m_sprites = std::move(next);
}

std::optional<std::string> AssetDatabase::LoadText(std::string_view path) {
  std::string shown;
  auto file = Locate(path, AssetKind::Text, &shown);
  if (!file) return std::nullopt;
  auto text = ReadFile(*file, shown);
  // The size test comes first so that the three index reads stay in range. A file holding nothing
  // but the mark gives an empty text.
  if (text && text->size() >= 3 && static_cast<unsigned char>((*text)[0]) == 0xEF &&
      static_cast<unsigned char>((*text)[1]) == 0xBB && static_cast<unsigned char>((*text)[2]) == 0xBF)
    text->erase(0, 3);
  return text;
}

// Searches as Text, so it finds the same files as LoadText, but a leading byte order mark is kept
// because binary data must not be altered.
std::optional<std::vector<uint8_t>> AssetDatabase::LoadBytes(std::string_view path) {
  std::string shown;
  auto file = Locate(path, AssetKind::Text, &shown);
  if (!file) return std::nullopt;
  auto text = ReadFile(*file, shown);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

// The tree belongs to the cache, so the pointer is good until Release, ClearCache or SetRoots
// drops the entry. Nesting works by the reader calling back into the database while the outer
// template is still on the loading stack.
const SceneObject* AssetDatabase::LoadTemplate(std::string_view path) {
  std::string shown;
  auto file = Locate(path, AssetKind::Template, &shown);
  if (!file) return nullptr;
  const std::string key = file->string();
  if (auto it = m_templates.find(key); it != m_templates.end()) return it->second.value.get();
  // A template that includes itself (directly or further down) is reported by the including
  // reader, which knows where the reference sits.
  for (auto& loading : m_loadingTemplates)
    if (loading == key) return nullptr;

  // Each template a template includes is built while its includer is, one stack level deeper.
  if (m_loadingTemplates.size() >= static_cast<size_t>(TemplateReader::kMaxDepth)) {
    Log::Error(shown + ": templates include one another more than " + std::to_string(TemplateReader::kMaxDepth) +
               " levels deep; not loaded");
    return nullptr;
  }
  // Read ahead on the worker when it was asked for in time; the one that parsed it, here or there,
  // counts it. A file that failed there is read again here, so that its problem is reported.
  std::optional<Json> doc;
  bool read = false;
  if (std::unique_ptr<Json> ready = m_prefetch ? m_prefetch->TakeDocument(key) : nullptr) {
    doc = std::move(*ready);
    read = true;
  } else if (auto text = ReadFile(*file, shown)) {
    doc = ParseJson(*text, shown);
    read = true;
  }
  if (read) ++m_parseCount;
  std::unique_ptr<SceneObject> tree;
  if (!doc) {
    // missing, or already reported
  } else if (!doc->is_object()) {
    Log::Error(shown + ": a template is a JSON object (one scene object with its children)");
  } else {
    // The key must be on the stack while Build runs, since IsLoadingTemplate and the check above
    // use it to recognise an inclusion cycle. It comes off straight afterwards, as including the
    // same template twice side by side is allowed.
    m_loadingTemplates.push_back(key);
    TemplateReader reader(*this, shown, file->stem().string());
    tree = reader.Build(*doc);
    m_loadingTemplates.pop_back();
  }
  // Stored either way: a broken template is reported once, not on every request.
  auto& slot = m_templates[key];
  slot.value = std::move(tree);
  return slot.value.get();
}

// Compares the files found, not the paths, so two spellings of one template ("Frames/A" and
// "Frames/./A") are recognised as the same.
bool AssetDatabase::IsLoadingTemplate(std::string_view path) {
  auto file = Locate(path, AssetKind::Template, nullptr);
  if (!file) return false;
  for (auto& loading : m_loadingTemplates)
    if (loading == file->string()) return true;
  return false;
}

SceneObject* AssetDatabase::InstantiateTemplate(std::string_view path, SceneObject* parent) {
  const SceneObject* t = LoadTemplate(path);
  return t ? Instantiate(t, parent) : nullptr;
}

AnimationClipPtr AssetDatabase::LoadAnimationClip(std::string_view path) {
  std::string shown;
  auto file = Locate(path, AssetKind::AnimationClip, &shown);
  if (!file) return nullptr;
  // As with sprites, the entry exists before the work starts, so the early returns below leave a
  // null clip that later requests get at once.
  auto [it, fresh] = m_clips.try_emplace(file->string());
  if (!fresh) return it->second.value;
  std::optional<Json> doc;
  if (std::unique_ptr<Json> ready = m_prefetch ? m_prefetch->TakeDocument(it->first) : nullptr) {
    doc = std::move(*ready);
  } else {
    auto text = ReadFile(*file, shown);
    if (!text) return nullptr;
    doc = ParseJson(*text, shown);
  }
  ++m_parseCount;
  if (!doc) return nullptr;
  // The parser has to be installed before the first clip is loaded: a clip asked for without one
  // is cached as null and stays so until the cache is cleared.
  AnimationClipPtr clip = ClipParserSlot() ? ClipParserSlot()(*doc, file->stem().string(), shown, *this) : nullptr;
  if (!ClipParserSlot()) Log::Error(shown + ": no clip parser installed");
  it->second.value = clip;
  return clip;
}

AssetDatabase::ClipParser& AssetDatabase::ClipParserSlot() {
  static ClipParser parser;
  return parser;
}

void AssetDatabase::SetClipParser(ClipParser parser) { ClipParserSlot() = std::move(parser); }

AudioClipPtr AssetDatabase::LoadAudioClip(std::string_view path) {
  std::string shown;
  auto file = LocateVariant(path, AssetKind::Audio, &shown);
  if (!file) return nullptr;
  AudioClipPtr clip =
      AudioLoaderSlot() ? AudioLoaderSlot()(*file, *NormalizePath(path)) : AudioClip::Load(file->string());
  // Callers tell clips apart by name (the music channel keeps a clip that is already on), so a
  // variant goes by the plain clip's.
  if (std::string name = AssetName(*file); clip && name != file->stem().string()) clip->setName(std::move(name));
  return clip;
}

}  // namespace engine

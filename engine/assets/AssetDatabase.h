#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/PictureWords.h"
#include "engine/assets/Texture.h"
#include "engine/core/Reflection.h"

namespace engine {

class SceneObject;
class AnimationClip;
class AssetPrefetch;
class AudioClip;  // defined by the audio layer; assets only hands the pointers through
using AudioClipPtr = std::shared_ptr<AudioClip>;
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Template fields of these types hold an asset path ("" or null: none), loaded through the asset
// database of the template being read; an animation clip field may also hold an inline clip
// object. Defined in AssetFields.cpp and AnimationClip.cpp.
template <>
void FieldTraits<AudioClipPtr>::Read(AudioClipPtr& f, const Json& j, LoadContext& ctx);
template <>
void FieldTraits<AnimationClipPtr>::Read(AnimationClipPtr& f, const Json& j, LoadContext& ctx);

// The kinds of asset, each with its own sub-root and file extensions.
enum class AssetKind : uint8_t {
  Template,       // Templates/ *.json — object trees
  Text,           // Config/ *.txt *.json *.csv *.bytes — tables, localisation, encrypted blobs
  Sprite,         // Sprites/ *.png *.jpg
  Audio,          // Audio/ *.wav *.ogg
  AnimationClip,  // Clips/ *.json
};

// Packaged assets by path, the way the game's resource loading asks for them: a path without
// extension ("Frames/MainFrame", "Goods/d_ykq") is looked up first under the kind's sub-root
// ("Templates/Frames/MainFrame.json") and then as the bare path ("Frames/MainFrame.json"), in
// every asset root in turn (DefaultRoots: see AssetRoots.h; in a build tree the source assets/
// folder, then the build's generated folder).
//
// Paths are relative and are normalised ("a//b/./c" is "a/b/c"); ".." segments, absolute paths and
// files whose real location (after links) lies outside their root are refused with one logged
// error. A missing asset is an empty result without a log line (callers log what they make of
// it); a file that exists but can not be read or decoded is one logged error naming the file and
// the problem, and an empty result. Main thread only (a read-ahead's worker sees none of it).
//
// One database per Runtime: `AssetDatabase::Current()`.
class AssetDatabase {
public:
  AssetDatabase();  // default roots
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  static AssetDatabase& Current();  // the current runtime's, created on first use
  static std::vector<std::filesystem::path> DefaultRoots();

  // Replaces the roots (searched in order) and forgets everything cached.
  void SetRoots(std::vector<std::filesystem::path> roots);
  const std::vector<std::filesystem::path>& roots() const { return m_roots; }
  void ClearCache();
  // For a screen that has been left: forgets the template at `templatePath` (its dormant tree is
  // freed; a later load parses it again) and every cached picture and clip that nothing outside
  // the cache holds any more, so memory follows what is on show.
  void Release(std::string_view templatePath);

  // --- lookup ---------------------------------------------------------------------------------
  // "a/./b//c" → "a/b/c". nullopt for an empty path; nullopt with `why` set for a path that is
  // refused (absolute, "..", backslashes, NUL).
  static std::optional<std::string> NormalizePath(std::string_view path, std::string* why = nullptr);
  // The file an asset path names (kind's sub-root first, then the bare path), or nullopt.
  std::optional<std::filesystem::path> Locate(std::string_view path, AssetKind kind);
  bool Exists(std::string_view path, AssetKind kind) { return Locate(path, kind).has_value(); }

  // The file an asset path names among `roots`, whose canonical forms are given ("" for a root
  // that does not exist); nullopt, with `refused` set, for a path refused. Touches no database:
  // safe on any thread.
  static std::optional<std::filesystem::path> FindFile(const std::vector<std::filesystem::path>& roots,
                                                       const std::vector<std::filesystem::path>& canonicalRoots,
                                                       std::string_view path, AssetKind kind,
                                                       std::string* refused = nullptr);
  // "Lv_5/sw_zhu" with variant "en" → "Lv_5/sw_zhu@en" (before the extension, if any).
  static std::string VariantPath(std::string_view path, const std::string& variant);
  // The file to decode for the picture `file` at `density`: its sibling NAME@3x.png or
  // NAME@2x.png, the densest at or below the one asked for that exists, else `file` itself;
  // `found` is set to the density of the file returned. Touches no database: safe on any thread.
  static std::filesystem::path DensityFile(const std::filesystem::path& file, int density, int* found);

  // --- reading ahead --------------------------------------------------------------------------
  // Starts reading the templates at `templatePaths`, the templates they include and every picture
  // they may name on a worker thread, replacing what an earlier call started; returns at once.
  // Loading them later takes what is ready (waiting for what is still being made) instead of
  // reading and decoding on the spot. For a screen the player is about to open.
  void Prefetch(const std::vector<std::string>& templatePaths);
  AssetPrefetch* prefetch() { return m_prefetch.get(); }  // for tests; nullptr before a Prefetch
  // Whether a read-ahead is still at work.
  bool ReadingAhead();
  // Starts decoding the picture at `path` on a worker thread unless it is cached, replacing the
  // picture an earlier call asked for (not the read-ahead of Prefetch, which goes on beside it);
  // returns at once. LoadSprite then takes it, waiting for it if it is still being decoded. For
  // a picture to be shown on a coming frame without the decoding landing in the frame asking.
  void PrefetchPicture(std::string_view path);
  AssetPrefetch* pictureAhead() { return m_pictureAhead.get(); }  // for tests; nullptr before one

  // --- loaders --------------------------------------------------------------------------------
  // The player's language as a file variant ("en"; "" for the default files). Clips that speak
  // come in one file per language beside the default one: with a variant set, "mama" is
  // "mama@en" wherever such a file exists, and keeps its own name ("mama"). Pictures have no
  // language: their words are drawn over them (PictureWords).
  void SetLanguageVariant(std::string variant) { m_languageVariant = std::move(variant); }
  const std::string& languageVariant() const { return m_languageVariant; }

  // Pictures come at 1x, 2x and 3x of their design size (NAME.png, NAME@2x.png, NAME@3x.png).
  // The density that fits a screen: the smallest at or above the scale a canvas designed for
  // `design` takes on the screen along the axis that needs more (a 1920×1080 screen shows a
  // 1136×640 design 1.69 times larger: 2x; 2340×1080, 2.06 times: 3x), at most 3.
  static int PictureDensityFor(Vector2 screen, Vector2 design);
  // Loads pictures at `density` from now on (1..3), and reloads the cached ones in place: every
  // sprite keeps its object and its size in design units, only its texture's pixels change.
  void SetPictureDensity(int density);
  int pictureDensity() const { return m_density; }

  // Cached by the file found: a second load returns the same sprite. Its size() is the design
  // size whatever the density of the file decoded; its `words` are the picture's entry of
  // Config/PictureWords.json.
  SpritePtr LoadSprite(std::string_view path);
  // The words drawn over the picture file `file` (found below one of the roots), or nullptr.
  std::shared_ptr<const PictureWords> WordsFor(const std::filesystem::path& file);
  // `file` relative to the first root it lies in ("" when in none).
  std::string BelowRoot(const std::filesystem::path& file) const;
  // Whole text file; a UTF-8 byte order mark is dropped. Not cached.
  std::optional<std::string> LoadText(std::string_view path);
  std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
  // The dormant object tree of a template (outside the scene, no lifecycle), parsed once and
  // owned by the database; clone it with engine::Instantiate. nullptr when missing or unparsable.
  const SceneObject* LoadTemplate(std::string_view path);
  // Instantiate(LoadTemplate(path), parent), or nullptr.
  SceneObject* InstantiateTemplate(std::string_view path, SceneObject* parent = nullptr);
  AnimationClipPtr LoadAnimationClip(std::string_view path);
  // Through the installed loader, else the audio layer's AudioClip::Load (the runtime's audio
  // backend), the language variant's file where there is one. Not cached here: the audio layer
  // owns decoded sound and its lifetime.
  AudioClipPtr LoadAudioClip(std::string_view path);

  // A decoder in place of the default: the file found and the asset path asked for. Process-wide,
  // since every runtime decodes sound the same way; installing nullptr restores the default.
  // The animation layer parses clip files (the database sits below it and only caches them); it
  // installs its parser when the program starts. Without one, clips load as nothing.
  using ClipParser = std::function<AnimationClipPtr(const Json& doc, const std::string& name, const std::string& shown,
                                                    AssetDatabase& assets)>;
  static void SetClipParser(ClipParser parser);

  using AudioLoader = std::function<AudioClipPtr(const std::filesystem::path& file, const std::string& assetPath)>;
  static void SetAudioLoader(AudioLoader loader);
  static bool HasAudioLoader();

  // Files read and parsed so far (templates and clips; hits of the caches do not count).
  int parseCount() const { return m_parseCount; }

private:
  friend class TemplateReader;
  static ClipParser& ClipParserSlot();
  std::optional<std::string> ReadFile(const std::filesystem::path& file, const std::string& shown);
  // Locate that also reports the display name ("Templates/Frames/MainFrame.json").
  std::optional<std::filesystem::path> Locate(std::string_view path, AssetKind kind, std::string* shown);
  bool IsLoadingTemplate(std::string_view path);
  // The variant's file for `path` where it exists, else the plain one.
  std::optional<std::filesystem::path> LocateVariant(std::string_view path, AssetKind kind, std::string* shown);
  // The asset name of `file`: its stem, without the variant's "@en".
  std::string AssetName(const std::filesystem::path& file) const;

  template <class T>
  struct CacheEntry {
    T value;  // empty for a file that failed: it is reported once, not on every request
  };
  std::vector<std::filesystem::path> m_roots;
  std::vector<std::filesystem::path> m_canonicalRoots;  // "" when the root does not exist
  // By the file decoded (a density's file); `plain` is the 1x file the path named.
  struct SpriteEntry {
    SpritePtr value;
    std::filesystem::path plain;
  };
  std::unordered_map<std::string, SpriteEntry> m_sprites;
  std::unordered_map<std::string, CacheEntry<std::unique_ptr<SceneObject>>> m_templates;
  std::unordered_map<std::string, CacheEntry<AnimationClipPtr>> m_clips;
  std::vector<std::string> m_loadingTemplates;  // nesting stack, to refuse a template that includes itself
  int m_parseCount = 0;
  std::string m_languageVariant;
  int m_density = 1;
  std::optional<PictureWordsTable> m_words;  // read at the first picture loaded
  // Last, so that they are destroyed first: their workers stop before the caches go.
  std::unique_ptr<AssetPrefetch> m_prefetch;
  std::unique_ptr<AssetPrefetch> m_pictureAhead;  // PrefetchPicture's
};

}  // namespace engine

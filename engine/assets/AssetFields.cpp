#include "engine/assets/AssetFields.h"

#include <nlohmann/json.hpp>

namespace engine {

AssetDatabase& AssetsFor(LoadContext& ctx) {
  if (auto* a = dynamic_cast<AssetLoadContext*>(&ctx)) return a->assets();
  return AssetDatabase::Current();
}

namespace {
// "" / null → no asset, a string → its path; anything else is a problem. Returns false when the
// field is to be cleared or left alone.
bool AssetPathOf(const Json& j, LoadContext& ctx, std::string& path) {
  if (j.is_null()) return false;
  if (!j.is_string()) {
    ctx.Problem("expected an asset path");
    return false;
  }
  path = j.get<std::string>();
  return !path.empty();
}
}  // namespace

template <>
void FieldTraits<SpritePtr>::Read(SpritePtr& f, const Json& j, LoadContext& ctx) {
  std::string path;
  f = nullptr;
  if (!AssetPathOf(j, ctx, path)) return;
  f = AssetsFor(ctx).LoadSprite(path);
  if (!f) ctx.Problem("no sprite '" + path + "'");
}

template <>
void FieldTraits<AudioClipPtr>::Read(AudioClipPtr& f, const Json& j, LoadContext& ctx) {
  std::string path;
  f = nullptr;
  if (!AssetPathOf(j, ctx, path)) return;
  f = AssetsFor(ctx).LoadAudioClip(path);
  if (!f) ctx.Problem("no audio clip '" + path + "'");
}

}  // namespace engine

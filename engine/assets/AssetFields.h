#pragma once
// Field types that name assets by path in templates: sprites and audio clips (animation clips are
// specialised next to AnimationClip). Include this header wherever a component binds a SpritePtr
// or AudioClipPtr field; Texture.h declares the sprite specialisation so that forgetting it is a
// compile error rather than two disagreeing definitions.
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Texture.h"
#include "engine/core/Reflection.h"

namespace engine {

// The context the template loader hands to field readers: what LoadContext offers plus the asset
// database that is loading, so asset-valued fields load through the same roots and caches.
class AssetLoadContext : public LoadContext {
public:
  virtual AssetDatabase& assets() = 0;
};

// The database a field reader should use: the loading one when there is one, else the runtime's.
AssetDatabase& AssetsFor(LoadContext& ctx);

template <>
struct FieldTraits<SpritePtr, void> {
  // A sprite path ("Goods/d_ykq"); "" or null clears the field.
  static void Read(SpritePtr& f, const Json& j, LoadContext& ctx);
  static void Copy(SpritePtr& dst, const SpritePtr& src, const RemapContext&) { dst = src; }
};

template <>
struct FieldTraits<AudioClipPtr, void> {
  // An audio clip path ("Audio/click" or "click"); "" or null clears the field.
  static void Read(AudioClipPtr& f, const Json& j, LoadContext& ctx);
  static void Copy(AudioClipPtr& dst, const AudioClipPtr& src, const RemapContext&) { dst = src; }
};

}  // namespace engine

#pragma once
// What field readers of asset-valued fields (sprites, audio and animation clips; declared in
// Texture.h and AssetDatabase.h) get from the template loader.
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

}  // namespace engine

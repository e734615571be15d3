#pragma once
// The single gateway to packaged assets. Each kind has its own root folder — templates under
// "Templates", text under "Config", sprites under "Sprites", clips under "Audio" — and a path is
// tried there first and then as the bare path (AssetDatabase does both lookups).
//
// Templates are cached here by the caller's load path, misses included, so a template that was
// missing once stays missing for the rest of the run and is never looked up again. Sprites, clips
// and text are not cached here; their users keep their own caches.
//
// A component on its own root object "ResourcesManager", made on first use and kept by the
// current engine::Runtime.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class ResourcesManager : public engine::Component {
  RR_COMPONENT(ResourcesManager)
public:
  static ResourcesManager& Instance();

  // Instantiates the template at `loadPath` under `parent` (nullptr: as a scene root) and names
  // the instance `goName`. nullptr when there is no such template.
  engine::SceneObject* GetSceneObject(const std::string& loadPath, const std::string& goName,
                                      engine::SceneObject* parent);
  // Text of the text asset, "" when there is none.
  std::string GetJson(const std::string& jsonName);
  engine::SpritePtr GetSprite(const std::string& spriteName);
  // A missing clip is nullptr (playing nothing is the caller's business).
  engine::AudioClipPtr GetAudio(const std::string& audioName);

  // The frames of animation `name` among `allAnimationSprites`: sprites named `name` or
  // `name` + "_" + frame number, ordered by that number (run_1, run_2, run_10). Names that do not
  // end in "_" and a number sort as frame 0, ahead of the rest, in their given order.
  static std::vector<engine::SpritePtr> GetAnimationSprites(const std::string& name,
                                                            const std::vector<engine::SpritePtr>& allAnimationSprites);

  // How many template lookups reached the asset database (cache misses).
  int templateLoads() const { return m_templateLoads; }

private:
  struct TemplateEntry {
    // The dormant tree belongs to the asset database; a weak reference reads empty if the
    // database's cache is cleared under us, which counts as not loaded rather than dangling.
    engine::Ref<const engine::SceneObject> tree;
    bool found = false;
  };
  const engine::SceneObject* GetTemplate(const std::string& loadPath);

  std::unordered_map<std::string, TemplateEntry> templateDic;
  int m_templateLoads = 0;
};

/*
 * Fetches assets by name from the current asset database and turns them into things the game can
 * use. Scene objects take the longest path: GetSceneObject asks GetTemplate for a dormant tree,
 * which templateDic may already hold, then instantiates and renames a copy. Text, sprite and clip
 * requests go to the database on each call. GetAnimationSprites uses neither the database nor the
 * cache; it filters and orders the sprites it is given.
 */
#include "game/base/ResourcesManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"

RR_REGISTER(ResourcesManager)

void ResourcesManager::Bind(engine::ClassBinder<ResourcesManager>&) {}

namespace {
// Where the current Runtime keeps its manager. A weak reference: if the manager's object is
// destroyed, the next Instance() makes a new one instead of handing out a dead component.
struct ResourcesManagerSlot {
  engine::Ref<ResourcesManager> ref;
};
}  // namespace

ResourcesManager& ResourcesManager::Instance() {
  auto& slot = engine::Runtime::Current().Get<ResourcesManagerSlot>();
  if (ResourcesManager* m = slot.ref.get()) return *m;
  engine::SceneObject* go = engine::Runtime::Current().CreateRoot("ResourcesManager");
  auto* m = go->AddComponent<ResourcesManager>();
  slot.ref = m;
  return *m;
}

const engine::SceneObject* ResourcesManager::GetTemplate(const std::string& loadPath) {
  auto it = templateDic.find(loadPath);
  if (it != templateDic.end()) {
    // A null tree alone can't tell a known miss from a tree that has since gone, so `found`
    // decides: a miss ends here, a lost tree falls through and is loaded again.
    if (!it->second.found) return nullptr;
    if (const engine::SceneObject* t = it->second.tree.get()) return t;
  }
  ++m_templateLoads;
  const engine::SceneObject* t = engine::AssetDatabase::Current().LoadTemplate(loadPath);
  templateDic[loadPath] = TemplateEntry{t, t != nullptr};
  return t;
}

engine::SceneObject* ResourcesManager::GetSceneObject(const std::string& loadPath, const std::string& goName,
                                                      engine::SceneObject* parent) {
  const engine::SceneObject* t = GetTemplate(loadPath);
  if (!t) return nullptr;
  engine::SceneObject* obj = engine::Instantiate(t, parent);
  if (obj) obj->setName(goName);
  return obj;
}

std::string ResourcesManager::GetJson(const std::string& jsonName) {
  return engine::AssetDatabase::Current().LoadText(jsonName).value_or(std::string());
}

engine::SpritePtr ResourcesManager::GetSprite(const std::string& spriteName) {
  return engine::AssetDatabase::Current().LoadSprite(spriteName);
}

engine::AudioClipPtr ResourcesManager::GetAudio(const std::string& audioName) {
  return engine::AssetDatabase::Current().LoadAudioClip(audioName);
}

namespace {
// The number after the last "_", or 0 when there is none.
int FrameNumber(const std::string& spriteName) {
  const auto cut = spriteName.rfind('_');
  if (cut == std::string::npos) return 0;
  int n = 0;
  const char* first = spriteName.data() + cut + 1;
  const char* last = spriteName.data() + spriteName.size();
  auto [p, ec] = std::from_chars(first, last, n);
  // The whole tail must be a number that fits an int: "run_10" gives 10, while "run_1b", "run_"
  // and an overflowing number give 0.
  return ec == std::errc() && p == last ? n : 0;
}
}  // namespace

std::vector<engine::SpritePtr> ResourcesManager::GetAnimationSprites(
    const std::string& name, const std::vector<engine::SpritePtr>& allAnimationSprites) {
  struct Frame {
    int number;
    engine::SpritePtr sprite;
  };
  std::vector<Frame> frames;
  for (const auto& s : allAnimationSprites) {
    if (!s) continue;
    const auto cut = s->name.rfind('_');
    // The cut is at the last "_", so "run_fast_2" belongs to "run_fast" and not to "run".
    if (s->name == name || (cut != std::string::npos && std::string_view(s->name).substr(0, cut) == name))
      frames.push_back({FrameNumber(s->name), s});
  }
  // Numeric order puts run_2 before run_10; stability keeps frames with equal numbers in their
  // given order.
  std::stable_sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.number < b.number; });
  std::vector<engine::SpritePtr> out;
  out.reserve(frames.size());
  for (auto& f : frames) out.push_back(std::move(f.sprite));
  return out;
}

// Animation clips: parsed, then played on an object with a child for tracks to reach, over frames
// of ordinary, long and zero length.
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Runtime& rt = rrfuzz::World();
  const auto doc = nlohmann::json::parse(rrfuzz::Text(data, size), nullptr, false, true);
  if (doc.is_discarded()) return 0;
  engine::AnimationClipPtr clip = engine::AnimationClip::FromJson(
      doc, "clip", [](const std::string&) {}, engine::AssetDatabase::Current());
  if (!clip) return 0;
  engine::SceneObject* obj = rt.CreateRoot("Anim");
  obj->CreateChild("Child");
  obj->SetActive(false);
  auto* anim = obj->AddComponent<engine::Animator>();
  anim->clips = {clip};
  obj->SetActive(true);
  for (float step : {1.f / 60, 0.f, 2.5f, 1e6f, 1.f / 60}) anim->Advance(step);
  anim->Play(clip->name, -1, 0.5f);
  anim->Advance(1.f / 60);
  engine::DestroyImmediate(obj);
  return 0;
}

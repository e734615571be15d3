// Template documents: built into a dormant tree, instantiated into the scene and destroyed.
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/SceneObject.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Runtime& rt = rrfuzz::World();
  const auto doc = nlohmann::json::parse(rrfuzz::Text(data, size), nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) return 0;
  engine::TemplateReader reader(engine::AssetDatabase::Current(), "fuzz.json", "Root");
  std::unique_ptr<engine::SceneObject> tree = reader.Build(doc);
  if (!tree) return 0;
  engine::SceneObject* copy = engine::Instantiate(tree.get(), nullptr);
  rt.RunFrame(1.0 / 60);  // lifecycle of whatever components the document made
  if (copy) engine::DestroyImmediate(copy);
  return 0;
}

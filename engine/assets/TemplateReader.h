#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetFields.h"

namespace engine {

struct TypeInfo;

// Builds the dormant object tree of one template document. Two passes: every object and component
// is created first, then the component fields are read, so that a reference may name any object
// of the template, including ones that come later in the file.
class TemplateReader final : public AssetLoadContext {
public:
  // How deep objects may nest in one tree, nested templates included (the real scenes are under
  // ten levels deep).
  static constexpr int kMaxDepth = 64;

  TemplateReader(AssetDatabase& db, std::string file, std::string defaultRootName);
  // nullptr only when the document can not describe an object at all; problems inside it are
  // logged (file, object path, what) and skipped.
  std::unique_ptr<SceneObject> Build(const Json& doc);

  SceneObject* ResolvePath(const std::string& path) override;
  void Problem(const std::string& what) override;
  AssetDatabase& assets() override { return m_db; }

private:
  struct PendingFields {
    Component* component;
    const TypeInfo* type;
    const Json* json;
    std::string where;  // "Root/Child: Image"
  };
  // `depth` is the object's level in the tree, the root's 1.
  std::unique_ptr<SceneObject> BuildObject(const Json& j, const std::string& parentPath, const std::string& defaultName,
                                           int depth);
  static int Height(const SceneObject& o);
  void ReadRect(RectTransform& rt, const Json& j);
  void ReadTransform(Transform& t, const Json& j);
  void ReadComponent(SceneObject& obj, const Json& j);

  AssetDatabase& m_db;
  std::string m_file;
  std::string m_defaultRootName;
  std::string m_where;  // what is being read, for Problem
  SceneObject* m_root = nullptr;
  bool m_depthReported = false;
  std::vector<PendingFields> m_pending;
};

}  // namespace engine

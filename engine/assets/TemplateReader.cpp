/*
 * Builds a tree of scene objects from a parsed template document and then fills in the fields of
 * their components. Build runs BuildObject down the JSON, which creates the objects and has
 * ReadComponent queue each component's fields in m_pending. Only when the whole tree stands does
 * Build read that queue, with m_root set so that ResolvePath can find objects anywhere in it. The
 * readers share m_where, the spot that Problem names in the log, so it has to be set before a
 * value is read and put back afterwards.
 */
#include "engine/assets/TemplateReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

TemplateReader::TemplateReader(AssetDatabase& db, std::string file, std::string defaultRootName)
    : m_db(db), m_file(std::move(file)), m_defaultRootName(std::move(defaultRootName)) {}

void TemplateReader::Problem(const std::string& what) {
  Log::Error(m_file + ": " + (m_where.empty() ? "" : m_where + ": ") + what);
}

// Paths are looked up from the root of the tree, "." being the root itself. While the first pass
// runs m_root is still null and the answer is nullptr, which is why component fields wait for the
// second pass.
SceneObject* TemplateReader::ResolvePath(const std::string& path) {
  if (!m_root || path.empty()) return nullptr;
  if (path == ".") return m_root;
  return m_root->Find(path);
}

std::unique_ptr<SceneObject> TemplateReader::Build(const Json& doc) {
  // An earlier Build that gave up can leave entries here that point into its destroyed tree.
  m_pending.clear();
  std::unique_ptr<SceneObject> root;
  try {
    root = BuildObject(doc, "", m_defaultRootName, 1);
  } catch (const std::exception& e) {
    // Field readers check types before reading; this catches what slips through rather than
    // letting a bad file take the game down.
    m_where.clear();
    Problem(std::string("unreadable template: ") + e.what());
    return nullptr;
  }
  if (!root) return nullptr;
  m_root = root.get();
  // Second pass. The entries hold raw pointers to components owned by the tree and to nodes of
  // doc, so neither may be moved or changed until the loop is done.
  for (const PendingFields& p : m_pending) {
    for (auto it = p.json->begin(); it != p.json->end(); ++it) {
      const std::string& key = it.key();
      // ReadComponent has already used these two keys.
      if (key == "type" || key == "enabled") continue;
      const FieldInfo* field = p.type->FindField(key);
      m_where = p.where;
      if (!field) {
        Problem("unknown field '" + key + "'");
        continue;
      }
      m_where = p.where + "." + key;
      // Caught field by field, so one unreadable value does not cost the component its other
      // fields.
      try {
        field->read(p.component, it.value(), *this);
      } catch (const std::exception& e) {
        Problem(std::string("unreadable value: ") + e.what());
      }
    }
  }
  // The caller owns the tree from here on, so the reader drops its pointers into it.
  m_where.clear();
  m_pending.clear();
  m_root = nullptr;
  return root;
}

// Creates one object with its components and, by recursion, its children. A nullptr means that
// this entry and all below it are left out. A template that fails to load does not lead to that:
// the object is then made empty and still takes the entry's other keys.
std::unique_ptr<SceneObject> TemplateReader::BuildObject(const Json& j, const std::string& parentPath,
                                                         const std::string& defaultName, int depth) {
  m_where = parentPath.empty() ? "(root)" : parentPath + "/?";
  if (depth > kMaxDepth) {
    // Building recurses once per level, and so do cloning and destroying the tree; a bound keeps a
    // hostile file from overflowing the stack. Reported once: every deeper branch stops here too.
    if (!m_depthReported)
      Problem("objects nest deeper than " + std::to_string(kMaxDepth) + " levels; the deeper ones are left out");
    m_depthReported = true;
    return nullptr;
  }
  if (!j.is_object()) {
    Problem("an object entry must be a JSON object");
    return nullptr;
  }
  std::string name = defaultName;
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) name = it->get<std::string>();
    else Problem("'name' must be a string");
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  m_where = path;

  std::unique_ptr<SceneObject> obj;
  if (auto it = j.find("template"); it != j.end()) {
    // A nested template: this object starts as a copy of that template's root (with its own
    // references already remapped into the copy), then takes the overrides and additions below.
    const std::string ref = it->is_string() ? it->get<std::string>() : "";
    const SceneObject* nested = ref.empty() ? nullptr : m_db.LoadTemplate(ref);
    m_where = path;
    // The template's root takes this object's own level, so depth - 1 levels lie above it. At
    // depth 60 a template of height 5 reaches level 64 and fits; one of height 6 would reach 65
    // and is turned down.
    if (nested && depth - 1 + Height(*nested) > kMaxDepth) {
      Problem("template '" + ref + "' placed here would nest objects deeper than " + std::to_string(kMaxDepth) +
              " levels; the object stays empty");
    } else if (nested) {
      obj = CloneDetached(nested);
      // Without a 'name' the copy keeps the one it got from the template.
      if (j.contains("name")) obj->setName(name);
    } else if (ref.empty()) {
      Problem("'template' must be a template path");
    } else if (m_db.IsLoadingTemplate(ref)) {
      Problem("template '" + ref + "' includes itself; the object stays empty");
    } else if (!m_db.Exists(ref, AssetKind::Template)) {
      Problem("no template '" + ref + "'");
    } else {
      Problem("template '" + ref + "' could not be loaded");
    }
  }
  const bool hasRect = j.contains("rect"), hasTransform = j.contains("transform");
  if (hasRect && hasTransform) Problem("an object has either 'rect' or 'transform', not both");
  // A new object gets a rect unless 'transform' is given, while a copied one changes kind only
  // when the entry asks for it. With both keys present 'transform' wins in either case.
  if (!obj) obj = std::make_unique<SceneObject>(name, !hasTransform);
  else if (hasTransform) obj->UseRectTransform(false);
  else if (hasRect) obj->UseRectTransform(true);

  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    m_where = path;
    // Handled before or after this loop; listed so that they are not reported as unknown.
    if (key == "name" || key == "template" || key == "components" || key == "children") continue;
    if (key == "active") {
      bool active = true;
      FieldTraits<bool>::Read(active, v, *this);
      obj->SetActive(active);  // dormant: only the flag changes
    } else if (key == "tag") {
      FieldTraits<std::string>::Read(obj->tag, v, *this);
    } else if (key == "layer") {
      FieldTraits<int>::Read(obj->layer, v, *this);
    } else if (key == "rect") {
      if (RectTransform* rt = obj->rectTransform()) ReadRect(*rt, v);
    } else if (key == "transform") {
      ReadTransform(*obj->transform(), v);
    } else {
      Problem("unknown key '" + key + "'");
    }
  }

  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      Problem("'components' must be an array");
    } else {
      for (const Json& c : *it) {
        // ReadComponent builds the component's log name from m_where, so it must hold this
        // object's path.
        m_where = path;
        ReadComponent(*obj, c);
      }
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      m_where = path;
      Problem("'children' must be an array");
    } else {
      // A child that comes back null is skipped and its siblings still go in. Under a copied
      // template these children are added to the ones the copy brought along.
      for (const Json& c : *it)
        if (auto child = BuildObject(c, path, "GameObject", depth + 1)) obj->AddChild(std::move(child));
    }
  }
  return obj;
}

// Counts levels with the object itself included, so an object without children has height 1.
int TemplateReader::Height(const SceneObject& o) {
  // Trees come from this reader, so the recursion is bounded by kMaxDepth.
  int h = 0;
  for (size_t i = 0; i < o.childCount(); ++i) h = std::max(h, Height(*o.GetChild(i)));
  return h + 1;
}

void TemplateReader::ReadComponent(SceneObject& obj, const Json& j) {
  if (!j.is_object()) return Problem("a component entry must be a JSON object");
  auto t = j.find("type");
  if (t == j.end() || !t->is_string()) return Problem("a component entry needs a \"type\" string");
  const std::string typeName = t->get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type) return Problem("unknown component type '" + typeName + "'");
  if (!type->create) return Problem("component type '" + typeName + "' is abstract and can not be created");
  std::unique_ptr<Component> c = type->create();
  // Set before the component is added, so the object receives it in its final enabled state.
  if (auto e = j.find("enabled"); e != j.end()) {
    bool enabled = true;
    FieldTraits<bool>::Read(enabled, *e, *this);
    c->setEnabled(enabled);
  }
  Component* raw = obj.AddComponent(std::move(c));
  // The fields wait for Build's second pass, since a reference among them may name an object not
  // yet created.
  m_pending.push_back({raw, type, &j, m_where + ": " + typeName});
}

void TemplateReader::ReadRect(RectTransform& rt, const Json& j) {
  if (!j.is_object()) return Problem("'rect' must be an object");
  const std::string base = m_where;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    m_where = base + ": rect." + key;
    if (key == "anchorMin") FieldTraits<Vector2>::Read(rt.anchorMin, v, *this);
    else if (key == "anchorMax") FieldTraits<Vector2>::Read(rt.anchorMax, v, *this);
    else if (key == "pivot") FieldTraits<Vector2>::Read(rt.pivot, v, *this);
    else if (key == "anchoredPosition") FieldTraits<Vector2>::Read(rt.anchoredPosition, v, *this);
    else if (key == "sizeDelta") FieldTraits<Vector2>::Read(rt.sizeDelta, v, *this);
    else if (key == "z") FieldTraits<float>::Read(rt.localZ, v, *this);
    else if (key == "stretch") {
      bool stretch = false;
      FieldTraits<bool>::Read(stretch, v, *this);
      // Only true acts; false leaves the anchors and sizes as they are.
      if (stretch) rt.Stretch();
    } else if (key != "rotation" && key != "scale") {
      Problem("unknown key");
    }
  }
  // Put back before ReadTransform runs, as that builds its own log names on m_where.
  m_where = base;
  // Rotation and scale are shared with plain transforms.
  Json rs = Json::object();
  // Only these two keys are handed over, because ReadTransform would report the rect's other keys
  // as unknown.
  if (auto r = j.find("rotation"); r != j.end()) rs["rotation"] = *r;
  if (auto s = j.find("scale"); s != j.end()) rs["scale"] = *s;
  if (!rs.empty()) ReadTransform(rt, rs);
}

void TemplateReader::ReadTransform(Transform& t, const Json& j) {
  if (!j.is_object()) return Problem("'transform' must be an object");
  const std::string base = m_where;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    m_where = base + ": " + key;
    if (key == "position" || key == "localPosition") {
      if (t.isRect()) {
        Problem("a rect object is placed with anchoredPosition");
        continue;
      }
      Vector3 p = t.localPosition();
      FieldTraits<Vector3>::Read(p, v, *this);
      t.setLocalPosition(p);
    } else if (key == "rotation") {
      // Starts from the current angles, so a single number sets z and keeps x and y: (10, 0, 30)
      // with 45 becomes (10, 0, 45).
      Vector3 e = t.localEulerAngles();
      if (v.is_number()) FieldTraits<float>::Read(e.z, v, *this);  // the 2D rotation
      else FieldTraits<Vector3>::Read(e, v, *this);
      t.setLocalEulerAngles(e);
    } else if (key == "scale") {
      Vector3 s = t.localScale();
      // A single number scales all axes alike: 2 gives (2, 2, 2). If JsonFloat turns it down, s
      // keeps the current scale.
      if (float k = 1; v.is_number()) {
        if (auto f = JsonFloat(v)) k = *f, s = Vector3::one() * k;
        else FieldTraits<float>::Read(k, v, *this);  // reports it
      } else {
        FieldTraits<Vector3>::Read(s, v, *this);
      }
      t.setLocalScale(s);
    } else {
      Problem("unknown key");
    }
  }
  m_where = base;
}

}  // namespace engine

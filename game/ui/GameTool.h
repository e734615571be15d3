#pragma once
// Component access, sprite loading, text-to-value parsing and number/colour formatting. Stateless;
// main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/ui/EnumNames.h"

namespace engine {
class Image;
}

class GameTool {
public:
  // --- components and objects -----------------------------------------------------------------
  // The T on the object at `path` below `parent`; nullptr when the parent, the object or the
  // component is missing.
  template <class T>
  static T* Find(const engine::SceneObject* parent, const std::string& path) {
    if (!parent) return nullptr;
    engine::SceneObject* child = parent->Find(path);
    return child ? child->GetComponent<T>() : nullptr;
  }
  template <class T>
  static T* Find(const engine::Component* parent, const std::string& path) {
    return parent ? Find<T>(parent->gameObject(), path) : nullptr;
  }

  // The T on `go`, added first if it has none. nullptr only for a missing object.
  template <class T>
  static T* GetCom(engine::SceneObject* go) {
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }
  template <class T>
  static T* GetCom(const engine::Component* c) {
    return c ? GetCom<T>(c->gameObject()) : nullptr;
  }

  // Adds the component class registered under T's name (through AddScript(go, name)).
  template <class T>
  static T* AddScript(engine::SceneObject* go) {
    return dynamic_cast<T*>(AddScript(go, T::kTypeName));
  }
  // Adds a component of the class registered under `scriptName`; nullptr (silently) when there
  // is no such class, it cannot be created, or `go` is missing.
  static engine::Component* AddScript(engine::SceneObject* go, const std::string& scriptName);

  // A new active object named `name` ("GameObject" when empty), the last child of `parent`, or a
  // scene root without one.
  static engine::SceneObject* CreateSceneObject(const std::string& name, engine::SceneObject* parent = nullptr);
  // Moves `obj` under `parent` (nullptr: to the scene roots) keeping its world position, 2D
  // rotation and scale.
  static void SetParent(engine::SceneObject* obj, engine::SceneObject* parent);
  static void SetParent(engine::Transform* obj, engine::Transform* parent);

  // Loads the sprite at `spritePath` through the resource manager and shows it on `image`, sized
  // to its native size when `isNative`. A path that loads nothing logs "sprite path error:" and
  // the path and leaves the image as it was. A name with the game language as prefix
  // ("Langs/jp_hint") shows the one picture of every language (UtilPath::LangPicture).
  static void SetImageSprite(engine::Image* image, const std::string& spritePath, bool isNative);

  // Destroys every child of `container` (deferred to the end of the frame).
  static void ClearChild(engine::SceneObject* container);
  // True when the component exists and is enabled.
  static bool GetActive(const engine::Component* mb) { return mb && mb->enabled(); }
  // Sets the render layer by name ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI");
  // an unknown name is logged and changes nothing.
  static void SetLayer(engine::SceneObject* g, const std::string& layerName);
  static int NameToLayer(std::string_view layerName);

  // --- text to values ---------------------------------------------------------------------------
  // The value of E named exactly `str` (surrounding white space ignored), or the value with that
  // number for decimal text. nullopt for anything else.
  template <class E>
  static std::optional<E> TryStrToEnum(std::string_view str) {
    static_assert(std::is_enum_v<E> && kHasEnumNames<E>, "the enumeration needs names (see EnumNames.h)");
    return EnumParse<E>(Trim(str));
  }
  // As TryStrToEnum; a name that is not a value gives the zero value (`None` for the game's enums).
  template <class E>
  static E StrToEnum(std::string_view str) {
    return TryStrToEnum<E>(str).value_or(E{});
  }

  // Missing or blank text gives 0. Otherwise every '_' stands for '-' (the tables' minus sign) and
  // the text is parsed; text that is still not a number throws std::invalid_argument (and a
  // value out of range std::out_of_range), as the tables' readers expect of a malformed cell.
  static float StrToFloat(std::string_view str);
  static int StrToInt(std::string_view str);
  // The same without throwing: nullopt where the above throw.
  static std::optional<float> TryStrToFloat(std::string_view str);
  static std::optional<int> TryStrToInt(std::string_view str);
  // "x,y,z" (y and z optional, more parts ignored), optionally in double quotation marks; missing
  // text, blank text and "0" give (0, 0, 0). Parts are read with StrToFloat.
  static engine::Vector3 StrToVector3(std::string_view str);
  // True when the text is a float as it stands (no '_' substitution).
  static bool IsNum(std::string_view value);

  // --- arrays -----------------------------------------------------------------------------------
  // Removes `count` elements from `index` on: the gap is filled with elements from the end, last
  // first, then the array is shortened, so the order of what remains is not kept. A range that
  // does not lie inside the array changes nothing.
  template <class T>
  static void ArrayDeleteAt(std::vector<T>& source, int index, int count) {
    const long long n = static_cast<long long>(source.size());
    if (index < 0 || count <= 0 || static_cast<long long>(index) + count > n) return;
    for (int i = 0; i < count; ++i) {
      const long long from = n - 1 - i;
      const long long to = static_cast<long long>(index) + i;
      if (from != to) source[static_cast<size_t>(to)] = source[static_cast<size_t>(from)];
    }
    source.resize(static_cast<size_t>(n - count));
  }

  // --- formatting -------------------------------------------------------------------------------
  // A large number with a Chinese unit: 亿 from 10^8, 万 from 10^4, 千 from 10^3 when `isQian`;
  // the quotient in the general float format ("1.5万", "1.234568亿"); smaller numbers as integers.
  static std::string NumToStr(int64_t num, bool isQian);
  // A large number with a Chinese unit and one truncated decimal: 12345 → "1.2万", 10000 → "1万",
  // 123456789 → "1.2亿"; numbers below 10000 unchanged.
  static std::string KeepGoldNum(int64_t num);
  // Eight upper-case hex digits, r g b a, each channel × 255 rounded half to even.
  static std::string ColorToHex(engine::Color color);
  // The inverse: exactly eight hex digits (no '#'); nullopt for anything else.
  static std::optional<engine::Color> HexToColor(std::string_view hex);

  static std::string_view Trim(std::string_view s);
};

#include "engine/platform/PlayerPrefs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"

namespace engine {

namespace {

constexpr const char* kFileName = "prefs.json";

// The last kind is a value the game never sets (a boolean, a list, a number beyond a float, as a
// newer version or another tool may leave): kept as read so that writing the file keeps it too.
using Value = std::variant<int, float, std::string, nlohmann::json>;

// Floats are written through their shortest decimal form, so 0.6f is stored as 0.6 rather than
// 0.60000002384185791; parsing that back and narrowing gives the same float exactly.
double FloatForJson(float f) {
  char buf[32];
  // to_chars writes no terminator, and strtod below needs one.
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

class PrefsStore {
public:
  // The dirty flag is set only after a load, which has cached m_path, so this write need not ask
  // Application for the folder while the Runtime is going away.
  ~PrefsStore() {
    // Shutdown save: the Runtime going away is the desktop's "application quit".
    if (m_dirty) Write();
  }

  std::map<std::string, Value>& values() {
    if (!m_loaded) Load();
    return m_values;
  }
  void Touch() { m_dirty = true; }

  bool Save() {
    // Loading first lets a Save without any earlier access notice a damaged file and rewrite it.
    if (!m_loaded) Load();
    return !m_dirty || Write();
  }

  std::string path() {
    if (m_path.empty()) m_path = FileUtil::JoinPath(Application::persistentDataPath(), kFileName);
    return m_path;
  }

private:
  void Load() {
    m_loaded = true;
    const std::string file = path();
    FileUtil::ReadResult read = FileUtil::ReadDataFile(file);
    if (read.status == FileUtil::ReadStatus::Missing) return;
    std::string why = read.why;
    nlohmann::json doc;
    if (read.ok()) {
      // The parser stops at a NUL byte as at the end of the text, so "{}\0junk" would pass.
      if (read.text.find('\0') != std::string::npos) why = "it holds a NUL byte";
      else doc = nlohmann::json::parse(read.text, nullptr, false);
      if (why.empty() && (doc.is_discarded() || !doc.is_object())) why = "not a JSON object";
    }
    if (!why.empty()) {
      FileUtil::SetAsideDamaged(file, why, "starting with empty preferences");
      // Written at the next Save even if nothing changes, so the file is whole again.
      m_dirty = true;
      return;
    }
    for (auto& [key, v] : doc.items()) {
      if (v.is_number_integer() && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        m_values[key] = v.get<int>();
      else if (v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())
        m_values[key] = static_cast<float>(v.get<double>());
      else if (v.is_string()) m_values[key] = v.get<std::string>();
      else m_values[key] = v;
    }
  }

  bool Write() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, v] : m_values) {
      if (auto* i = std::get_if<int>(&v)) doc[key] = *i;
      else if (auto* f = std::get_if<float>(&v))
        doc[key] = std::isfinite(*f) ? nlohmann::json(FloatForJson(*f)) : nlohmann::json(0.0);
      else if (auto* s = std::get_if<std::string>(&v)) doc[key] = *s;
      else doc[key] = std::get<nlohmann::json>(v);
    }
    const std::string file = path();
    FileUtil::CreateDirectories(FileUtil::ParentOf(file));
    // Invalid UTF-8 in a string value is replaced rather than throwing out of a destructor.
    if (!FileUtil::WriteAllTextAtomic(file, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"))
      return false;
    m_dirty = false;
    return true;
  }

  std::map<std::string, Value> m_values;
  std::string m_path;
  bool m_loaded = false;
  bool m_dirty = false;
};

PrefsStore& Store() { return Runtime::Current().Get<PrefsStore>(); }

// The stored type must match exactly: after SetInt, GetFloat on that key gives the default.
template <class T>
T GetAs(const std::string& key, T defaultValue) {
  auto& values = Store().values();
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

template <class T>
void SetAs(const std::string& key, T value) {
  auto& store = Store();
  auto& values = store.values();
  auto it = values.find(key);
  // An equal value of the same type leaves the store unmarked, avoiding a needless write; 1 over
  // 1.0f still replaces it, since the type changes.
  if (it != values.end() && std::holds_alternative<T>(it->second) && std::get<T>(it->second) == value) return;
  values[key] = std::move(value);
  store.Touch();
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return GetAs<int>(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { SetAs<int>(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return GetAs<float>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { SetAs<float>(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return GetAs<std::string>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { SetAs<std::string>(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store().values().count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
  auto& store = Store();
  if (store.values().erase(key)) store.Touch();
}

void PlayerPrefs::DeleteAll() {
  auto& store = Store();
  // Tested before the clear, since afterwards an already empty store could not be told apart.
  if (!store.values().empty()) store.Touch();
  store.values().clear();
}

bool PlayerPrefs::Save() { return Store().Save(); }

std::string PlayerPrefs::FilePath() { return Store().path(); }

}  // namespace engine

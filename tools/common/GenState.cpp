/*
 * Keeps a JSON record, per manifest, of the outputs a generator made and the fingerprint behind
 * each, so unchanged entries can be skipped and leftovers found. Load yields a run's previous
 * state, which UpToDate can answer from; Record and CarryStale fill the new state and Save writes
 * it out. RemoveOrphans reads the same stamps back through Load to find what to delete.
 */
#include "tools/common/GenState.h"

#include <nlohmann/json.hpp>

#include "tools/common/Files.h"
#include "tools/common/SafePath.h"

namespace fs = std::filesystem;

namespace rrtools {

GenState GenState::Load(const fs::path& stamp) {
  GenState state;
  auto text = ReadWholeFile(stamp);
  if (!text) return state;
  // With exceptions off, broken text gives a discarded value, which is not an object and so ends
  // as an empty state.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) return state;
  if (auto m = j.find("manifest"); m != j.end() && m->is_string()) state.manifest = *m;
  if (auto o = j.find("outputs"); o != j.end() && o->is_object()) {
    for (auto& [k, v] : o->items()) {
      if (v.is_string()) state.outputs[k] = v.get<std::string>();
    }
  }
  return state;
}

bool GenState::UpToDate(const std::string& relative, const std::string& fingerprint, const fs::path& root) const {
  auto it = outputs.find(relative);
  if (it == outputs.end() || it->second != fingerprint) return false;
  std::error_code ec;
  return fs::is_regular_file(root / relative, ec);
}

void GenState::Record(const std::string& relative, const std::string& fingerprint) { outputs[relative] = fingerprint; }

void GenState::CarryStale(const GenState& previous, const fs::path& root) {
  std::error_code ec;
  for (const auto& [relative, fingerprint] : previous.outputs) {
    // The empty fingerprint matches no real one, so if the entry returns its file is made anew.
    if (!outputs.count(relative) && fs::is_regular_file(root / relative, ec)) outputs[relative] = "";
  }
}

bool GenState::Save(const fs::path& stamp) const {
  nlohmann::json j;
  j["manifest"] = manifest;
  j["outputs"] = nlohmann::json::object();
  for (auto& [k, v] : outputs) j["outputs"][k] = v;
  std::error_code ec;
  fs::create_directories(stamp.parent_path(), ec);
  return WriteFileAtomic(stamp, j.dump(1) + "\n");
}

size_t RemoveOrphans(const fs::path& stampDir, const fs::path& root, const std::set<std::string>& claimed,
                     const std::set<std::string>& manifests) {
  size_t removed = 0;
  std::error_code ec;
  if (!fs::is_directory(stampDir, ec)) return 0;
  for (const auto& entry : fs::directory_iterator(stampDir, ec)) {
    if (entry.path().extension() != ".stamp") continue;
    GenState state = GenState::Load(entry.path());
    for (const auto& [relative, fingerprint] : state.outputs) {
      if (claimed.count(relative)) continue;
      // The stamp is our own file, but it sits in a build tree anyone can edit: check again.
      auto norm = NormaliseRelative(relative, nullptr);
      if (!norm || *norm != relative) continue;
      fs::path target = root / relative;
      // symlink_status does not follow links, so a symbolic link at this path is left alone.
      if (fs::is_regular_file(fs::symlink_status(target, ec)) && fs::remove(target, ec)) ++removed;
    }
    // Done after the loop, which needs the stamp's list. A stamp that did not load has an empty
    // manifest and stays.
    if (!state.manifest.empty() && !manifests.count(state.manifest)) fs::remove(entry.path(), ec);
  }
  return removed;
}

std::string SelfFingerprint() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "unknown";
  // Size and time stand in for the content, so an identical binary with a new time also counts as
  // changed.
  auto size = fs::file_size(self, ec);
  auto time = fs::last_write_time(self, ec).time_since_epoch().count();
  return Hex64(Fnv1a(std::to_string(size) + ":" + std::to_string(time)));
}

}  // namespace rrtools

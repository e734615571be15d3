#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace rrtools {

// What one run of a generator produced from one manifest: output path (relative to the output
// root) -> fingerprint of the entry that produced it. The build system only knows that a manifest
// changed; this lets the generator redo just the entries that did.
//
// The file doubles as the build's stamp for the manifest, so it is rewritten on every successful
// run, even when nothing was regenerated (otherwise the build would rerun the tool every time).
class GenState {
public:
  // A missing or unreadable stamp is an empty state: everything is regenerated.
  static GenState Load(const std::filesystem::path& stamp);

  // True when `relative` was produced from an entry with this fingerprint and is still on disk.
  bool UpToDate(const std::string& relative, const std::string& fingerprint, const std::filesystem::path& root) const;
  void Record(const std::string& relative, const std::string& fingerprint);

  // Keeps, with an empty fingerprint, the outputs of `previous` that this run no longer makes
  // but that are still on disk. Only the check pass deletes files (see RemoveOrphans), and it
  // may read this stamp before or after this run rewrites it: without these records a removed
  // entry's file would be forgotten, not deleted.
  void CarryStale(const GenState& previous, const std::filesystem::path& root);

  bool Save(const std::filesystem::path& stamp) const;

  std::string manifest;  // absolute path of the manifest this state belongs to
  std::map<std::string, std::string> outputs;
};

// Deletes generated files that no current manifest claims any more: outputs recorded in the
// stamps under stampDir, minus `claimed`. Stamps of manifests that no longer exist (not in
// `manifests`) are removed as well. Only this pass deletes, and it runs with the full picture, so
// an entry that moved from one manifest to another in the same edit is never lost to a race
// between two generator runs. Returns the number of files removed.
size_t RemoveOrphans(const std::filesystem::path& stampDir, const std::filesystem::path& root,
                     const std::set<std::string>& claimed, const std::set<std::string>& manifests);

// Changes whenever the running executable is rebuilt, so that a fix in a generator regenerates
// everything it made.
std::string SelfFingerprint();

}  // namespace rrtools

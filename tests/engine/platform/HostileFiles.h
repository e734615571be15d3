#pragma once
// Entries someone else may have put where the game keeps a file of its data folder: each must be
// refused without being followed, read or blocked on.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/platform/TempDir.h"

namespace rrtest {

enum class Hostile { LinkToOutsideFile, LinkToDevZero, DanglingLink, Fifo, Folder, Oversized };

struct HostileCase {
  Hostile kind;
  const char* name;
};

inline std::vector<HostileCase> HostileCases() {
  return {{Hostile::LinkToOutsideFile, "LinkToOutsideFile"},
          {Hostile::LinkToDevZero, "LinkToDevZero"},
          {Hostile::DanglingLink, "DanglingLink"},
          {Hostile::Fifo, "Fifo"},
          {Hostile::Folder, "Folder"},
          {Hostile::Oversized, "Oversized"}};
}

inline std::string HostileName(const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; }

// Puts the entry at `path`; `outside` is a file outside the data folder that a link may name
// (its content must stay as it is).
inline void MakeHostile(Hostile kind, const std::string& path, const std::string& outside) {
  std::error_code ec;
  switch (kind) {
    case Hostile::LinkToOutsideFile: std::filesystem::create_symlink(outside, path, ec); break;
    case Hostile::LinkToDevZero: std::filesystem::create_symlink("/dev/zero", path, ec); break;
    case Hostile::DanglingLink: std::filesystem::create_symlink(outside + ".missing", path, ec); break;
    case Hostile::Fifo: ::mkfifo(path.c_str(), 0644); break;
    case Hostile::Folder: std::filesystem::create_directory(path, ec); break;
    case Hostile::Oversized: WriteFile(path, "{\"a\":\"" + std::string(5u << 20, 'x') + "\"}"); break;
  }
}

// The entry at `path` without following a link: "" when there is none.
inline std::string EntryKind(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return "";
  if (S_ISLNK(st.st_mode)) return "link";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISREG(st.st_mode)) return "file";
  return "other";
}

}  // namespace rrtest

/*
 * Reads and writes whole files and makes short hashes for the generators. WriteFileAtomic writes
 * under the name from TempSibling and then renames, and Hex64 turns an Fnv1a result into text that
 * can be stored in a stamp.
 */
#include "tools/common/Files.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rrtools {

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

fs::path TempSibling(const fs::path& path) {
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(static_cast<long>(getpid()));
  return tmp;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  fs::path tmp = TempSibling(path);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out errors from buffered data, such as a full disk, before the rename can
    // replace the good file.
    out.flush();
    if (!out) {
      out.close();
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Fills from the right, four bits at a time, so the width is always 16: 0x1f gives fourteen zeros
// and then "1f".
std::string Hex64(std::uint64_t value) {
  static const char* digits = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i) {
    s[static_cast<size_t>(i)] = digits[value & 0xf];
    value >>= 4;
  }
  return s;
}

}  // namespace rrtools

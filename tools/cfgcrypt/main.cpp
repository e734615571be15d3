// rr_cfgcrypt encrypt IN.json OUT   — checks that IN is JSON and writes it encrypted to OUT
// rr_cfgcrypt decrypt IN            — prints the plain text of an encrypted asset
//
// The key is the game's build setting (linked in, never passed or printed).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/FileUtil.h"
#include "game/framework/TQEncrypt.h"
#include "game/sdk/EncryptKey.h"

namespace {

// Binary mode keeps cipher bytes from being altered by line-end translation. An empty file counts
// as read; false means the file did not open or the stream broke, and then `out` may hold only
// part of it.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Its 2 marks a wrong command line, while a failed read, check, write or decryption ends with 1.
int Usage() {
  std::fprintf(stderr, "usage: rr_cfgcrypt encrypt IN.json OUT | rr_cfgcrypt decrypt IN\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  const std::string& key = TQPluginSDK::ConfigEncryptKey();
  std::string input;
  // The input is read before the mode is looked at, so a misspelt mode with an unreadable file
  // reports the file and returns 1.
  if (!ReadFile(argv[2], input)) {
    std::fprintf(stderr, "rr_cfgcrypt: cannot read %s\n", argv[2]);
    return 1;
  }
  if (mode == "encrypt" && argc == 4) {
    if (input.empty() || !nlohmann::json::accept(input)) {
      std::fprintf(stderr, "rr_cfgcrypt: %s is not a JSON document\n", argv[2]);
      return 1;
    }
    std::vector<uint8_t> cipher = Tanquil::TQEncrypt::Encrypt(std::string_view(input), std::string_view(key));
    const std::string out = argv[3];
    // The folder must exist before the write; if it cannot be made, || skips the write.
    if (!engine::FileUtil::CreateDirectories(engine::FileUtil::ParentOf(out)) ||
        !engine::FileUtil::WriteAllTextAtomic(
            out, std::string_view(reinterpret_cast<const char*>(cipher.data()), cipher.size()))) {
      std::fprintf(stderr, "rr_cfgcrypt: cannot write %s\n", out.c_str());
      return 1;
    }
    return 0;
  }
  if (mode == "decrypt" && argc == 3) {
    auto plain = Tanquil::TQEncrypt::Decrypt(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(input.data()), input.size()), std::string_view(key));
    if (!plain) {
      std::fprintf(stderr, "rr_cfgcrypt: %s does not decrypt with the build's key\n", argv[2]);
      return 1;
    }
    // Written by length, not as a C string, so zero bytes do not cut it short.
    std::fwrite(plain->data(), 1, plain->size(), stdout);
    return 0;
  }
  return Usage();
}

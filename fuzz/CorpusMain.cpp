// Driver for builds without libFuzzer: runs the target on every file of the corpus folders (or
// files) named on the command line, then on mutations of each (bytes flipped, cut, repeated),
// drawn from a fixed seed so that every run tries the same inputs.
//   fuzz_NAME [--mutations N] CORPUS...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace {

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& in, std::mt19937& rng) {
  std::vector<uint8_t> out = in;
  const auto pick = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng() % n); };
  switch (rng() % 5) {
    case 0:  // flip bytes
      for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n && !out.empty(); ++i)
        out[pick(out.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
      break;
    case 1:  // cut
      out.resize(pick(out.size() + 1));
      break;
    case 2: {  // an interesting byte or number somewhere
      static const std::string kBits[] = {"\"", "\\",   std::string(1, '\0'), "1e39", "-1", "1e-12", "[", "{", "}",
                                          ",",  "\xff", "99999999999"};
      const std::string& b = kBits[rng() % std::size(kBits)];
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(pick(out.size() + 1)), b.begin(), b.end());
      break;
    }
    case 3: {  // repeat a slice
      if (out.empty()) break;
      const size_t a = pick(out.size()), len = 1 + pick(std::min<size_t>(out.size() - a, 64));
      const std::vector<uint8_t> slice(out.begin() + static_cast<std::ptrdiff_t>(a),
                                       out.begin() + static_cast<std::ptrdiff_t>(a + len));
      for (int i = 0, n = 1 + static_cast<int>(rng() % 8); i < n; ++i)
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(a), slice.begin(), slice.end());
      break;
    }
    default:  // drop a slice
      if (!out.empty()) {
        const size_t a = pick(out.size()), len = 1 + pick(out.size() - a);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(a), out.begin() + static_cast<std::ptrdiff_t>(a + len));
      }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int mutations = 64;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--mutations" && i + 1 < argc) {
      mutations = std::atoi(argv[++i]);
      continue;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(a, ec)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(a, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.emplace_back(a);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s [--mutations N] CORPUS...  (no input files found)\n", argv[0]);
    return 2;
  }
  std::mt19937 rng(20240601);
  size_t runs = 0;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(seed.data(), seed.size());
    ++runs;
    for (int m = 0; m < mutations; ++m) {
      const std::vector<uint8_t> input = Mutate(seed, rng);
      LLVMFuzzerTestOneInput(input.data(), input.size());
      ++runs;
    }
  }
  std::printf("%zu inputs from %zu corpus files, no crash\n", runs, files.size());
  return 0;
}

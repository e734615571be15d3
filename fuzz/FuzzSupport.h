#pragma once
// Shared by the fuzz targets: one quiet Runtime for the whole process (targets are called many
// times; each call must leave nothing behind that changes the next one).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace rrfuzz {

inline engine::Runtime& World() {
  static engine::Runtime* rt = [] {
    engine::Log::SetEcho(false);
    return new engine::Runtime();  // lives until exit: destroying it at exit races other statics
  }();
  engine::Log::Clear();
  return *rt;
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace rrfuzz

// The entry point both drivers call: libFuzzer's, and CorpusMain.cpp for builds without it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

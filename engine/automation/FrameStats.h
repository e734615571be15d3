#pragma once
// Per-frame figures for anyone who wants to see where a scene spends its time: one CSV line per
// frame, "frame,ms,quads,pixels" — the frame's wall time from the start of its updates to the end
// of its drawing, and the textured quads drawn with the pixels they cover.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

class FrameStats final : public FrameSystem {
public:
  // Registers with `rt` after the systems already there, so that its input step runs after the
  // others' (the updates start right after it) and its render step after the drawing.
  FrameStats(Runtime& rt, const std::string& path);
  ~FrameStats() override;
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  bool ok() const { return m_file != nullptr; }
  void OnInput() override;
  void OnRender() override;

private:
  Runtime& m_runtime;
  std::FILE* m_file = nullptr;
  std::chrono::steady_clock::time_point m_start;
  uint64_t m_frame = 0;
};

}  // namespace engine

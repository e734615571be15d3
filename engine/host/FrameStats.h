#pragma once
// Per-frame figures for anyone who wants to see where a scene spends its time: one CSV line per
// frame, "frame,ms,quads,pixels,drawn" — the frame's wall time from the start of its input step (a
// tap that opens a screen does its work there) to the end of its drawing, the textured quads drawn
// with the pixels they cover, and 1 when the frame was drawn, 0 when nothing on screen changed.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

class FrameStats final : public FrameSystem {
public:
  // Registers a clock start ahead of every system already there, so that the time counts the
  // input step's handlers, and itself after them, so that its render step follows the drawing.
  FrameStats(Runtime& rt, const std::string& path);
  ~FrameStats() override;
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  bool ok() const { return m_file != nullptr; }
  void OnRender() override;

private:
  struct Start final : FrameSystem {
    std::chrono::steady_clock::time_point* at = nullptr;
    void OnInput() override { *at = std::chrono::steady_clock::now(); }
  };
  Start m_starter;
  Runtime& m_runtime;
  std::FILE* m_file = nullptr;
  std::chrono::steady_clock::time_point m_start;
  uint64_t m_frame = 0;
};

}  // namespace engine

/*
 * Times each frame with a pair of systems: the starter stamps m_start in its input step, and this
 * object reads that stamp in its render step and writes one CSV row.
 */
#include "engine/host/FrameStats.h"

#include "engine/render/Renderer.h"
#include "engine/ui/ScreenOutput.h"

namespace engine {

FrameStats::FrameStats(Runtime& rt, const std::string& path) : m_runtime(rt), m_file(std::fopen(path.c_str(), "w")) {
  // A file that does not open leaves both systems unregistered, and the destructor then has
  // nothing to undo.
  if (!m_file) return;
  std::fputs("frame,ms,quads,pixels,drawn\n", m_file);
  m_starter.at = &m_start;
  rt.AddSystem(&m_starter, /*first=*/true);
  rt.AddSystem(this);
}

FrameStats::~FrameStats() {
  if (!m_file) return;
  // Both systems leave the runtime before the file closes, so no later OnRender writes to a closed
  // file.
  m_runtime.RemoveSystem(&m_starter);
  m_runtime.RemoveSystem(this);
  std::fclose(m_file);
}

void FrameStats::OnRender() {
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
  Renderer::DrawCounters c;
  bool drawn = false;
  if (const Renderer* r = ScreenOutput::Current()) {
    c = r->counters();
    drawn = r->drawnSincePresent();
  }
  std::fprintf(m_file, "%llu,%.3f,%llu,%llu,%d\n", static_cast<unsigned long long>(++m_frame), ms,
               static_cast<unsigned long long>(c.quads), static_cast<unsigned long long>(c.pixels), drawn ? 1 : 0);
}

}  // namespace engine

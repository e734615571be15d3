/*
 * Turns a target frame rate into the wait before the next frame, by moving one stored deadline
 * forward a period per call.
 */
#include "engine/platform/FrameLimiter.h"

#include <chrono>
#include <thread>

namespace engine {

FrameLimiter::FrameLimiter(ClockFn clock) : m_clock(clock ? std::move(clock) : ClockFn(&FrameLimiter::SteadyNow)) {}

double FrameLimiter::SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void FrameLimiter::Sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double FrameLimiter::NextWait(int targetFrameRate) {
  const double now = m_clock();
  if (targetFrameRate <= 0) {
    m_anchored = false;
    return 0;
  }
  const double period = 1.0 / targetFrameRate;
  if (!m_anchored) {
    m_anchored = true;
    m_deadline = now;
  }
  // At 50 fps with the deadline at 10.00, finishing at 10.015 waits 0.005; finishing at 10.05 is
  // 0.03 past 10.02, over one period, so the schedule restarts there.
  double next = m_deadline + period;
  if (now - next > period) next = now;  // too far behind to catch up: start a new schedule
  m_deadline = next;
  return next > now ? next - now : 0;
}

}  // namespace engine

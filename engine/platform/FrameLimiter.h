#pragma once
#include <functional>

namespace engine {

// Paces frame starts at 1 / targetFrameRate seconds. The schedule is kept as absolute deadlines
// rather than "sleep one period after the work", so the time the frame's own work took is
// subtracted and the rate does not drift low. A frame that overran by less than one period is
// caught up on the following frames; one that fell further behind (a stall, a breakpoint)
// restarts the schedule from now instead of racing through a burst of unpaced frames.
class FrameLimiter {
public:
  // Monotonic seconds. Defaults to std::chrono::steady_clock.
  using ClockFn = std::function<double()>;

  explicit FrameLimiter(ClockFn clock = {});

  // Call once per frame, after its work: how many seconds to wait before starting the next frame.
  // A rate of 0 or less means "unlimited" and always answers 0.
  double NextWait(int targetFrameRate);
  // Forgets the schedule; the next frame is timed from now.
  void Reset() { m_anchored = false; }

  // Blocks the calling thread for `seconds` (no-op for 0 or less).
  static void Sleep(double seconds);
  static double SteadyNow();

private:
  ClockFn m_clock;
  bool m_anchored = false;
  double m_deadline = 0;  // when the frame that just finished was due to start
};

}  // namespace engine

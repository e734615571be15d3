#include "engine/core/BackgroundThread.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>
#endif

namespace engine {

void MakeBackgroundThread() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  sched_param param{};
  param.sched_priority = 0;
  // Refused only where a policy of this process forbids it; the low priority below still holds.
  (void)pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
}

}  // namespace engine

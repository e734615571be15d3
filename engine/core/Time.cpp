/*
 * Answers each Time query from the current runtime's clock, looked up afresh on every call.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
Clock& C() { return Runtime::Current().clock(); }
}  // namespace

float Time::time() { return static_cast<float>(C().time); }
float Time::deltaTime() { return C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realtimeSinceStartup); }
float Time::timeScale() { return C().timeScale; }
// A negative scale is stored as 0, so game time can stop but not run backwards; deltaTime changes
// at the next Advance.
void Time::setTimeScale(float s) { C().timeScale = s < 0 ? 0 : s; }
int64_t Time::frameCount() { return C().frameCount; }

}  // namespace engine

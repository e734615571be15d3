/*
 * The accessors call their hook when it is set and otherwise give a fixed default, so callers need
 * not test the hook.
 */
#include "game/sdk/SdkHost.h"

#include "engine/core/Runtime.h"

SdkHost& SdkHost::SP() { return engine::Runtime::Current().Get<SdkHost>(); }

float SdkHost::UIScale() const { return uiScale ? uiScale() : 1.f; }

int SdkHost::CurLevel() const { return curLevel ? curLevel() : 0; }

const engine::Camera* SdkHost::MainCamera() const { return mainCamera ? mainCamera() : nullptr; }

std::string SdkHost::Text(const std::string& key, const std::string& fallback) const {
  if (!localizedText) return fallback;
  std::optional<std::string> t = localizedText(key);
  // Only nullopt selects the fallback; an empty text that was found is returned as it is.
  return t ? *t : fallback;
}

#include "game/data/SaveFailure.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace SaveFailure {
namespace {

// One per run: a new Runtime is a new session, and its player has not been told yet.
struct State {
  Teller teller;
  bool logged = false;
  bool told = false;
};
State& Current() { return engine::Runtime::Current().Get<State>(); }

}  // namespace

void SetTeller(Teller teller) { Current().teller = std::move(teller); }

void Report(const std::string& file, bool written) {
  if (written) return;
  State& s = Current();
  if (!s.logged) {
    s.logged = true;
    Debug::LogError("[ERROR] " + file +
                    " could not be saved: the progress of this session may be lost when the game closes");
  }
  if (s.told || !s.teller) return;
  // Set before the call: a save made while the tip opens must not open a second one.
  s.told = true;
  if (!s.teller()) s.told = false;
  else Debug::LogWarning("[WARN] the player was told that saving failed");
}

}  // namespace SaveFailure

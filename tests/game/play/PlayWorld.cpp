/*
 * Registers ProbeLevel, so a scene's JSON can name it.
 */
#include "tests/game/play/PlayWorld.h"

namespace playtest {

void ProbeLevel::Bind(engine::ClassBinder<ProbeLevel>& b) { b.base<LevelFrame>(); }
RR_REGISTER(ProbeLevel)

}  // namespace playtest

#pragma once
// The tap effect lives with the animation components; this name is kept for code that looked for
// it among the UI helpers.
#include "game/anim/ClickEffects.h"

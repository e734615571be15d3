#pragma once
// What a level script stands on: the level base with its kit and the short names of the
// references level fields hold (game/play/LevelFrame.h), and the components levels bind, so that
// a field list reads
//
//   RR_FIELDS(LV_2, (Obj, cxb_dj), (Obj, ykq_dj), (Anim, sw_pm), (Clip, sw_dsAnim))
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/anim/CommonAnimation.h"
#include "game/anim/MyAnimEvent.h"
#include "game/play/LevelFrame.h"
#include "game/ui/RadioButton.h"

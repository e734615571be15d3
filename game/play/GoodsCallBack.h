#pragma once
// The goods use callback: (goods name, the zone it was dropped on). The goods bar calls it on a
// successful drop; every level passes its own UseGoods (LevelFrame::UseGoodsCall()).
#include <string>

#include "game/framework/CallBack.h"

namespace engine {
class SceneObject;
}

using GoodsCallBack = CallBack<const std::string&, engine::SceneObject*>;

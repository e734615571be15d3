#pragma once
// Pictures with words are asked for with the game language as prefix ("Langs/ch_hint");
// GameTool::SetImageSprite shows the one picture all languages share (UtilPath::LangPicture).
#include <string>

#include "game/data/UtilPath.h"
#include "game/base/GameController.h"

inline std::string LangSprite(const std::string& suffix) {
  const GameController* gc = GameController::Instance();
  const std::string lang = gc && !gc->gameLanguage.empty() ? gc->gameLanguage : std::string("en");
  return UtilPath::lang + lang + suffix;
}

inline int CurrentLevel() {
  const GameController* gc = GameController::Instance();
  return gc ? gc->CurLevel() : 0;
}

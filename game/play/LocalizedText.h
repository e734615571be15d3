#pragma once
// Words of a scene in the player's language: sits beside a Text and, when it starts, replaces the
// Text's string by the localisation table's entry `key` (assets/tables/Localizedtest/*.csv). The
// template's own string stays as it is when the key is empty or has no entry, so a scene never
// shows "[NoDefine]" to a player.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class LocalizedText : public engine::Component {
  RR_COMPONENT(LocalizedText)

public:
  RR_FIELDS(LocalizedText, (std::string, key))

  void Awake() override;
  // Shows the entry `newKey` from now on.
  void SetKey(const std::string& newKey);

private:
  void Apply();
};

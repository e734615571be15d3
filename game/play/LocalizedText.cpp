/*
 * Fills the Text on the same object with the table's entry for key, on Awake and again after each
 * SetKey.
 */
#include "game/play/LocalizedText.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/play/LTLocalization.h"

RR_REGISTER(LocalizedText)

void LocalizedText::Bind(engine::ClassBinder<LocalizedText>& b) { BindFields(b); }

void LocalizedText::Awake() { Apply(); }

void LocalizedText::SetKey(const std::string& newKey) {
  key = newKey;
  Apply();
}

void LocalizedText::Apply() {
  if (key.empty()) return;
  engine::Text* text = gameObject()->GetComponent<engine::Text>();
  if (!text) return;
  std::string value = LTLocalization::GetText(key);
  // A missing entry comes back as a marked string, not an empty one; returning here keeps the
  // words already shown.
  if (value.rfind("[NoDefine]", 0) == 0) {
    engine::Log::Warning("LocalizedText: no text \"" + key + "\" in " + LTLocalization::Language());
    return;
  }
  text->text = std::move(value);
}

#include "game/anim/TextUnderLine.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/anim/EventTrigger.h"

void TextUnderLine::Bind(engine::ClassBinder<TextUnderLine>&) {}
RR_REGISTER(TextUnderLine)

int TextUnderLine::UnderscoreCount(float textWidth, float underscoreWidth) {
  if (!(underscoreWidth > 0) || !(textWidth > 0)) return 1;
  const double ratio = static_cast<double>(textWidth) / underscoreWidth;
  if (!(ratio < 1e6)) return 1;  // a broken measurement must not build a megabyte of underscores
  // nearbyint rounds halves to even in the default rounding mode.
  const int n = static_cast<int>(std::nearbyint(ratio));
  return n > 1 ? n : 1;
}

void TextUnderLine::TriggerCallBack(engine::PointerEventData&) {}

void TextUnderLine::OnDestroy() {
  // The trigger holds this component's address; it may outlive it (the component removed alone).
  if (EventTrigger* t = mEventTrigger.get())
    for (auto& e : t->triggers) e.callback.RemoveListener(this, &TextUnderLine::TriggerCallBack);
}

void TextUnderLine::Start() {
  txt = GetComponent<engine::Text>();
  mEventTrigger = GetComponent<EventTrigger>();
  if (!txt) {
    Debug::LogError("[ERROR] TextUnderLine needs a Text on " + gameObject()->Path());
    return;
  }
  // The trigger is required next to the text; an object authored without one gets it.
  if (!mEventTrigger) mEventTrigger = AddComponent<EventTrigger>();

  // The copy is made outside the scene and stripped of this component before it goes in, so it
  // never starts an underline of its own.
  std::unique_ptr<engine::SceneObject> copy = engine::CloneDetached(gameObject());
  std::vector<TextUnderLine*> own;
  copy->GetComponents(own);
  for (TextUnderLine* u : own) copy->DetachComponent(u);
  auto* lineText = copy->GetComponent<engine::Text>();
  lineText->text = "_";
  lineText->raycastTarget = false;
  engine::SceneObject* line = gameObject()->AddChild(std::move(copy));
  line->transform()->setLocalPosition({0, 0, 0});
  m_line = line;

  const int n = UnderscoreCount(txt->preferredWidth(), lineText->preferredWidth());
  if (n > 1) lineText->text = std::string(static_cast<size_t>(n), '_');

  mEventTrigger->EntryFor(EventTrigger::EventTriggerType::PointerClick)
      .callback.AddListener(this, &TextUnderLine::TriggerCallBack);
}

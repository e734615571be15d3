/*
 * Switches pages by keeping the selected tab and its page in the shared TabPageGroup. Start
 * records a tab that begins switched on, and a later tap on another tab uses that record to know
 * what to hide.
 */
#include "game/ui/Tab.h"

#include "game/ui/TabPageGroup.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(Tab)

void Tab::Bind(engine::ClassBinder<Tab>& b) {
  b.base<engine::Selectable>()
      .field("isOn", &Tab::isOn)
      .field("targetPage", &Tab::targetPage)
      .field("tabPageGroup", &Tab::tabPageGroup)
      .field("selectBackground", &Tab::selectBackground);
}

namespace {
void Show(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void Tab::Start() {
  Show(targetPage.get(), isOn);
  Show(selectBackground.get(), isOn);
  if (isOn)
    if (TabPageGroup* group = tabPageGroup.get()) {
      group->currentSelectTab = this;
      group->currentDisplayPage = targetPage;
    }
  UIEventListener::Get(gameObject())->onClick += MakeCallBack<&Tab::OnTap>(this);
}

void Tab::OnTap() {
  TabPageGroup* group = tabPageGroup.get();
  // Without this return, a second tap on the selected tab would go on to hide the group's current
  // page, which is its own.
  if (group && group->currentSelectTab.get() == this) return;
  isOn = true;
  Show(targetPage.get(), true);
  Show(selectBackground.get(), true);
  if (!group) return;  // a tab outside any group just shows its page
  if (Tab* previous = group->currentSelectTab.get()) {
    previous->isOn = false;
    Show(previous->selectBackground.get(), false);
  }
  Show(group->currentDisplayPage.get(), false);
  group->currentSelectTab = this;
  group->currentDisplayPage = targetPage;
}

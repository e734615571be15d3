#include "game/ui/TabPageGroup.h"

#include "game/ui/Tab.h"

RR_REGISTER(TabPageGroup)

void TabPageGroup::Bind(engine::ClassBinder<TabPageGroup>& b) {
  b.field("currentDisplayPage", &TabPageGroup::currentDisplayPage)
      .field("currentSelectTab", &TabPageGroup::currentSelectTab);
}

/*
 * Builds two tabs that share one TabPageGroup and checks that selecting one deselects the other.
 * Each tab switches its own page and background, while the group remembers the current tab and
 * page.
 */
#include "game/ui/Tab.h"

#include <gtest/gtest.h>

#include "game/ui/TabPageGroup.h"
#include "tests/game/ui/GameUiFixture.h"

namespace {

class TabTest : public rrtest::GameUiFixture {
protected:
  struct Parts {
    Tab* tab;
    engine::SceneObject *page, *background;
  };
  Parts Make(const std::string& name, float x, bool isOn) {
    engine::SceneObject* go = MakeImage(canvas, name, {x, 200}, {120, 60})->gameObject();
    // Braced initializers run from left to right, so the Tab is added before its page and
    // background exist; its fields are filled in below, before the first frame.
    Parts p{go->AddComponent<Tab>(), canvas->CreateChild(name + "_page"), go->CreateChild("select")};
    p.tab->isOn = isOn;
    p.tab->tabPageGroup = group;
    p.tab->targetPage = p.page;
    p.tab->selectBackground = p.background;
    return p;
  }
  // The base fixture is constructed before this member, so canvas already exists when the group is
  // added to it.
  TabPageGroup* group = canvas->AddComponent<TabPageGroup>();
};

TEST_F(TabTest, OneTabOfTheGroupIsSelectedWithItsPage) {
  Parts a = Make("a", -100, true), b = Make("b", 100, false);
  Frame();
  EXPECT_TRUE(a.page->activeSelf());
  EXPECT_TRUE(a.background->activeSelf());
  EXPECT_FALSE(b.page->activeSelf());
  EXPECT_EQ(group->currentSelectTab.get(), a.tab);

  Tap(b.tab->gameObject());
  EXPECT_TRUE(b.page->activeSelf());
  EXPECT_TRUE(b.background->activeSelf());
  EXPECT_FALSE(a.page->activeSelf());
  EXPECT_FALSE(a.background->activeSelf());
  // The old tab's own flag must be cleared too, not just its visible parts.
  EXPECT_FALSE(a.tab->isOn);
  EXPECT_EQ(group->currentSelectTab.get(), b.tab);
  EXPECT_EQ(group->currentDisplayPage.get(), b.page);

  // The current tab tapped again changes nothing.
  Tap(b.tab->gameObject());
  EXPECT_TRUE(b.page->activeSelf());
  EXPECT_EQ(group->currentSelectTab.get(), b.tab);
}

}  // namespace

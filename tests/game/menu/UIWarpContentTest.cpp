/*
 * Tests a scrolling list that keeps objects only for a window of lines at the scroll position,
 * parks those that leave and refills them for entries coming into view. With three items per line
 * and five lines, the window holds up to 15 items, and line n starts at entry 3n. The fixture logs
 * every fill in fills and the latest object per index in shown, which lets a test tell a reused
 * object from a new one. A changed position reaches the list when the scroll view reports it
 * during a frame, so tests that move the content by hand run a frame before checking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/UIWarpContent.h"

using namespace engine;

namespace {

// A 600 × 600 scroll view whose content hangs from its top-left corner, and a dormant item
// template outside the scene.
class UIWarpContentTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The echo switch is static, so TearDown turns it back on for the tests that follow.
    Log::SetEcho(false);
    SceneObject* canvas = rt.CreateRoot("Canvas");
    canvas->rectTransform()->sizeDelta = {1136, 640};
    view = canvas->CreateChild("Scroll");
    view->rectTransform()->sizeDelta = {600, 600};
    scroll = view->AddComponent<ScrollRect>();
    contentObj = view->CreateChild("Content");
    auto* c = contentObj->rectTransform();
    // Anchored to the top edge with a top-left pivot, the content moves up as anchoredPosition.y
    // grows, so a positive y means scrolled down.
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0, 1};
    c->sizeDelta = {0, 0};
    scroll->content = contentObj;
    scroll->horizontal = false;
    tpl = std::make_unique<SceneObject>("item");
    tpl->rectTransform()->sizeDelta = {200, 200};
    // An inactive template shows whether the list switches its clones on by itself.
    tpl->SetActive(false);

    list = view->AddComponent<UIWarpContent>();
    list->scrollRect = scroll;
    list->content = contentObj;
    list->itemTemplate = tpl.get();
    list->arrangement = UIWarpContent::Arrangement::Vertical;
    list->maxPerLine = 3;
    list->viewCount = 5;
    // Entries of shown are never removed, so an index that has left the window still maps to the
    // object that last displayed it.
    list->onInitializeItem = [this](SceneObject* o, int i) {
      fills.push_back(i);
      shown[i] = o;
    };
  }
  void TearDown() override { Log::SetEcho(true); }

  RectTransform* content() { return contentObj->rectTransform(); }
  // Live data indexes, sorted.
  std::vector<int> Live() {
    std::vector<int> out;
    for (auto& r : list->listItem)
      if (r) out.push_back(r->Index());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<int> Range(int from, int to) {  // [from, to)
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
  }
  size_t ActiveChildren() {
    size_t n = 0;
    for (auto& ch : contentObj->children()) n += ch->activeSelf();
    return n;
  }
  // Moves the content as a drag or the wheel would and lets the scroll view report it.
  void ScrollTo(float y) {
    // Setting the position alone leaves the list as it was; the frame after it makes the scroll
    // view notice.
    content()->anchoredPosition.y = y;
    rt.RunFrame(1.0 / 60);
  }

  Runtime rt;
  SceneObject* view = nullptr;
  SceneObject* contentObj = nullptr;
  ScrollRect* scroll = nullptr;
  // Owned by the fixture and not by the scene. Being declared after rt, it is destroyed before it.
  std::unique_ptr<SceneObject> tpl;
  UIWarpContent* list = nullptr;
  std::vector<int> fills;
  std::map<int, SceneObject*> shown;  // last object filled for each index
};

TEST_F(UIWarpContentTest, InitBuildsTheFirstWindowAndSizesTheContent) {
  int inits = 0;
  list->Init(23, [&inits] { ++inits; });
  // 23 entries in threes make seven full lines and one of two, so 8 × 200 = 1600.
  EXPECT_FLOAT_EQ(content()->rect().height, 1600);  // 8 lines
  EXPECT_EQ(Live(), Range(0, 15));
  EXPECT_EQ(contentObj->childCount(), 15u);
  std::vector<int> sorted = fills;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Range(0, 15));  // one fill each
  EXPECT_EQ(inits, 1);
  SceneObject* four = shown[4];
  EXPECT_EQ(four->name(), "4");
  EXPECT_TRUE(four->activeSelf());  // the template was inactive; clones are switched on
  EXPECT_EQ(four->transform()->localPosition(), (Vector3{300, -300, 0}));
  EXPECT_EQ(list->curLineIndex(), 0);
}

TEST_F(UIWarpContentTest, ScrollingParksLeavingItemsAndReusesThemForEnteringOnes) {
  list->Init(23);
  std::map<int, SceneObject*> before = shown;
  fills.clear();
  ScrollTo(450);
  EXPECT_EQ(list->curLineIndex(), 2);
  EXPECT_EQ(Live(), Range(6, 21));
  EXPECT_EQ(contentObj->childCount(), 15u);  // nothing new was made
  std::vector<int> sorted = fills;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Range(15, 21));
  std::set<SceneObject*> reused, parked;
  for (int i = 15; i < 21; ++i) reused.insert(shown[i]);
  for (int i = 0; i < 6; ++i) parked.insert(before[i]);
  EXPECT_EQ(reused, parked);
  EXPECT_EQ(shown[20]->transform()->localPosition(), (Vector3{500, -1300, 0}));

  fills.clear();
  // The window would run from 9 to 23 but the data ends at 22. Items 6, 7 and 8 leave, two of them
  // are refilled for 21 and 22, and one stays parked.
  ScrollTo(650);  // line 3: the last two entries appear
  EXPECT_EQ(Live(), Range(9, 23));
  EXPECT_EQ(fills.size(), 2u);
  EXPECT_EQ(list->parkedCount(), 1u);
  EXPECT_EQ(contentObj->childCount(), 15u);
}

TEST_F(UIWarpContentTest, ParkedItemsMoveOutOfTheListAndStayActive) {
  list->Init(23);
  SceneObject* zero = shown[0];
  ScrollTo(650);  // 0..8 parked, six of them reused
  std::vector<SceneObject*> idle;
  for (auto& ch : contentObj->children())
    if (ch->name() == "-1") idle.push_back(ch.get());
  ASSERT_EQ(idle.size(), 1u);
  // A parked item is not switched off; it takes the name "-1" and waits in the cell for index -1,
  // outside the visible columns.
  EXPECT_TRUE(idle[0]->activeSelf());
  EXPECT_EQ(idle[0]->transform()->localPosition(), list->getLocalPositionByIndex(-1));
  EXPECT_LT(idle[0]->transform()->localPosition().x, 0);  // left of the first column
  // The object that showed entry 0 has been parked or refilled, and either way it has lost its old
  // name.
  EXPECT_NE(zero->name(), "0");
}

TEST_F(UIWarpContentTest, JumpingStraightToEitherEndRefillsTheWindow) {
  list->Init(23);
  ScrollTo(450);
  ScrollTo(0);  // back at the very top in one move
  EXPECT_EQ(Live(), Range(0, 15));
  // A negative position would work out to a negative line, so the line is held at 0.
  ScrollTo(-120);  // pulled past the top: still the first lines
  EXPECT_EQ(list->curLineIndex(), 0);
  EXPECT_EQ(Live(), Range(0, 15));
  ScrollTo(1000);  // the very bottom
  EXPECT_EQ(list->curLineIndex(), 5);
  EXPECT_EQ(Live(), Range(15, 23));
}

TEST_F(UIWarpContentTest, InitWithoutEntriesOrReferencesChangesNothing) {
  list->Init(23);
  const size_t children = contentObj->childCount();
  fills.clear();
  // A count of zero or less does not empty the list: the 23 entries and their items stay as they
  // were.
  list->Init(0);
  list->Init(-3);
  EXPECT_EQ(Live(), Range(0, 15));
  EXPECT_EQ(list->dataCount(), 23);
  EXPECT_EQ(contentObj->childCount(), children);
  EXPECT_TRUE(fills.empty());

  // The template is checked before anything is torn down, so a failed Init also keeps the old
  // items and count.
  list->itemTemplate.reset();
  list->Init(5);
  EXPECT_TRUE(Log::Contains("itemTemplate missing"));
  EXPECT_EQ(list->dataCount(), 23);
  EXPECT_EQ(Live(), Range(0, 15));
}

TEST_F(UIWarpContentTest, ReInitReplacesEveryItem) {
  list->Init(23);
  ScrollTo(450);
  SceneObject* old = shown[10];
  list->Init(4);
  EXPECT_FALSE(old->activeSelf());  // hidden at once, destroyed at the end of the frame
  EXPECT_EQ(Live(), Range(0, 4));
  EXPECT_FLOAT_EQ(content()->rect().height, 400);
  // The shorter content springs back to the top; the window follows it there.
  for (int i = 0; i < 60; ++i) rt.RunFrame(1.0 / 60);
  EXPECT_NEAR(content()->anchoredPosition.y, 0, 1);
  EXPECT_EQ(contentObj->childCount(), 4u);
  EXPECT_EQ(Live(), Range(0, 4));
}

TEST_F(UIWarpContentTest, ShowIndexScrollsToTheLineAndStartsEarlierForTheLastLine) {
  struct Case {
    int showLine, index;
    float y;  // content position afterwards
    int window;
  };
  const Case cases[] = {
      {1, 12, 800, 4},  {2, 12, 600, 3}, {1, 1, 0, 0},  // already on the first line: the position stays
      {1, 22, 1400, 6},  // last line: the window starts one line above the position's line
      {1, 20, 1200, 5},  // 23 - 1 - 20 < 3 counts as the last line too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "showLine " << c.showLine << " index " << c.index);
    // Back to the top before each case, since the first-line case expects the position it started
    // from.
    content()->anchoredPosition = {0, 0};
    list->showLine = c.showLine;
    list->Init(23);
    list->ShowIndex(c.index);
    // No frame has run since ShowIndex, so this is the position exactly as it was set, even when
    // it lies past the bottom at 1000.
    EXPECT_FLOAT_EQ(content()->anchoredPosition.y, c.y);
    EXPECT_EQ(list->curLineIndex(), c.window);
    EXPECT_EQ(Live(), Range(c.window * 3, std::min(23, (c.window + 5) * 3)));
  }
}

TEST_F(UIWarpContentTest, AddItemWithTheEndInViewShowsTheNewEntry) {
  list->Init(4);
  fills.clear();
  list->AddItem(4);  // append
  EXPECT_EQ(list->dataCount(), 5);
  EXPECT_EQ(Live(), Range(0, 5));
  EXPECT_EQ(fills, std::vector<int>{4});
  // Five entries still fit in two lines, so the height does not change.
  EXPECT_FLOAT_EQ(content()->rect().height, 400);

  SceneObject* wasOne = shown[1];
  fills.clear();
  // The moved items are filled again because their index changed, and entry 1 gets an object of
  // its own: five fills in all.
  list->AddItem(1);  // insert: 1..4 move down one cell, a new item shows 1
  EXPECT_EQ(Live(), Range(0, 6));
  EXPECT_EQ(shown[2], wasOne);
  EXPECT_EQ(wasOne->transform()->localPosition(), list->getLocalPositionByIndex(2));
  std::sort(fills.begin(), fills.end());
  EXPECT_EQ(fills, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(UIWarpContentTest, AddItemWithTheEndOutOfViewOnlyGrowsAndRefills) {
  list->Init(24);
  const size_t children = contentObj->childCount();
  fills.clear();
  // 24 entries fill eight lines exactly, so one more opens a ninth: 9 × 200 = 1800. It lies below
  // the window, hence no fill.
  list->AddItem(24);
  EXPECT_FLOAT_EQ(content()->rect().height, 1800);
  EXPECT_TRUE(fills.empty());
  list->AddItem(10);  // the entries under 10..14 shifted: refilled in place
  std::sort(fills.begin(), fills.end());
  EXPECT_EQ(fills, Range(10, 15));
  EXPECT_EQ(Live(), Range(0, 15));
  EXPECT_EQ(contentObj->childCount(), children);
  EXPECT_EQ(list->dataCount(), 26);

  fills.clear();
  // Valid places run from 0 to the count, where the count itself appends. With 26 entries, -1 and
  // 27 are both outside and are ignored.
  list->AddItem(-1);
  list->AddItem(27);
  EXPECT_EQ(list->dataCount(), 26);
  EXPECT_TRUE(fills.empty());
}

TEST_F(UIWarpContentTest, AddItemToAListThatNeverHadEntriesShowsIt) {
  // No Init has run, so AddItem itself has to cope with an empty list.
  list->AddItem(0);
  EXPECT_EQ(Live(), std::vector<int>{0});
  EXPECT_EQ(fills, std::vector<int>{0});
}

TEST_F(UIWarpContentTest, DelItemPullsTheFollowingItemsUp) {
  list->Init(23);
  SceneObject* four = shown[4];
  SceneObject* five = shown[5];
  fills.clear();
  // Items 5 to 14 move up to 4 to 13 and are filled again; the freed object takes entry 14. That
  // makes 11 fills and no new object.
  list->DelItem(4);
  EXPECT_EQ(list->dataCount(), 22);
  EXPECT_EQ(Live(), Range(0, 15));
  EXPECT_EQ(shown[4], five);
  EXPECT_EQ(five->transform()->localPosition(), list->getLocalPositionByIndex(4));
  EXPECT_EQ(shown[14], four);  // parked, then reused for the entry that entered the window
  std::vector<int> sorted = fills;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Range(4, 15));
  EXPECT_EQ(contentObj->childCount(), 15u);
}

TEST_F(UIWarpContentTest, DelItemWhenEveryEntryHasAnItemDestroysOne) {
  list->Init(4);
  SceneObject* one = shown[1];
  SceneObject* three = shown[3];
  // All four entries are in view, so none can move in to use the freed object. It is hidden at
  // once and leaves the content by the end of the next frame.
  list->DelItem(1);
  EXPECT_EQ(Live(), Range(0, 3));
  EXPECT_FALSE(one->activeSelf());
  EXPECT_EQ(shown[2], three);
  rt.RunFrame(1.0 / 60);
  EXPECT_EQ(contentObj->childCount(), 3u);
  EXPECT_EQ(ActiveChildren(), 3u);

  // Three entries are left, with indexes 0 to 2, so both calls are ignored.
  list->DelItem(3);
  list->DelItem(-1);
  EXPECT_EQ(list->dataCount(), 3);
}

TEST_F(UIWarpContentTest, CellsFollowTheArrangement) {
  list->maxPerLine = 2;
  list->cellWidth = 100;
  list->cellHeight = 50;
  list->cellWidthSpace = 10;
  list->cellHeightSpace = 5;
  struct Case {
    UIWarpContent::Arrangement arrangement;
    int index;
    Vector3 at;
  };
  using A = UIWarpContent::Arrangement;
  const Case cases[] = {
      {A::Horizontal, 0, {50, -25, 0}}, {A::Horizontal, 5, {270, -80, 0}}, {A::Horizontal, -1, {50, 30, 0}},
      {A::Vertical, 0, {50, -25, 0}},   {A::Vertical, 5, {160, -135, 0}},  {A::Vertical, -1, {-60, -25, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.arrangement) << " " << c.index);
    list->arrangement = c.arrangement;
    EXPECT_EQ(list->getLocalPositionByIndex(c.index), c.at);
  }
}

TEST_F(UIWarpContentTest, HorizontalListGrowsSidewaysAndScrollsByColumns) {
  list->arrangement = UIWarpContent::Arrangement::Horizontal;
  auto* c = content();
  // Anchored to the left edge and stretched in height, so the content grows to the right, and
  // scrolling forward makes x negative.
  c->anchorMin = {0, 0};
  c->anchorMax = {0, 1};
  c->sizeDelta = {0, 0};
  scroll->horizontal = true;
  scroll->vertical = false;
  list->Init(23);
  EXPECT_FLOAT_EQ(c->rect().width, 1600);
  EXPECT_EQ(shown[4]->transform()->localPosition(), (Vector3{300, -300, 0}));
  c->anchoredPosition.x = -450;
  rt.RunFrame(1.0 / 60);
  EXPECT_EQ(list->curLineIndex(), 2);
  EXPECT_EQ(Live(), Range(6, 21));
}

TEST_F(UIWarpContentTest, TheListOwnsTheScrollViewsPositionEvent) {
  int foreign = 0;
  // Added after the list came alive, so it is Init that must drop it to leave the list as sole
  // listener.
  scroll->onValueChanged.AddListener([&foreign](Vector2) { ++foreign; });
  list->Init(23);
  EXPECT_EQ(scroll->onValueChanged.GetListenerCount(), 1);
  // The list takes its listener with it, so the scroll below calls nothing that is gone.
  DestroyImmediate(list);
  EXPECT_EQ(scroll->onValueChanged.GetListenerCount(), 0);
  ScrollTo(450);
  EXPECT_EQ(foreign, 0);
}

TEST_F(UIWarpContentTest, ATemplateKeptInTheContentSurvivesInit) {
  SceneObject* inner = contentObj->CreateChild("itemTemplate");
  inner->SetActive(false);
  list->itemTemplate = inner;
  list->Init(2);
  // Init clears the items of the previous one out of the content but must spare the template lying
  // among them. Destruction waits for the end of a frame, so one is run before the template is
  // checked.
  list->Init(3);
  rt.RunFrame(1.0 / 60);
  ASSERT_TRUE(list->itemTemplate);
  list->AddItem(3);
  EXPECT_EQ(Live(), Range(0, 4));
  EXPECT_FALSE(inner->activeSelf());
}

TEST_F(UIWarpContentTest, AListMadeFromATemplateTakesOverTheScrollEventAtOnce) {
  // Authored the way an asset is: the references are set before the list comes alive.
  auto proto = std::make_unique<SceneObject>("proto");
  proto->rectTransform()->sizeDelta = {600, 600};
  auto* sr = proto->AddComponent<ScrollRect>();
  sr->horizontal = false;
  SceneObject* cont = proto->CreateChild("Content");
  cont->rectTransform()->anchorMin = {0, 1};
  cont->rectTransform()->anchorMax = {1, 1};
  cont->rectTransform()->pivot = {0, 1};
  sr->content = cont;
  sr->onValueChanged.AddListener([](Vector2) {});
  auto* pl = proto->AddComponent<UIWarpContent>();
  pl->scrollRect = sr;
  pl->content = cont;
  pl->itemTemplate = tpl.get();
  pl->arrangement = UIWarpContent::Arrangement::Vertical;

  SceneObject* live = Instantiate(proto.get(), view->parent());
  auto* liveScroll = live->GetComponent<ScrollRect>();
  // Checked before Init: the list claims the event as soon as the clone comes alive.
  EXPECT_EQ(liveScroll->onValueChanged.GetListenerCount(), 1);
  auto* liveList = live->GetComponent<UIWarpContent>();
  EXPECT_EQ(liveList->scrollRect.get(), liveScroll);  // remapped to the clone's own view
  liveList->Init(20);
  live->Find("Content")->rectTransform()->anchoredPosition.y = 450;
  rt.RunFrame(1.0 / 60);
  EXPECT_EQ(liveList->curLineIndex(), 2);
}

TEST_F(UIWarpContentTest, InitsCallsTheInitCallbackAfterAShortRealTimeWait) {
  int calls = 0;
  list->Init(3, [&calls] { ++calls; });
  list->StartCoroutine(list->Inits());
  rt.RunFrame(0.02);
  // This one call was made by Init itself. Inits is still waiting after the first 0.02 s frame and
  // calls back in the second.
  EXPECT_EQ(calls, 1);
  rt.RunFrame(0.02);
  EXPECT_EQ(calls, 2);
}

}  // namespace

/*
 * Checks how popups are opened, stacked, closed and found again, mostly over a level frame in a
 * headless game. Opening a popup parents it to the frame on show and records its name as current;
 * a popup it closes on the way is remembered by name in the new one's lastNodeList, which
 * Close(true) later reads to go back. Because the record is a name and not a pointer, it can
 * outlast the popup or frame it came from, and several tests pin down what happens then. The last
 * tests build their own worlds for the intro, the guide and a goods picture.
 */
#include "game/shell/NodeManager.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/play/LevelFrame.h"
#include "game/shell/BeginNode.h"
#include "game/shell/FrameManager.h"
#include "game/shell/GuideNode.h"
#include "game/shell/ShowNode.h"
#include "tests/game/shell/GameWorld.h"

namespace shelltest {
namespace {

// Popups of the level screens, as plain nodes with a close button, in an asset root of the test's
// own that is searched before the game's.
void WriteNode(const fs::path& root, const std::string& name, int closeMode) {
  fs::create_directories(root / "Templates/nodes");
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // the boot can read it. closeMode goes in as windowCloseMode: with 0 the tests see a closed
  // popup hidden and kept, with 1 destroyed at the end of the frame.
  std::ofstream(root / "Templates/nodes" / (name + ".json"))
      << R"({"name": ")" << name << R"(", "rect": {"stretch": true},
  "components": [{"type": "Node", "btnClose": "close", "windowCloseMode": )"
      << closeMode << R"(}],
  "children": [{"name": "close", "rect": {"sizeDelta": [80, 80]}, "components": [{"type": "Image"}]}]})";
}

class NodeManagerTest : public ::testing::Test {
protected:
  // Left unbooted so that SetUp can write the templates and set the asset roots first.
  World w{false};
  fs::path assets = FreshDir("assets");

  void SetUp() override {
    WriteNode(assets, "MenuNode", 0);
    WriteNode(assets, "GetHintNode", 0);
    WriteNode(assets, "HintNode", 0);
    WriteNode(assets, "OverNode", 1);
    std::vector<fs::path> roots{assets};
    for (const auto& r : engine::AssetDatabase::DefaultRoots()) roots.push_back(r);
    engine::AssetDatabase::Current().SetRoots(roots);
    w.Boot();
    // The main frame opens on the first frame after the boot, so it is there before the level
    // replaces it. The single frame run after OpenFrame lets the old main frame be destroyed.
    w.Frames(2);
    ASSERT_NE(FrameManager::Instance()->OpenFrame("Lv_4", true), nullptr);
    w.Frames(1);
  }
  // World removes only its own data folder, so the template folder is removed here.
  void TearDown() override { fs::remove_all(assets); }

  static std::string Current() { return NodeManager::currentNodeName(); }
};

TEST_F(NodeManagerTest, OpeningWithCloseLastHidesAndRemembersTheCurrentPopup) {
  Node* hint = NodeManager::OpenNode("GetHintNode", true, true);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->nodeName, "GetHintNode");
  EXPECT_EQ(hint->gameObject()->parent(), FrameManager::Instance()->CurrentFrame()->gameObject());
  EXPECT_EQ(Current(), "GetHintNode");

  Node* menu = NodeManager::OpenNode("MenuNode", true, true);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  // The hidden popup is remembered by the one that took its place, not by itself.
  EXPECT_EQ(menu->lastNodeList, std::vector<std::string>{"GetHintNode"});
  EXPECT_EQ(Current(), "MenuNode");
  EXPECT_EQ(NodeManager::GetNode("GetHintNode"), hint) << "hidden popups are still found";
}

TEST_F(NodeManagerTest, OpeningWithoutCloseLastLeavesTheCurrentPopupBeneath) {
  Node* menu = NodeManager::OpenNode("MenuNode", true, true);
  GuideNode* guide = NodeManager::OpenNode<GuideNode>(false, true);
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(menu->gameObject()->activeSelf());
  // With the first argument false nothing is closed, so there is nothing to go back to, although
  // the record still moves on to the guide.
  EXPECT_TRUE(guide->lastNodeList.empty());
  EXPECT_EQ(Current(), "GuideNode");
  EXPECT_GT(guide->gameObject()->GetSiblingIndex(), menu->gameObject()->GetSiblingIndex());
}

TEST_F(NodeManagerTest, OpeningAnOpenPopupBringsItToTheFrontWithoutASecondInstance) {
  Node* menu = NodeManager::OpenNode("MenuNode", true, true);
  NodeManager::OpenNode<GuideNode>(false, true);
  Node* again = NodeManager::OpenNode("MenuNode", true, true);
  EXPECT_EQ(again, menu);
  // Last among its siblings means drawn on top: with n children the front one has index n - 1.
  EXPECT_EQ(menu->gameObject()->GetSiblingIndex() + 1, static_cast<int>(menu->gameObject()->parent()->childCount()));
  std::vector<Node*> all;
  FrameManager::Instance()->CurrentFrame()->gameObject()->GetComponentsInChildren<Node>(all, true);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](Node* n) { return n->gameObject()->name() == "MenuNode"; }), 1);
  // The guide was current and is a different popup: it was closed and remembered.
  EXPECT_EQ(menu->lastNodeList, std::vector<std::string>{"GuideNode"});
}

TEST_F(NodeManagerTest, ClosingWithOpenLastReopensOnlyTheLastRememberedPopup) {
  Node* hint = NodeManager::OpenNode("HintNode", true, true);
  Node* getHint = NodeManager::OpenNode("GetHintNode", true, true);
  Node* menu = NodeManager::OpenNode("MenuNode", true, true);
  // Opening in turn leaves just GetHintNode in this list. Two names are set by hand to show that
  // Close(true) takes one from the back: GetHintNode is reopened and HintNode stays in the list,
  // still hidden.
  menu->lastNodeList = {"HintNode", "GetHintNode"};
  EXPECT_FALSE(getHint->gameObject()->activeSelf());

  menu->Close(true);
  EXPECT_TRUE(getHint->gameObject()->activeSelf());
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  EXPECT_EQ(menu->lastNodeList, std::vector<std::string>{"HintNode"});
  EXPECT_EQ(Current(), "GetHintNode");

  // GetHintNode remembered HintNode when it was opened. With the list emptied, Close(true) has
  // nothing to reopen and the record becomes empty.
  getHint->lastNodeList.clear();
  getHint->Close(true);
  EXPECT_EQ(Current(), "");
}

TEST_F(NodeManagerTest, TheCloseButtonClosesWithoutReopening) {
  NodeManager::OpenNode("GetHintNode", true, true);
  Node* menu = NodeManager::OpenNode("MenuNode", true, true);
  ASSERT_EQ(w.Run("tap Canvas/Lv_4/MenuNode/close\nframes 1"), "");
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  EXPECT_FALSE(NodeManager::GetNode("GetHintNode")->gameObject()->activeSelf());
  EXPECT_EQ(Current(), "MenuNode") << "closing without reopening keeps the record";

  // The recorded popup is only hidden: the next popup that closes the current one takes it again.
  Node* hint = NodeManager::OpenNode("HintNode", true, true);
  EXPECT_EQ(hint->lastNodeList, std::vector<std::string>{"MenuNode"});
}

TEST_F(NodeManagerTest, ADestroyedPopupIsFoundUntilTheEndOfTheFrameOnly) {
  Node* over = NodeManager::OpenNode("OverNode", true, true);
  engine::Ref<Node> ref = over;
  over->Close(false);
  // Destruction waits for the end of the engine frame, so a lookup in the same frame still returns
  // the closed popup.
  EXPECT_EQ(NodeManager::GetNode("OverNode"), over);
  w.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(NodeManager::GetNode("OverNode"), nullptr);
  Node* menu = NodeManager::OpenNode("MenuNode", true, true);
  // The record still named OverNode, but that popup no longer exists, so there is nothing to close
  // or remember.
  EXPECT_TRUE(menu->lastNodeList.empty());
  Node* fresh = NodeManager::OpenNode("OverNode", true, true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->gameObject()->activeSelf());
}

TEST_F(NodeManagerTest, AMissingPopupIsLoggedAndChangesNothing) {
  NodeManager::OpenNode("MenuNode", true, true);
  // Emptied so that the messages found below can't come from the boot or the earlier opening.
  engine::Log::Clear();
  EXPECT_EQ(NodeManager::OpenNode("NoSuchNode", true, true), nullptr);
  // The messages say "Error! Path not found", with the name prefixed by nodes/, and "Open
  // failed!"; the one checked further down says that the given node does not exist.
  EXPECT_TRUE(engine::Log::Contains("错误! 找不到路径: nodes/NoSuchNode"));
  EXPECT_TRUE(engine::Log::Contains("打开失败!"));
  EXPECT_EQ(Current(), "MenuNode");
  EXPECT_TRUE(NodeManager::GetNode("MenuNode")->gameObject()->activeSelf());

  NodeManager::CloseTargetNode("NoSuchNode");
  EXPECT_TRUE(engine::Log::Contains("指定Node:NoSuchNode不存在"));
  NodeManager::CloseTargetNode("MenuNode");
  EXPECT_FALSE(NodeManager::GetNode("MenuNode")->gameObject()->activeSelf());
  EXPECT_EQ(NodeManager::OpenNode("", true, true), nullptr);
}

TEST_F(NodeManagerTest, PopupsGoWithTheirFrameAndTheRecordOutlivesIt) {
  engine::Ref<Node> menu = NodeManager::OpenNode("MenuNode", true, true);
  FrameManager::Instance()->OpenFrame("Lv_5", true);
  w.Frames(1);
  // Popups are children of the level's object and are destroyed along with it. The name left in
  // the record then matches nothing in Lv_5, so HintNode opens with an empty list.
  EXPECT_FALSE(menu);
  EXPECT_EQ(Current(), "MenuNode");
  EXPECT_EQ(NodeManager::GetNode("MenuNode"), nullptr);
  Node* hint = NodeManager::OpenNode("HintNode", true, true);
  EXPECT_TRUE(hint->lastNodeList.empty());
}

TEST(NodeManagerNoFrame, APopupOpenedWithNoFrameOnShowStaysOutsideTheCanvas) {
  World w(false);
  w.Boot();  // the main frame opens only on the first frame
  Node* guide = NodeManager::OpenNode("GuideNode", false, true);
  ASSERT_NE(guide, nullptr);
  // With no frame to hold it the popup is still created, but as a root object, and GetNode does
  // not find it.
  EXPECT_EQ(guide->gameObject()->parent(), nullptr);
  EXPECT_EQ(NodeManager::GetNode("GuideNode"), nullptr);
}

TEST(BeginNodeClose, ClosesAtTheEndOfItsClipOrByItsButton) {
  World w(true, 284, 160);  // twenty seconds of frames: a small screen keeps drawing them cheap
  w.Frames(2);
  BeginNode* intro = NodeManager::OpenNode<BeginNode>(true, true);
  ASSERT_NE(intro, nullptr);
  // The two waits bracket the end of the clip: still showing after 9.5 s, gone by 10.1 s.
  ASSERT_EQ(w.Run("wait 9.5"), "");
  EXPECT_TRUE(intro->gameObject()->activeSelf());
  ASSERT_EQ(w.Run("wait 0.6"), "");
  EXPECT_FALSE(intro->gameObject()->activeSelf());

  // Reopened, it plays from the start again; the button closes it at once.
  ASSERT_EQ(NodeManager::OpenNode<BeginNode>(true, true), intro);
  // Still being open 9.5 s after reopening shows that the time from the first showing was not
  // carried over.
  ASSERT_EQ(w.Run("wait 9.5\nexpect node BeginNode\ntap btnClose\nframes 1"), "");
  EXPECT_FALSE(intro->gameObject()->activeSelf());
}

TEST(GuideNodeClose, ItsButtonAndItsParameterlessCloseHideIt) {
  World w;
  w.Frames(2);
  GuideNode* guide = NodeManager::OpenNode<GuideNode>(false, true);
  ASSERT_EQ(w.Run("expect node GuideNode\ntap btnClose\nframes 1"), "");
  EXPECT_FALSE(guide->gameObject()->activeSelf());
  NodeManager::OpenNode<GuideNode>(false, true);
  // The cast picks the base class's Close(), since a Close(bool) declared in a derived class hides
  // it from name lookup. The guide is reopened first so that this call has something to hide.
  static_cast<BehaviorWrapper*>(guide)->Close();
  EXPECT_FALSE(guide->gameObject()->activeSelf());
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

TEST(ShowNodeIcon, ShowsAGoodsPictureAtItsSizeAndKeepsTheOldOneWhenMissing) {
  fs::path assets = FreshDir("goods");
  fs::create_directories(assets / "Sprites/Goods");
  // Width and height differ, 48 by 24, so swapped sides would show up in the sizeDelta check.
  SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 48, 24, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_EQ(IMG_SavePNG(png, (assets / "Sprites/Goods/d_test.png").c_str()), 0);
  SDL_FreeSurface(png);
  World w(false);
  // The test's folder is the sole root here, so d_test can only come from the file just written
  // and d_missing can't be found.
  engine::AssetDatabase::Current().SetRoots({assets});

  engine::SceneObject* go = w.canvas->CreateChild("ShowNode");
  engine::Image* icon = go->CreateChild("icon")->AddComponent<engine::Image>();
  auto* node = go->AddComponent<ShowNode>();
  // No template is loaded for this node, so its icon reference is set by hand before SetIcon uses
  // it.
  node->icon = icon;
  node->SetIcon("d_test");
  ASSERT_TRUE(icon->sprite);
  EXPECT_EQ(icon->sprite->name, "d_test");
  EXPECT_EQ(icon->rectTransform()->sizeDelta, engine::Vector2(48, 24));
  node->SetIcon("d_missing");
  EXPECT_EQ(icon->sprite->name, "d_test");
  fs::remove_all(assets);
}

}  // namespace
}  // namespace shelltest

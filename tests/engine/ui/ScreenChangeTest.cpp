// A new screen size reaches the scene once, at the start of the next frame, before input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/ScreenOutput.h"

using namespace engine;

namespace {

// Probes are built by AddComponent without arguments, so they reach the running test's list
// through this pointer. Null keeps them silent.
std::vector<std::string>* g_heard = nullptr;

class ScreenProbe : public Component {
  RR_COMPONENT(ScreenProbe)
public:
  std::string label = "p";
  // Destroyed at once by this probe's notice: a listener that tears down part of the scene.
  Ref<SceneObject> destroyOnNotice;
  void OnScreenChanged() override {
    if (g_heard)
      g_heard->push_back(label + " " + std::to_string(Application::screenWidth()) + "x" +
                         std::to_string(Application::screenHeight()));
    if (SceneObject* o = destroyOnNotice.get()) DestroyImmediate(o);
  }
  void Update() override {
    // Only a probe labelled "root" records its updates, so one "update" entry stands for one
    // frame.
    if (g_heard && label == "root") g_heard->push_back("update");
  }
};
void ScreenProbe::Bind(ClassBinder<ScreenProbe>&) {}
RR_REGISTER(ScreenProbe)

class ScreenChangeTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_heard = &heard;
    // The first size of a world counts as no change, so it is given here and the sizes set in the
    // tests are real changes.
    ScreenOutput::SetScreenSize(rt, 1136, 640);
  }
  void TearDown() override { g_heard = nullptr; }
  ScreenProbe* Probe(SceneObject* o, const std::string& label) {
    auto* p = o->AddComponent<ScreenProbe>();
    p->label = label;
    return p;
  }
  void Frame() { rt.RunFrame(1.0 / 60); }
  Runtime rt;
  std::vector<std::string> heard;
};

TEST_F(ScreenChangeTest, OneNoticePerFrameAtTheLastSizeBeforeTheUpdates) {
  SceneObject* root = rt.CreateRoot("root");
  Probe(root, "root");
  // The first frame runs before the list is cleared, so only what follows the resize is compared.
  Frame();
  heard.clear();

  // A window dragged by its corner: many sizes between two frames, one notice at the last.
  ScreenOutput::SetScreenSize(rt, 1000, 600);
  ScreenOutput::SetScreenSize(rt, 900, 600);
  ScreenOutput::SetScreenSize(rt, 800, 600);
  EXPECT_TRUE(heard.empty()) << "nothing is laid out between frames";
  EXPECT_EQ(InputState::Get().screenHeight, 600) << "input maps taps at the new size at once";
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"root 800x600", "update"}));

  heard.clear();
  Frame();
  ScreenOutput::SetScreenSize(rt, 800, 600);  // the same size again (a move, a repaint)
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"update", "update"}));
}

TEST_F(ScreenChangeTest, ParentsHearBeforeChildrenAndOnlyRunningComponentsHear) {
  SceneObject* canvas = rt.CreateRoot("canvas");
  SceneObject* frame = canvas->CreateChild("frame");
  SceneObject* popup = frame->CreateChild("popup");
  SceneObject* hidden = frame->CreateChild("hidden");
  SceneObject* later = rt.CreateRoot("later");
  // Probes are added in an order unlike the tree's, so the expected order can only come from the
  // hierarchy: canvas, frame, popup, then the second root.
  Probe(later, "later");
  Probe(popup, "popup");
  Probe(frame, "frame");
  Probe(canvas, "canvas");
  Probe(hidden, "hidden");
  hidden->SetActive(false);
  // This second probe shares its object with "frame": its own disabled flag must silence it while
  // its neighbour still hears.
  Probe(frame, "disabled")->setEnabled(false);
  Frame();
  heard.clear();

  ScreenOutput::SetScreenSize(rt, 640, 1136);
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"canvas 640x1136", "frame 640x1136", "popup 640x1136", "later 640x1136"}));
}

TEST_F(ScreenChangeTest, AListenerMayDestroyOneThatHasNotHeardYet) {
  SceneObject* a = rt.CreateRoot("a");
  SceneObject* b = rt.CreateRoot("b");
  // Root a was created first and hears first. It destroys b before b's turn, so b must leave no
  // entry.
  Probe(a, "a")->destroyOnNotice = b;
  Probe(b, "b");
  Frame();
  heard.clear();

  ScreenOutput::SetScreenSize(rt, 800, 600);
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"a 800x600"}));
}

TEST_F(ScreenChangeTest, TheFirstSizeOfAWorldIsNoChange) {
  Runtime fresh;  // current until it goes; its screen has no size yet
  std::vector<std::string> mine;
  g_heard = &mine;
  SceneObject* o = fresh.CreateRoot("o");
  // The label stays "p", so Update records nothing and an entry in the list could only be a
  // notice.
  o->AddComponent<ScreenProbe>();
  ScreenOutput::SetScreenSize(fresh, 1136, 640);
  fresh.RunFrame(1.0 / 60);
  EXPECT_TRUE(mine.empty());
  // The list `mine` dies before `fresh` does, so the pointer must leave it before the scope ends.
  g_heard = &heard;
}

}  // namespace

/*
 * Checks how native dialogs are matched with their answers. The manager asks a plug-in to show a
 * dialog, keeps the handler under the id the plug-in returns, and runs it with true or false when
 * a submit, cancel or dismissal for that id arrives. Ids come back as text and an entry is used up
 * by its first answer, so bad or repeated ids end in a logged warning. One test swaps the counting
 * plug-in for a fake Java bridge to check the Android calls.
 */
#include "game/sdk/TQDialogManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "tests/game/sdk/FakeJavaBridge.h"

using V = std::vector<std::string>;

namespace {

// Each kind of dialog has its own fixed id, 7, 8 or 9, so tests can answer a dialog without asking
// for its id.
class CountingDialogs : public ITQNativeDialogPlugin {
public:
  V log;
  int32_t ShowDialog(const std::string&, const std::string&) override { return 7; }
  int32_t ShowDialogClose(const std::string&, const std::string&, const std::string&) override { return 8; }
  int32_t ShowDialogOK(const std::string&, const std::string&, const std::string&, const std::string&) override {
    return 9;
  }
  void DissmissDialog(int32_t id) override { log.push_back("dismiss " + std::to_string(id)); }
};

struct Answers {
  std::vector<bool> got;
  void On(bool b) { got.push_back(b); }
  // The callback keeps a pointer to this object, which must therefore outlive any dialog that is
  // still pending.
  CallBack<bool> cb() { return CallBack<bool>::From<&Answers::On>(this); }
};

class TQDialogManagerTest : public ::testing::Test {
protected:
  TQDialogManagerTest() {
    engine::Log::SetEcho(false);
    TQDialogManager::SetPlugin(plugin);
  }
  ~TQDialogManagerTest() override { engine::Log::SetEcho(true); }
  engine::Runtime rt;
  std::shared_ptr<CountingDialogs> plugin = std::make_shared<CountingDialogs>();
  Answers answers;
};

TEST_F(TQDialogManagerTest, AnAnswerRunsTheHandlerOnce) {
  auto d = TQDialogManager::SP().ShowDialog("t", "m", answers.cb());
  EXPECT_EQ(d->ID, 7);
  EXPECT_TRUE(TQDialogManager::SP().IsPending(7));
  TQDialogManager::SP().OnSubmit("7");
  EXPECT_EQ(answers.got, std::vector<bool>{true});
  EXPECT_EQ(engine::Log::Count("undefined id:"), 0u);
  TQDialogManager::SP().OnSubmit("7");
  EXPECT_EQ(answers.got, std::vector<bool>{true});
  EXPECT_TRUE(engine::Log::Contains("undefined id:7"));
}

TEST_F(TQDialogManagerTest, CancelAndDismissAnswerFalse) {
  TQDialogManager::SP().ShowDialogClose("t", "m", "close", answers.cb());
  auto ok = TQDialogManager::SP().ShowDialogOK("t", "m", "ok", "close", answers.cb());
  EXPECT_EQ(ok->Ok, "ok");
  // Id 8 is the close-only dialog. Cancelling it sends no dismissal to the plug-in, while
  // destroying dialog 9 does, hence the single log line.
  TQDialogManager::SP().OnCancel("8");
  ok->Destroy();
  EXPECT_EQ(answers.got, (std::vector<bool>{false, false}));
  EXPECT_EQ(plugin->log, V{"dismiss 9"});
  TQDialogManager::SP().DissmissDialog(9);
  EXPECT_TRUE(engine::Log::Contains("undefined id:9"));
  EXPECT_EQ(TQDialogManager::SP().PendingCount(), 0u);
}

TEST_F(TQDialogManagerTest, AnswersArriveAsMessagesToTheManagerObject) {
  TQDialogManager::SP().ShowDialog("t", "m", answers.cb());
  engine::SceneObject* obj = rt.FindRoot("TQDialogManager");
  ASSERT_NE(obj, nullptr);
  engine::MethodArg arg;
  arg.stringParameter = "7";
  // The answer is delivered by object and method name with a text argument, so renaming either the
  // root object or OnCancel would break it.
  EXPECT_EQ(engine::TypeRegistry::Instance().SendMessage(obj, "OnCancel", arg), 1);
  EXPECT_EQ(answers.got, std::vector<bool>{false});
}

TEST_F(TQDialogManagerTest, MalformedIdsOnlyWarn) {
  TQDialogManager::SP().ShowDialog("t", "m", answers.cb());
  // The whole text must be a number. A lenient parser would read "7x" and " 7" as 7 and answer the
  // open dialog, and 99999999999 does not fit into 32 bits.
  for (const char* bad : {"", "7x", " 7", "abc", "99999999999"}) TQDialogManager::SP().OnSubmit(bad);
  EXPECT_TRUE(answers.got.empty());
  EXPECT_EQ(engine::Log::Count("undefined id:"), 5u);
  EXPECT_TRUE(TQDialogManager::SP().IsPending(7));
}

TEST_F(TQDialogManagerTest, HandlerAnsweringAgainFindsNothing) {
  int runs = 0;
  TQDialogManager::SP().ShowDialog("t", "m", [&runs](bool) {
    ++runs;
    // The entry is removed before its handler runs. Otherwise this nested answer would find it
    // again and recurse without end.
    TQDialogManager::SP().OnSubmit("7");
  });
  TQDialogManager::SP().OnSubmit("7");
  EXPECT_EQ(runs, 1);
}

TEST_F(TQDialogManagerTest, RatingLabelsFollowTheSystemLanguage) {
  engine::Application::setSystemLanguage(engine::SystemLanguage::ChineseSimplified);
  EXPECT_EQ(TQDialogManager::SP().OKLable, "立刻评价");
  // The second runtime gets a manager of its own, so the labels are chosen anew under the changed
  // language.
  engine::Runtime other;
  engine::Application::setSystemLanguage(engine::SystemLanguage::French);
  EXPECT_EQ(TQDialogManager::SP().OKLable, "OK");
  EXPECT_EQ(TQDialogManager::SP().CancelLable, "Cancel");
}

TEST(TQDialogAndroidTest, DialogsGoToTheJavaDialogPlugin) {
  engine::Runtime rt;
  rrtest::ScopedFakeJavaBridge java;
  java->results["TQShowDialogOK"] = int32_t{42};
  // Set before the manager is first used, so that its dialogs go to the Java class rather than a
  // desktop plug-in.
  engine::Application::setPlatform(engine::RuntimePlatform::Android);
  auto d = TQDialogManager::SP().ShowDialogOK("T", "M", "Y", "N", nullptr);
  EXPECT_EQ(d->ID, 42);
  TQDialogManager::SP().DissmissDialog(42);
  EXPECT_EQ(java->CallsWith("static"),
            (V{"static #1.TQShowDialogOK(String:\"T\", String:\"M\", String:\"Y\", String:\"N\") -> int:42",
               "static #2.TQDissmissDialog(int:42)"}));
  EXPECT_EQ(java->calls.front(), "FindClass com.lumavel.tqnative.dialog.TQDialogManager -> #1");
}

}  // namespace

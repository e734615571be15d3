#include "game/framework/TQEventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using Tanquil::TQEventArgs;
using Tanquil::TQEventHandler;
using Tanquil::TQEventManager;

namespace {

std::vector<std::string> g_log;

struct Listener {
  std::string name;
  TQEventManager* bus = nullptr;
  Listener* other = nullptr;  // registered (or removed) by some handlers
  void OnEvent(const std::string& tag, const TQEventArgs& args) {
    g_log.push_back(name + (Tanquil::TQEventArgBool(args, 0) ? "+" : "") + (tag == "t" ? "" : "@" + tag));
  }
  void OnEventAlt(const std::string&, const TQEventArgs&) { g_log.push_back(name + "'"); }
  void RemoveSelf(const std::string& tag, const TQEventArgs& args) {
    OnEvent(tag, args);
    bus->RemoveEvent(tag, this);
  }
  void AddOther(const std::string& tag, const TQEventArgs& args) {
    OnEvent(tag, args);
    bus->AddEvent(tag, Handler(other), other);
  }
  void RemoveOther(const std::string& tag, const TQEventArgs& args) {
    OnEvent(tag, args);
    bus->RemoveEvent(tag, other);
  }
  void FireNested(const std::string& tag, const TQEventArgs& args) {
    OnEvent(tag, args);
    bus->ExecuteEvent("inner", args);
  }
  static TQEventHandler Handler(Listener* l) { return TQEventHandler::From<&Listener::OnEvent>(l); }
};

class TQEventManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_log.clear();
    for (auto* l : {&a, &b, &c, &d}) l->bus = &bus;
  }
  std::vector<std::string> Fire(const char* tag = "t", const TQEventArgs& args = {}) {
    g_log.clear();
    bus.ExecuteEvent(tag, args);
    return g_log;
  }
  std::vector<std::string> TagOrder(const char* tag = "t") {
    std::vector<std::string> out;
    if (auto* list = bus.TagList(tag))
      for (auto* e : *list) out.push_back(static_cast<const Listener*>(e->target)->name);
    return out;
  }
  using V = std::vector<std::string>;

  engine::Runtime rt;
  TQEventManager& bus = TQEventManager::Create();
  Listener a{"A"}, b{"B"}, c{"C"}, d{"D"};
};

TEST_F(TQEventManagerTest, LatestRegistrationFirstAndSwapWithLastOnRemoval) {
  for (auto* l : {&a, &b, &c, &d}) bus.AddEvent("t", Listener::Handler(l), l);
  EXPECT_EQ(Fire(), (V{"D", "C", "B", "A"}));
  bus.RemoveEvent("t", &b);
  EXPECT_EQ(Fire(), (V{"D", "C", "A"}));  // marked: skipped before the pass
  bus.FlushRemovedEvent();
  EXPECT_EQ(TagOrder(), (V{"A", "D", "C"}));
  EXPECT_EQ(Fire(), (V{"C", "D", "A"}));
  EXPECT_EQ(bus.TargetList(&b), nullptr);
}

TEST_F(TQEventManagerTest, EveryHandlerGetsTheSameArguments) {
  for (auto* l : {&a, &b, &c}) bus.AddEvent("RewardedVideoOverADS", Listener::Handler(l), l);
  EXPECT_EQ(Fire("RewardedVideoOverADS", {true}),
            (V{"C+@RewardedVideoOverADS", "B+@RewardedVideoOverADS", "A+@RewardedVideoOverADS"}));
  EXPECT_EQ(Fire("nobody listens"), V{});
}

TEST_F(TQEventManagerTest, FirstHandlerWinsAlsoAcrossRemovalAndRevival) {
  bus.AddEvent("t", Listener::Handler(&a), &a);
  bus.AddEvent("t", TQEventHandler::From<&Listener::OnEventAlt>(&a), &a);
  EXPECT_EQ(Fire(), V{"A"});

  bus.RemoveEvent("t", &a);
  bus.AddEvent("t", TQEventHandler::From<&Listener::OnEventAlt>(&a), &a);
  EXPECT_EQ(bus.RemoveListCount(), 0u);  // revived: out of the removal list again
  bus.FlushRemovedEvent();
  EXPECT_EQ(Fire(), V{"A"});
  ASSERT_NE(bus.TargetList(&a), nullptr);
  EXPECT_EQ(bus.TargetList(&a)->size(), 1u);
}

TEST_F(TQEventManagerTest, HandlerRemovingItself) {
  bus.AddEvent("t", Listener::Handler(&a), &a);
  bus.AddEvent("t", TQEventHandler::From<&Listener::RemoveSelf>(&b), &b);
  EXPECT_EQ(Fire(), (V{"B", "A"}));
  EXPECT_EQ(Fire(), V{"A"});  // same frame: marked, not called
  bus.FlushRemovedEvent();
  EXPECT_EQ(bus.TargetList(&b), nullptr);  // its only entry: the key goes too
  EXPECT_EQ(TagOrder(), V{"A"});
}

TEST_F(TQEventManagerTest, HandlerChangingTheTagBeingFired) {
  struct Case {
    const char* what;
    TQEventHandler (*handlerOfB)(Listener*);
    Listener* other;
    V first, second;
  };
  const Case cases[] = {
      {"registering another: not in this firing, in the next",
       [](Listener* l) { return TQEventHandler::From<&Listener::AddOther>(l); }, &c, {"B", "A"}, {"C", "B", "A"}},
      {"removing one not yet reached: skipped",
       [](Listener* l) { return TQEventHandler::From<&Listener::RemoveOther>(l); }, &a, {"B"}, {"B"}},
  };
  for (const auto& k : cases) {
    TQEventManager local;
    b.bus = &local;
    b.other = k.other;
    local.AddEvent("t", Listener::Handler(&a), &a);
    local.AddEvent("t", k.handlerOfB(&b), &b);
    g_log.clear();
    local.ExecuteEvent("t", {});
    EXPECT_EQ(g_log, k.first) << k.what;
    local.FlushRemovedEvent();
    g_log.clear();
    local.ExecuteEvent("t", {});
    EXPECT_EQ(g_log, k.second) << k.what;
  }
}

TEST_F(TQEventManagerTest, NestedFiringFollowsTheSameRules) {
  bus.AddEvent("inner", Listener::Handler(&c), &c);
  bus.AddEvent("t", Listener::Handler(&a), &a);
  bus.AddEvent("t", TQEventHandler::From<&Listener::FireNested>(&b), &b);
  EXPECT_EQ(Fire(), (V{"B", "C@inner", "A"}));
}

TEST_F(TQEventManagerTest, RemoveAllEvent) {
  bus.RemoveAllEvent(&a);  // nothing registered
  EXPECT_FALSE(bus.IsRemoveDirty());

  bus.AddEvent("t", Listener::Handler(&a), &a);
  bus.AddEvent("u", Listener::Handler(&a), &a);
  bus.AddEvent("t", Listener::Handler(&b), &b);
  bus.RemoveEvent("u", &a);
  bus.RemoveAllEvent(&a);
  EXPECT_TRUE(bus.IsRemoveDirty());
  EXPECT_EQ(bus.RemoveListCount(), 2u);  // "u" was marked already: listed once
  EXPECT_EQ(Fire(), V{"B"});
  bus.FlushRemovedEvent();
  EXPECT_EQ(bus.TargetList(&a), nullptr);
  ASSERT_NE(bus.TagList("u"), nullptr);  // emptied tag lists stay
  EXPECT_TRUE(bus.TagList("u")->empty());
  EXPECT_FALSE(bus.IsRemoveDirty());

  bus.RemoveEvent("t", &c);  // unknown target, unknown tag: no-ops
  bus.RemoveEvent("zzz", &b);
  EXPECT_FALSE(bus.IsRemoveDirty());
}

TEST_F(TQEventManagerTest, SPBelongsToTheRuntime) {
  EXPECT_EQ(&TQEventManager::SP(), &bus);
  TQEventManager* old = &bus;
  {
    engine::Runtime inner;
    EXPECT_EQ(TQEventManager::Existing(), nullptr);
    EXPECT_NE(&TQEventManager::SP(), old);
  }
  EXPECT_EQ(&TQEventManager::SP(), old);
}

}  // namespace

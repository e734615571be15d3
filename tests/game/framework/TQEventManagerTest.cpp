#include "game/framework/TQEventManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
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
      for (const auto& e : *list) out.push_back(static_cast<const Listener*>(e.target)->name);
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
       [](Listener* l) { return TQEventHandler::From<&Listener::AddOther>(l); },
       &c,
       {"B", "A"},
       {"C", "B", "A"}},
      {"removing one not yet reached: skipped",
       [](Listener* l) { return TQEventHandler::From<&Listener::RemoveOther>(l); },
       &a,
       {"B"},
       {"B"}},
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

// Entries are held inline in their tag's list, so a handler that adds listeners to the tag being
// fired moves every entry, the running one included. The walk must still reach each entry that was
// there when it began, exactly once, and nothing added after; state the running closure keeps must
// survive its own move.
TEST_F(TQEventManagerTest, HandlerGrowingTheTagBeingFired) {
  std::deque<Listener> added;
  int runs = 0;
  bus.AddEvent("t", Listener::Handler(&a), &a);
  bus.AddEvent("t", Listener::Handler(&b), &b);
  auto grow = [&](const std::string& tag, const TQEventArgs&) {
    g_log.push_back("G");
    if (runs++ == 0)
      for (int i = 0; i < 100; ++i) {
        Listener& l = added.emplace_back(Listener{"n" + std::to_string(i)});
        bus.AddEvent(tag, Listener::Handler(&l), &l);
      }
    g_log.push_back("G" + std::to_string(runs));  // the closure's state, read after the move
  };
  bus.AddEvent("t", TQEventHandler(grow), &c);
  bus.AddEvent("t", Listener::Handler(&d), &d);
  EXPECT_EQ(Fire(), (V{"D", "G", "G1", "B", "A"}));
  ASSERT_EQ(bus.TagList("t")->size(), 104u);

  V expected;
  for (int i = 99; i >= 0; --i) expected.push_back("n" + std::to_string(i));
  for (const char* s : {"D", "G", "G2", "B", "A"}) expected.push_back(s);
  EXPECT_EQ(Fire(), expected);
}

// A handler that removes a listener not yet reached and adds it back revives it: it is called in
// this very firing, with its first handler, and the pass leaves it in place. One that removes a
// listener and registers a new one in the same call gets the removed one skipped and the new one
// held back to the next firing.
TEST_F(TQEventManagerTest, RemovedAndAddedAgainWhileTheTagFires) {
  struct Juggler {
    TQEventManager* bus;
    Listener* revived;
    Listener* dropped;
    Listener* fresh;
    void OnEvent(const std::string& tag, const TQEventArgs&) {
      g_log.push_back("J");
      bus->RemoveEvent(tag, revived);
      bus->AddEvent(tag, TQEventHandler::From<&Listener::OnEventAlt>(revived), revived);
      bus->RemoveEvent(tag, dropped);
      bus->AddEvent(tag, Listener::Handler(fresh), fresh);
    }
  } j{&bus, &a, &b, &d};
  bus.AddEvent("t", Listener::Handler(&a), &a);
  bus.AddEvent("t", Listener::Handler(&b), &b);
  bus.AddEvent("t", Listener::Handler(&c), &c);
  Listener jName{"J"};  // the juggler's target, named for TagOrder
  bus.AddEvent("t", TQEventHandler::From<&Juggler::OnEvent>(&j), &jName);
  EXPECT_EQ(Fire(), (V{"J", "C", "A"}));
  EXPECT_EQ(bus.RemoveListCount(), 1u);  // only B's removal is left
  bus.FlushRemovedEvent();
  EXPECT_EQ(TagOrder(), (V{"A", "D", "C", "J"}));  // D, last, took B's place
  bus.RemoveEvent("t", &jName);
  EXPECT_EQ(Fire(), (V{"C", "D", "A"}));
}

// Each entry is named from its target's list by an index into its tag's list and back; removals
// swap the last element of both lists into the gap. Any index left stale would send a later
// removal, revival or firing to the wrong entry. So a long run of mixed operations over a few
// targets sharing a few tags is checked, step by step, against a plain model of the rules: entries
// on the heap, lists of pointers, removal by search.
class BusModel {
public:
  struct Entry {
    std::string tag;
    const Listener* target;
    bool alt;  // which of the listener's two handlers it calls
    bool isDirty = false;
  };
  void Add(const std::string& tag, const Listener* target, bool alt) {
    auto& list = targets[target];
    for (Entry* e : list)
      if (e->tag == tag) {
        if (e->isDirty) {
          e->isDirty = false;
          removes.erase(std::find(removes.begin(), removes.end(), e));
        }
        return;
      }
    auto* e = owned.emplace_back(std::make_unique<Entry>(Entry{tag, target, alt})).get();
    tags[tag].push_back(e);
    list.push_back(e);
  }
  void Remove(const std::string& tag, const Listener* target) {
    auto it = targets.find(target);
    if (it == targets.end()) return;
    for (Entry* e : it->second)
      if (e->tag == tag && !e->isDirty) {
        e->isDirty = true;
        removes.push_back(e);
      }
  }
  void RemoveAll(const Listener* target) {
    auto it = targets.find(target);
    if (it == targets.end()) return;
    for (size_t i = it->second.size(); i-- > 0;)
      if (!it->second[i]->isDirty) {
        it->second[i]->isDirty = true;
        removes.push_back(it->second[i]);
      }
  }
  void Flush() {
    for (size_t i = removes.size(); i-- > 0;) {
      Entry* e = removes[i];
      auto& targetList = targets[e->target];
      SwapOut(targetList, e);
      SwapOut(tags[e->tag], e);
      if (targetList.empty()) targets.erase(e->target);
    }
    removes.clear();
  }
  std::vector<std::string> Fire(const std::string& tag) const {
    std::vector<std::string> out;
    auto it = tags.find(tag);
    if (it == tags.end()) return out;
    for (size_t i = it->second.size(); i-- > 0;)
      if (!it->second[i]->isDirty) out.push_back(it->second[i]->target->name + (it->second[i]->alt ? "'" : ""));
    return out;
  }

  std::vector<std::unique_ptr<Entry>> owned;
  std::map<const Listener*, std::vector<Entry*>> targets;
  std::map<std::string, std::vector<Entry*>> tags;
  std::vector<Entry*> removes;

private:
  static void SwapOut(std::vector<Entry*>& list, Entry* e) {
    auto it = std::find(list.begin(), list.end(), e);
    *it = list.back();
    list.pop_back();
  }
};

TEST_F(TQEventManagerTest, LongRunMatchesAPlainModel) {
  const std::string tagNames[] = {"t", "u", "v"};
  std::deque<Listener> people;
  for (int i = 0; i < 6; ++i) people.push_back(Listener{std::string(1, static_cast<char>('P' + i))});
  BusModel model;
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };

  auto describeTag = [&](const std::string& tag) {
    std::string out;
    if (auto* list = bus.TagList(tag))
      for (const auto& e : *list) out += static_cast<const Listener*>(e.target)->name + (e.isDirty ? "*" : "") + " ";
    return out;
  };
  auto modelTag = [&](const std::string& tag) {
    std::string out;
    if (auto it = model.tags.find(tag); it != model.tags.end())
      for (auto* e : it->second) out += e->target->name + (e->isDirty ? "*" : "") + " ";
    return out;
  };

  for (int step = 0; step < 3000; ++step) {
    const std::string& tag = tagNames[next(3)];
    Listener* who = &people[next(6)];
    const uint32_t op = next(20);
    std::string what;
    if (op < 8) {
      const bool alt = next(2) == 1;
      what = "add " + tag + " " + who->name;
      bus.AddEvent(tag, alt ? TQEventHandler::From<&Listener::OnEventAlt>(who) : Listener::Handler(who), who);
      model.Add(tag, who, alt);
    } else if (op < 14) {
      what = "remove " + tag + " " + who->name;
      bus.RemoveEvent(tag, who);
      model.Remove(tag, who);
    } else if (op < 15) {
      what = "remove all " + who->name;
      bus.RemoveAllEvent(who);
      model.RemoveAll(who);
    } else if (op < 17) {
      what = "flush";
      bus.FlushRemovedEvent();
      model.Flush();
    } else {
      what = "fire " + tag;
      g_log.clear();
      bus.ExecuteEvent(tag, {});
      for (auto& s : g_log)
        if (auto at = s.find('@'); at != std::string::npos) s.erase(at);
      ASSERT_EQ(g_log, model.Fire(tag)) << "step " << step << ": " << what;
    }
    ASSERT_EQ(bus.RemoveListCount(), model.removes.size()) << "step " << step << ": " << what;
    for (const auto& t : tagNames) ASSERT_EQ(describeTag(t), modelTag(t)) << "step " << step << ": " << what;
    for (const Listener& l : people) {
      auto it = model.targets.find(&l);
      const auto* links = bus.TargetList(&l);
      ASSERT_EQ(links != nullptr, it != model.targets.end()) << "step " << step << ": " << what << ", " << l.name;
      if (!links) continue;
      std::string got, want;
      for (const auto& link : *links) got += link.Tag() + " ";
      for (auto* e : it->second) want += e->tag + " ";
      ASSERT_EQ(got, want) << "step " << step << ": " << what << ", " << l.name;
    }
  }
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

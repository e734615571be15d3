/*
 * Checks the listener lists: callback lists with zero, one or two arguments, lists of functions
 * that return bool, lists of interface pointers, and a duplicate-free set. Watcher objects append
 * their name and the fired value to g_log, so the order of calls can be compared as strings. Some
 * of their methods also change the list from inside a firing, which shows whether a change takes
 * effect in the running pass.
 */
#include "game/framework/ParamActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

// A listener whose methods log first and then change the list. Set list before firing a method
// that changes it, and victim before RemoveVictim or AddVictim.
struct Watcher {
  std::string name;
  Util::Param1Actions<int>* list = nullptr;
  Watcher* victim = nullptr;  // removed from the list when this one runs
  void OnValue(int v) { g_log.push_back(name + std::to_string(v)); }
  void RemoveSelf(int v) {
    OnValue(v);
    // A newly built callback equals the registered one when object and method are both the same,
    // so no handle has to be kept for removal.
    list->Rmv(CallBack<int>::From<&Watcher::RemoveSelf>(this));
  }
  void RemoveVictim(int v) {
    OnValue(v);
    // This matches only a victim that was registered with OnValue.
    list->Rmv(CallBack<int>::From<&Watcher::OnValue>(victim));
  }
  void AddVictim(int v) {
    OnValue(v);
    list->Add(CallBack<int>::From<&Watcher::OnValue>(victim));
  }
  void ClearAll(int v) {
    OnValue(v);
    list->Clear();
  }
};

class ListenersTest : public ::testing::Test {
protected:
  void SetUp() override { g_log.clear(); }
  static CallBack<int> On(Watcher& w) { return CallBack<int>::From<&Watcher::OnValue>(&w); }
  Util::Param1Actions<int> list;
  Watcher a{"a"}, b{"b"}, c{"c"}, d{"d"};
};

TEST_F(ListenersTest, FreshCallbacksOfOnePairAreOneItem) {
  list.Add(On(a));
  list.Add(On(a));
  list.Add(On(b));
  EXPECT_EQ(list.Count(), 2u);
  list.Rmv(On(a));
  list.Rmv(On(b));
  EXPECT_TRUE(list.IsEmpty());
  list.Rmv(On(c));  // absent: nothing happens
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ListenersTest, FiresInRegistrationOrder) {
  list.Add(On(b));
  list.Add(On(a));
  list.Add(On(c));
  list.Fire(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"b1", "a1", "c1"}));
}

// What a listener does to the list while it is being fired, and what that firing then calls.
TEST_F(ListenersTest, ListChangesDuringFiring) {
  struct Case {
    const char* what;
    void (Watcher::*act)(int);
    std::vector<std::string> first, second;
  };
  // The first column of results is the firing in which b acts, the second is the next firing.
  // Changes take effect at once: an added d is called in the same pass, and a removed or cleared c
  // is not.
  const Case cases[] = {
      {"removing itself", &Watcher::RemoveSelf, {"a1", "b1", "c1"}, {"a2", "c2"}},
      {"removing one not yet reached", &Watcher::RemoveVictim, {"a1", "b1"}, {"a2", "b2"}},
      {"adding one after itself", &Watcher::AddVictim, {"a1", "b1", "c1", "d1"}, {"a2", "b2", "c2", "d2"}},
      {"clearing the list", &Watcher::ClearAll, {"a1", "b1"}, {}},
  };
  for (const auto& k : cases) {
    Util::Param1Actions<int> l;
    b.list = &l;
    // For adding, the victim must not be in the list yet, so it is d. Otherwise it is c, which
    // sits behind b and has not been reached when b runs.
    b.victim = k.act == &Watcher::AddVictim ? &d : &c;
    l.Add(On(a));
    // From takes the method as a template argument, so the runtime pointer in act cannot be passed
    // on and each method needs its own line.
    if (k.act == &Watcher::RemoveSelf) l.Add(CallBack<int>::From<&Watcher::RemoveSelf>(&b));
    if (k.act == &Watcher::RemoveVictim) l.Add(CallBack<int>::From<&Watcher::RemoveVictim>(&b));
    if (k.act == &Watcher::AddVictim) l.Add(CallBack<int>::From<&Watcher::AddVictim>(&b));
    if (k.act == &Watcher::ClearAll) l.Add(CallBack<int>::From<&Watcher::ClearAll>(&b));
    l.Add(On(c));
    g_log.clear();
    l.Fire(1);
    EXPECT_EQ(g_log, k.first) << k.what;
    g_log.clear();
    // b acts again if it is still listed: removing the absent c does nothing, and adding d a
    // second time does not double it.
    l.Fire(2);
    EXPECT_EQ(g_log, k.second) << k.what;
  }
}

TEST_F(ListenersTest, ForeachSurvivesRemovalOfTheCurrentItem) {
  list.Add(On(a));
  list.Add(On(b));
  list.Add(On(c));
  std::vector<CallBack<int>> seen;
  list.Foreach([&](const CallBack<int>& item) {
    // The item is copied before Rmv, so seen does not depend on a reference to a removed entry.
    seen.push_back(item);
    list.Rmv(item);
  });
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ListenersTest, ParamActionsAndParam2ActionsFire) {
  int calls = 0;
  Util::ParamActions none;
  none.Add([&] { ++calls; });
  none.Fire();
  Util::Param2Actions<std::string, int> two;
  std::string got;
  two.Add([&](std::string s, int n) { got = s + std::to_string(n); });
  two.Fire("x", 7);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, "x7");
}

TEST_F(ListenersTest, Param1FuncsStopsAtTheFirstTrue) {
  std::vector<int> called;
  Util::Param1Funcs<int> funcs;
  EXPECT_FALSE(funcs.Fire(0));
  // The comma expression records the call and then yields the bool that decides whether Fire goes
  // on.
  funcs.Add([&](int) { return called.push_back(1), false; });
  funcs.Add([&](int) { return called.push_back(2), true; });
  funcs.Add([&](int) { return called.push_back(3), true; });
  EXPECT_TRUE(funcs.Fire(0));
  EXPECT_EQ(called, (std::vector<int>{1, 2}));
}

// Counts its calls and, if list is set, leaves that list during its first call.
struct Ear : Util::IListener<> {
  int heard = 0;
  Util::Listeners0* list = nullptr;
  void Fire() override {
    ++heard;
    if (list) list->Rmv(this);
  }
};
struct IntEar : Util::IListener<int> {
  int last = 0;
  void Fire(int v) override { last = v; }
};

TEST_F(ListenersTest, InterfaceListenersByIdentity) {
  Ear x, y;
  Util::Listeners0 l0;
  l0.Add(&x);
  l0.Add(&x);
  l0.Add(&y);
  l0.Add(nullptr);
  EXPECT_EQ(l0.Count(), 2u);
  x.list = &l0;  // x leaves while firing
  // x removes itself here, yet y behind it is still reached, so y hears both firings and x one.
  l0.Fire();
  l0.Fire();
  EXPECT_EQ(x.heard, 1);
  EXPECT_EQ(y.heard, 2);

  IntEar e;
  Util::Listeners1<int> l1;
  l1.Add(&e);
  l1.Fire(5);
  EXPECT_EQ(e.last, 5);
}

TEST_F(ListenersTest, ListenerSetIsDuplicateFree) {
  Util::ListenerSet<CallBack<int>> set;
  set.Add(On(a));
  set.Add(On(a));
  set.Add(On(b));
  EXPECT_EQ(set.Count(), 2u);
  set.Rmv(On(a));
  ASSERT_EQ(set.Count(), 1u);
  EXPECT_TRUE(*set.begin() == On(b));
  set.Clear();
  EXPECT_TRUE(set.IsEmpty());
}

}  // namespace

/*
 * Fixes the behaviour of callbacks as values that can be compared, combined, removed and called.
 * Receivers append to one shared log, which the fixture clears before each test, so the order and
 * number of calls can be read from it. The later tests turn to lifetime: a closure that releases
 * itself while running, and engine objects destroyed while callbacks to them remain. Those engine
 * tests need a live Runtime and flush destruction by hand to reach the moment the receiver is
 * gone.
 */
#include "game/framework/CallBack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIEvent.h"

namespace {

std::vector<std::string> g_log;

struct Receiver {
  std::string name;
  void Ping() { g_log.push_back(name + ".Ping"); }
  void Pong() { g_log.push_back(name + ".Pong"); }
  void Say(std::string s) { g_log.push_back(name + ":" + s); }
  // The comma operator logs first and then yields the result, so a call leaves a trace whatever
  // its answer.
  bool Yes() { return g_log.push_back(name + ".Yes"), true; }
  bool No() { return g_log.push_back(name + ".No"), false; }
  int Peek() const { return static_cast<int>(name.size()); }
};

struct Base {
  virtual ~Base() = default;
  void Hit() { g_log.push_back("Base.Hit"); }
};
// Comes before Base in Derived and has data of its own, so on the usual layouts the Base part lies
// at a non-zero offset. A Derived pointer and a Base pointer to one object then hold different
// addresses, which the equality test relies on.
struct Other {
  virtual ~Other() = default;
  int pad = 0;
};
struct Derived : Other, Base {};

void FreePing() { g_log.push_back("FreePing"); }
void FreePong() { g_log.push_back("FreePong"); }

class CallBackTest : public ::testing::Test {
protected:
  void SetUp() override { g_log.clear(); }
  Receiver a{"a"}, b{"b"}, c{"c"};
};

// Equality must not depend on how a callback was made: the receiver is compared after conversion
// to the method's class, and a function named at compile time equals the same function passed as a
// pointer. Two empty callbacks are equal, whether default-made or built from nullptr.
TEST_F(CallBackTest, EqualityIsReceiverAndOperation) {
  using CB = CallBack<>;
  struct Case {
    const char* what;
    CB x, y;
    bool equal;
  };
  Derived d;
  const Case cases[] = {
      {"fresh callbacks of one method and object", CB::From<&Receiver::Ping>(&a), CB::From<&Receiver::Ping>(&a), true},
      {"same method, other object", CB::From<&Receiver::Ping>(&a), CB::From<&Receiver::Ping>(&b), false},
      {"same object, other method", CB::From<&Receiver::Ping>(&a), CB::From<&Receiver::Pong>(&a), false},
      {"base method through derived and base pointers", CB::From<&Base::Hit>(&d),
       CB::From<&Base::Hit>(static_cast<Base*>(&d)), true},
      {"compile-time free functions", CB::From<&FreePing>(), CB::From<&FreePing>(), true},
      {"run-time function pointers", CB(&FreePing), CB(&FreePing), true},
      {"compile-time and run-time forms of one function", CB::From<&FreePing>(), CB(&FreePing), true},
      {"different free functions", CB(&FreePing), CB(&FreePong), false},
      {"member against free", CB::From<&Receiver::Ping>(&a), CB(&FreePing), false},
      {"two empty callbacks", CB(), CB(nullptr), true},
      {"empty against bound", CB(), CB::From<&Receiver::Ping>(&a), false},
  };
  for (const auto& k : cases) EXPECT_EQ(k.x == k.y, k.equal) << k.what;
}

static_assert(ExtraConstraints::DelegateConstraint<CallBack<int>> && !ExtraConstraints::DelegateConstraint<int (*)()>);

TEST_F(CallBackTest, ClosuresEqualOnlyThemselvesAndTheirCopies) {
  int hits = 0;
  // The two lambdas have the same text but are separate closures, so they must differ. Both
  // capture hits by reference, which is why calling the copy and the original brings one counter
  // to 2.
  CallBack<> one = [&] { ++hits; };
  CallBack<> twin = [&] { ++hits; };
  CallBack<> copy = one;  // NOLINT(performance-unnecessary-copy-initialization): the copy is what is compared
  EXPECT_TRUE(one == copy);
  EXPECT_FALSE(one == twin);
  copy();
  one();
  EXPECT_EQ(hits, 2);
}

TEST_F(CallBackTest, MakeCallBackDeducesTheMethodSignature) {
  auto say = MakeCallBack<&Receiver::Say>(&a);
  static_assert(std::is_same_v<decltype(say), CallBack<std::string>>);
  auto yes = MakeCallBack<&Receiver::Yes>(&a);
  static_assert(std::is_same_v<decltype(yes), BoolCallBack>);
  const Receiver& ca = a;
  // Binds through a pointer to const, which works only with a const method. Peek writes nothing to
  // the log, so just two entries are expected below, and its result is the length of the name "a".
  auto peek = MakeCallBack<&Receiver::Peek>(&ca);
  say("hi");
  EXPECT_TRUE(yes());
  EXPECT_EQ(peek(), 1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:hi", "a.Yes"}));
}

TEST_F(CallBackTest, CombinedCallsMembersInOrderAndComparesMemberwise) {
  auto pa = CallBack<>::From<&Receiver::Ping>(&a);
  auto pb = CallBack<>::From<&Receiver::Ping>(&b);
  auto pc = CallBack<>::From<&Receiver::Ping>(&c);
  CallBack<> all = pa + pb;
  all += pc;
  all();
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Ping", "b.Ping", "c.Ping"}));
  EXPECT_EQ(all.MemberCount(), 3u);

  // Built again from fresh callbacks, so equality has to come from comparing the members in order
  // and not from shared storage.
  auto rebuilt = CallBack<>::From<&Receiver::Ping>(&a) + CallBack<>::From<&Receiver::Ping>(&b) +
                 CallBack<>::From<&Receiver::Ping>(&c);
  EXPECT_TRUE(all == rebuilt);
  EXPECT_FALSE(all == pc + pb + pa);
  EXPECT_FALSE(all == pa + pb);
  EXPECT_TRUE(CallBack<>() + pa == pa);  // combining with nothing is the member itself
}

// Removal looks for the operand as an unbroken run in the same order and drops its last
// occurrence. For a, b, a minus a the result is a, b; dropping the first match would leave b, a. A
// run that isn't found leaves the callback as it was, and removing every member gives an empty
// one.
TEST_F(CallBackTest, RemovalTakesTheLastMatchingRun) {
  auto pa = CallBack<>::From<&Receiver::Ping>(&a);
  auto pb = CallBack<>::From<&Receiver::Ping>(&b);
  auto pc = CallBack<>::From<&Receiver::Ping>(&c);
  struct Case {
    const char* what;
    CallBack<> from, remove, expect;
  };
  const Case cases[] = {
      {"middle member", pa + pb + pc, pb, pa + pc},
      {"last of two equal members", pa + pb + pa, pa, pa + pb},
      {"a run of members", pa + pb + pc, pb + pc, pa},
      {"run out of order is absent", pa + pb + pc, pc + pb, pa + pb + pc},
      {"absent member", pa + pb, pc, pa + pb},
      {"everything", pa + pb, pa + pb, CallBack<>()},
      {"single from itself, fresh callback", pa, CallBack<>::From<&Receiver::Ping>(&a), CallBack<>()},
      {"nothing removed from nothing", CallBack<>(), pa, CallBack<>()},
  };
  for (const auto& k : cases) EXPECT_TRUE(k.from - k.remove == k.expect) << k.what;
}

TEST_F(CallBackTest, CombinedGivesEachMemberItsOwnArgumentCopy) {
  // A by-value text must not be moved into the first member and reach the others empty.
  auto say = MakeCallBack<&Receiver::Say>(&a) + MakeCallBack<&Receiver::Say>(&b);
  say(std::string("a long text that does not fit the small buffer"));
  ASSERT_EQ(g_log.size(), 2u);
  EXPECT_EQ(g_log[0], "a:a long text that does not fit the small buffer");
  EXPECT_EQ(g_log[1], "b:a long text that does not fit the small buffer");
}

TEST_F(CallBackTest, BoolCallBackReturnsTheLastMembersResult) {
  // The two orders together rule out other ways of joining results: a logical AND would make both
  // false and an OR would make both true, while taking the last gives false and then true.
  BoolCallBack yesNo = BoolCallBack::From<&Receiver::Yes>(&a) + BoolCallBack::From<&Receiver::No>(&b);
  BoolCallBack noYes = BoolCallBack::From<&Receiver::No>(&b) + BoolCallBack::From<&Receiver::Yes>(&a);
  EXPECT_FALSE(yesNo());
  EXPECT_TRUE(noYes());
  EXPECT_EQ(g_log.size(), 4u);     // every member ran
  EXPECT_FALSE(BoolCallBack()());  // an empty callback does nothing and answers false
}

TEST_F(CallBackTest, ClosureMayDropTheLastCallbackThatOwnsIt) {
  struct Owner {
    CallBack<> onEnd;
    std::string seen;
  } owner;
  std::string tail = "captured text long enough to live on the heap";
  // The text is captured by value, so it lives inside the closure that the first statement
  // releases. Reading it afterwards works only if the call itself keeps the closure alive until it
  // returns.
  owner.onEnd = [&owner, tail] {
    owner.onEnd = nullptr;  // releases the closure while it runs
    owner.seen = tail;
  };
  owner.onEnd();
  EXPECT_EQ(owner.seen, tail);
  EXPECT_FALSE(owner.onEnd);
}

class CbProbe : public engine::Component {
public:
  int hits = 0;
  void Hit() { ++hits; }
};

// Destroy only marks the object, so a call before FlushDestroyed still arrives and raises hits to
// 2. After the flush the callback has to find out that the receiver is gone without reading it,
// and must then do nothing.
TEST_F(CallBackTest, DestroyedEngineReceiverIsNotCalled) {
  engine::Runtime rt;
  engine::SceneObject* o = rt.CreateRoot("o");
  auto* probe = o->AddComponent<CbProbe>();
  auto cb = CallBack<>::From<&CbProbe::Hit>(probe);
  cb();
  EXPECT_EQ(probe->hits, 1);
  engine::Destroy(o);
  cb();  // destruction has not taken effect yet: the object still works
  EXPECT_EQ(probe->hits, 2);
  EXPECT_TRUE(cb.IsReceiverAlive());
  rt.FlushDestroyed();
  EXPECT_FALSE(cb.IsReceiverAlive());
  cb();  // would run on freed memory
  // Comparison has to keep working after the receiver is gone, so that a stale callback can still
  // be matched.
  EXPECT_TRUE(cb == cb);
}

// A closure capturing `this` of an engine object, guarded by it, behaves like a member callback;
// so does a UI listener added as (engine object, method).
TEST_F(CallBackTest, GuardedClosureAndUiListenerStopWithTheirReceiver) {
  engine::Runtime rt;
  engine::SceneObject* o = rt.CreateRoot("o");
  auto* probe = o->AddComponent<CbProbe>();
  // The lambda holds a plain pointer that can't tell whether its target lives; the first argument
  // is what ties the callback to the component's lifetime.
  auto guarded = CallBack<>::Guarded(probe, [probe] { probe->Hit(); });
  engine::UIEvent<> click;
  click.AddListener(probe, &CbProbe::Hit);
  guarded();
  click.Invoke();
  // One hit from the guarded closure and one from the event. The counter can't be read after the
  // flush because it is freed with the component, so the last calls are checked only by running
  // without harm.
  EXPECT_EQ(probe->hits, 2);
  engine::Destroy(o);
  rt.FlushDestroyed();
  guarded();  // both would run on freed memory
  click.Invoke();
  EXPECT_TRUE(guarded == guarded);
}

}  // namespace

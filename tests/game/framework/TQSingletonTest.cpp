/*
 * Checks that a singleton is built on first use, once per runtime, even when several threads ask
 * at the same moment. Both tests reset and read one shared constructor counter.
 */
#include "game/framework/TQSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"

namespace {

std::atomic<int> g_constructed{0};

class Service : public Tanquil::TQSingleton<Service> {
  friend class Tanquil::TQSingleton<Service>;
  Service() { g_constructed.fetch_add(1); }

public:
  int value = 0;
};

TEST(TQSingletonTest, OneInstancePerRuntime) {
  g_constructed = 0;
  {
    engine::Runtime rt;
    EXPECT_EQ(Service::Existing(), nullptr);
    Service& first = Service::SP();
    first.value = 42;
    EXPECT_EQ(&Service::SP(), &first);
    EXPECT_EQ(g_constructed.load(), 1);
  }
  engine::Runtime fresh;
  EXPECT_EQ(Service::SP().value, 0);
  EXPECT_EQ(g_constructed.load(), 2);
}

TEST(TQSingletonTest, ConcurrentFirstReadsCreateOnce) {
  g_constructed = 0;
  engine::Runtime rt;
  std::vector<Service*> seen(8);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop changes it; each thread writes only its own
  // slot, so the vector needs no lock.
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &Service::SP(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(g_constructed.load(), 1);
  for (Service* s : seen) EXPECT_EQ(s, seen[0]);
}

}  // namespace

#include <gtest/gtest.h>
#include <cstdint>
#include <list>
#include <map>
#include <vector>
#include "platform/sdl/lru.hpp"

namespace {

using plat::sdl::Lru;

// A long random run of finds, inserts, erases and trims against a plain model: every key is
// found exactly while it is there, the order of use and the bytes agree, and entries stay put.
// Few distinct keys, with multiples of a power of two among them, keep probe runs long and
// crossing the table's end, where moving keys back on an erase goes wrong first.
TEST(Lru, AgreesWithAPlainModelThroughALongRandomRun) {
  Lru<int> lru;
  std::list<std::uint64_t> order;  // most recent first
  std::map<std::uint64_t, int> values;
  std::map<std::uint64_t, const void*> places;
  std::uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  std::vector<std::uint64_t> keys;
  for (std::uint64_t k = 0; k < 150; ++k) keys.push_back(k % 3 == 0 ? k << 58 : k * 977 + (k << 40));
  std::size_t bytes = 0;
  for (std::uint64_t now = 1; now <= 40000; ++now) {
    const std::uint64_t k = keys[next() % keys.size()];
    const bool there = values.count(k) != 0;
    const unsigned op = next() % 10;
    if (op < 5) {
      auto* e = lru.find(k, now);
      ASSERT_EQ(e != nullptr, there) << "key " << k << " at step " << now;
      if (!e) continue;
      EXPECT_EQ(e->value, values[k]);
      EXPECT_EQ(static_cast<const void*>(e), places[k]) << "an entry moved in memory";
      order.remove(k);
      order.push_front(k);
    } else if (op < 8) {
      if (there) continue;
      auto& e = lru.insert(k, static_cast<int>(now), now, k % 7);
      values[k] = static_cast<int>(now);
      places[k] = &e;
      order.push_front(k);
      bytes += k % 7;
    } else if (op < 9) {
      auto* e = lru.find(k, now);
      ASSERT_EQ(e != nullptr, there);
      if (!e) continue;
      lru.erase(*e, [](int&) {});
      values.erase(k);
      order.remove(k);
      bytes -= k % 7;
    } else {
      int most = static_cast<int>(next() % 4);
      int gone = lru.trim(most, [](const auto&) { return true; }, [](int&) {});
      ASSERT_EQ(gone, std::min<int>(most, static_cast<int>(order.size())));
      for (int i = 0; i < gone; ++i) {
        bytes -= order.back() % 7;
        values.erase(order.back());
        order.pop_back();
      }
    }
    ASSERT_EQ(lru.size(), order.size());
    ASSERT_EQ(lru.bytes(), bytes);
  }
  std::vector<std::uint64_t> seen;
  for (const auto& e : lru) seen.push_back(e.key);
  EXPECT_EQ(seen, std::vector<std::uint64_t>(order.begin(), order.end()));
  for (std::uint64_t k : keys) EXPECT_EQ(lru.find(k, 0) != nullptr, values.count(k) != 0) << k;
  lru.clear([](int&) {});
  EXPECT_EQ(lru.size(), 0u);
  for (std::uint64_t k : keys) EXPECT_EQ(lru.find(k, 0), nullptr);
}

}  // namespace

#include <gtest/gtest.h>
#include "platform/headless/headless_platform.hpp"

namespace {
std::shared_ptr<plat::PcmSound> tone(double ms) {
  auto p = std::make_shared<plat::PcmSound>();
  p->samples.assign(static_cast<size_t>(ms * 44.1), 0.5f);
  return p;
}
}  // namespace

TEST(HeadlessSound, RecordsCallsAndFollowsVirtualTime) {
  plat::HeadlessPlatform hp;
  hp.sound.add("loop", tone(1000));
  hp.advance(250);
  auto ch = hp.platform().sound.play("loop", 300, 3, 0.8);
  ASSERT_EQ(hp.sound.calls().size(), 1u);
  const auto& c = hp.sound.calls()[0];
  EXPECT_EQ(c.name, "loop");
  EXPECT_EQ(c.startMs, 300);
  EXPECT_EQ(c.loops, 3);
  EXPECT_EQ(c.volume, 0.8);
  EXPECT_EQ(c.atMs, 250);

  // Each loop replays from the start offset: 700 ms a round, three rounds.
  EXPECT_DOUBLE_EQ(ch->position(), 300);
  hp.advance(600);
  EXPECT_DOUBLE_EQ(ch->position(), 900);
  hp.advance(200);  // 800 into a 700 ms round
  EXPECT_DOUBLE_EQ(ch->position(), 400);
  EXPECT_TRUE(ch->playing());
  hp.advance(1400);  // 2200 ms: past three rounds
  EXPECT_FALSE(ch->playing());
  EXPECT_DOUBLE_EQ(ch->position(), 1000);

  auto once = hp.sound.play("loop", 0, 0, 1);
  hp.advance(123);
  once->stop();
  hp.advance(500);
  EXPECT_DOUBLE_EQ(once->position(), 123);  // a stopped channel keeps its place
  EXPECT_FALSE(once->playing());

  auto unknown = hp.sound.play("nope", 40, 1, 1);
  ASSERT_NE(unknown, nullptr);
  EXPECT_FALSE(unknown->playing());
  EXPECT_FALSE(hp.sound.calls().back().known);
  EXPECT_EQ(hp.sound.count("loop"), 2);
}

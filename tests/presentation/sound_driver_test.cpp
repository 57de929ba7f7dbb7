// The sound driver: throttles, volumes, and which music runs in which state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "support/game_harness.hpp"

namespace {

// Tells the looping tracks from one-shot effects in the call log, since one playSounds call may
// start both.
bool isLoop(const std::string& n) { return n == "s_Main" || n == "s_Menu" || n == "s_Boss" || n == "s_Beam"; }

// Drives g.playSounds(), which empties g.soundsList, plays the effects it names and starts or
// stops the music and beam channels to suit the game state. The recording sound logs each play
// call, and the channels tell what is still running. Both g and snd refer into h, so h must stay
// declared first.
struct Driver : ::testing::Test {
  GameHarness h;
  GameRoot& g = h.game();
  plat::RecordingSound& snd = h.platform().sound;

  void SetUp() override {
    // In play, no menu: the level track would start on the first call; let it, then watch.
    g.gamePaused = false;
    g.inAnyMenu = false;
    g.playSounds();
    snd.clearCalls();
  }
  // Plays one tick's queue; returns the effect sounds played (name and volume).
  std::vector<plat::RecordingSound::PlayCall> tick(std::vector<std::string> queue) {
    // Clearing the log first limits the result to this tick. Loops are left out because a change
    // of state can start music in the same call.
    snd.clearCalls();
    g.soundsList = std::move(queue);
    g.playSounds();
    std::vector<plat::RecordingSound::PlayCall> out;
    for (const auto& c : snd.calls())
      if (!isLoop(c.name)) out.push_back(c);
    return out;
  }
  std::vector<std::string> names(const std::vector<plat::RecordingSound::PlayCall>& calls) {
    std::vector<std::string> v;
    for (const auto& c : calls) v.push_back(c.name);
    return v;
  }
  // Gives the state after a call, whichever call started the track. A channel that is null counts
  // as not playing.
  std::set<std::string> playing() const {
    std::set<std::string> s;
    if (g.chan_Main && g.chan_Main->playing()) s.insert("main");
    if (g.chan_Boss && g.chan_Boss->playing()) s.insert("boss");
    if (g.chan_Menu && g.chan_Menu->playing()) s.insert("menu");
    if (g.chan_Beam && g.chan_Beam->playing()) s.insert("beam");
    return s;
  }
  // Gives the loops started since the log was last cleared, so a track that merely plays on is in
  // playing() but not here.
  std::vector<std::string> startedLoops() const {
    std::vector<std::string> v;
    for (const auto& c : snd.calls())
      if (isLoop(c.name)) v.push_back(c.name);
    return v;
  }
};

TEST_F(Driver, ThrottleGroupsLetOneSoundThroughEveryOtherTick) {
  struct Case {
    const char* what;
    // The two lists run side by side: played[i] is what may be heard from the queue ticks[i], so
    // they need the same length.
    std::vector<std::vector<std::string>> ticks;
    std::vector<std::vector<std::string>> played;
  };
  // In the first row one boom plays and the other two of that tick are dropped, the second tick is
  // skipped and the third plays again. Within a group the name queued first wins, so coin before
  // pup gives s_Coin.
  const Case cases[] = {
      {"three kills, then one a tick",
       {{"boom", "boom", "boom"}, {"boom"}, {"boom"}},
       {{"s_Boom"}, {}, {"s_Boom"}}},
      {"kill and faint explosion share the group",
       {{"boom", "boomq"}},
       {{"s_Boom"}}},
      {"coin and power-up share the group", {{"coin", "pup"}}, {{"s_Coin"}}},
      {"rebounds share the group", {{"phitP", "eshit"}, {"eshit"}}, {{"s_reboundP"}, {}}},
      {"unthrottled sounds all play",
       {{"eshoot", "eshoot", "phit", "phit", "phit"}},
       {{"s_eShoot", "s_eShoot", "s_pHit", "s_pHit", "s_pHit"}}},
      {"groups are independent", {{"boom", "coin", "eshit"}}, {{"s_Boom", "s_Coin", "s_rebound"}}},
      {"unknown names play nothing", {{"nope", "BOOM", ""}}, {{}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one game, so a count left by the case before could hold back the first sound
    // of this one.
    g.sBoomTicks = g.sCoinTicks = g.sHitTicks = 0;
    for (size_t i = 0; i < c.ticks.size(); ++i) {
      EXPECT_EQ(names(tick(c.ticks[i])), c.played[i]) << "tick " << i;
      EXPECT_TRUE(g.soundsList.empty());
    }
  }
}

TEST_F(Driver, VolumesAndStartPositionsFollowTheMusicSwitch) {
  struct Case {
    const char* text;
    bool muteM;
    const char* sound;
    double startMs, volume;
  };
  // Some effects are quieter with the music off: boom goes from 0.8 to 0.6 and boomq from 0.6 to
  // 0.3. The coin stays at 0.7 either way.
  const Case cases[] = {
      {"boom", false, "s_Boom", 50, 0.8},  {"boom", true, "s_Boom", 50, 0.6},
      {"boomq", false, "s_Boom", 50, 0.6}, {"boomq", true, "s_Boom", 50, 0.3},
      {"pgun", false, "s_Gun", 0, 0.6},    {"pgun", true, "s_Gun", 0, 0.3},
      {"pup", false, "s_Pup", 150, 0.9},   {"pup", true, "s_Pup", 150, 0.7},
      {"coin", false, "s_Coin", 0, 0.7},   {"coin", true, "s_Coin", 0, 0.7},
      {"rocket", true, "s_Rocket", 0, 0.7}, {"mother", false, "s_Mother", 0, 0.3},
      {"tense", false, "s_Tension", 0, 0.7}, {"click", false, "s_Button", 0, 0.7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.muteM ? " music off" : " music on"));
    g.muteM = c.muteM;
    g.sBoomTicks = g.sCoinTicks = g.sHitTicks = 0;
    auto calls = tick({c.text});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, c.sound);
    EXPECT_DOUBLE_EQ(calls[0].startMs, c.startMs);
    EXPECT_DOUBLE_EQ(calls[0].volume, c.volume);
    // One-shot effects must not be started as loops.
    EXPECT_LE(calls[0].loops, 1);
  }
}

TEST_F(Driver, EffectsOffPlaysNothingAndFreezesThrottles) {
  g.muteS = true;
  // A count of 3 shows the freeze: if the throttle moved on while effects are off, it would differ
  // after the call. The queue is emptied all the same, so old sounds do not burst out when effects
  // come back.
  g.sBoomTicks = 3;
  EXPECT_TRUE(tick({"boom", "eshoot", "click"}).empty());
  EXPECT_TRUE(g.soundsList.empty());
  EXPECT_EQ(g.sBoomTicks, 3);
}

TEST_F(Driver, MusicFollowsTheGameState) {
  struct Step {
    const char* what;
    std::function<void(GameRoot&)> set;
    std::vector<std::string> starts;  // loops started by this call
    std::set<std::string> after;      // channels playing afterwards
  };
  // The steps build on one another in a single game, and each changes only the fields it names. A
  // step added or moved therefore changes what the later ones start from. For example, "menus
  // while paused" still has inAnyMenu set by the tally step.
  const std::vector<Step> steps = {
      {"level plays", [](GameRoot&) {}, {}, {"main"}},
      {"pause stops the level track",
       [](GameRoot& g) {
         g.gamePaused = true;
         g.mainMusicPos = 1234;  // the pause menu saved its place
       },
       {}, {}},
      {"resume starts it where it was", [](GameRoot& g) { g.gamePaused = false; }, {"s_Main"}, {"main"}},
      {"boss entrance keeps the level track",
       [](GameRoot& g) {
         g.bossMode = g.endBoss = true;
         // Tick 400 is the last with the level track. It plays on without a restart, and the swap
         // comes at 401.
         g.bossTicks = 400;
       },
       {}, {"main"}},
      {"boss tick 401 starts the boss track", [](GameRoot& g) { g.bossTicks = 401; }, {"s_Boss"}, {"boss"}},
      {"boss fight goes on", [](GameRoot& g) { g.bossTicks = 402; }, {}, {"boss"}},
      {"pause during the fight", [](GameRoot& g) { g.gamePaused = true; g.bossMusicPos = 777; }, {}, {}},
      {"resume the fight", [](GameRoot& g) { g.gamePaused = false; }, {"s_Boss"}, {"boss"}},
      {"boss dies, track plays on", [](GameRoot& g) { g.bossReady = false; g.bossHealth = 0; }, {}, {"boss"}},
      {"tally opens the menu track",
       [](GameRoot& g) {
         g.inMenu_End = true;
         g.inAnyMenu = true;
       },
       {"s_Menu"}, {"menu"}},
      {"menus while paused keep it", [](GameRoot& g) { g.inMenu_End = false; g.gamePaused = true; }, {}, {"menu"}},
      {"music off stops everything", [](GameRoot& g) { g.muteM = true; }, {}, {}},
      {"and starts nothing", [](GameRoot& g) { g.inAnyMenu = false; g.gamePaused = false; g.bossMode = false; }, {}, {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.set(g);
    // Cleared after the state change, so that starts holds only what this one call began.
    snd.clearCalls();
    g.playSounds();
    EXPECT_EQ(startedLoops(), s.starts);
    EXPECT_EQ(playing(), s.after);
  }
}

TEST_F(Driver, TracksStartFromTheirSavedPlaceWithTheirLoopsAndVolume) {
  // SetUp has left the level track running, and a running track does not start again. The pause
  // stops it so that the resume must use the new place and volume.
  g.gamePaused = true;
  g.playSounds();
  g.mainMusicPos = 2500;
  g.mVol = 0.25;
  g.gamePaused = false;
  snd.clearCalls();
  g.playSounds();
  ASSERT_EQ(snd.calls().size(), 1u);
  EXPECT_EQ(snd.calls()[0].name, "s_Main");
  EXPECT_DOUBLE_EQ(snd.calls()[0].startMs, 2500);
  EXPECT_EQ(snd.calls()[0].loops, 999);
  // The volume is 0.5 plus mVol, so 0.25 gives 0.75. The same value is left in trans_m.
  EXPECT_DOUBLE_EQ(snd.calls()[0].volume, 0.75);
  EXPECT_DOUBLE_EQ(g.trans_m.volume, 0.75);
}

TEST_F(Driver, PauseDuringABossEntranceSilencesTheLevelTrackUntilTheFight) {
  g.bossMode = g.endBoss = true;
  // The tick count stays at 100 for the whole test, well short of the 401 that starts the boss
  // track by itself.
  g.bossTicks = 100;
  g.playSounds();
  EXPECT_EQ(playing(), std::set<std::string>{"main"});
  g.gamePaused = true;
  g.playSounds();
  g.gamePaused = false;
  // Once stopped, the level track is not taken up again during the entrance, and these calls give
  // it five chances to do so.
  for (int t = 0; t < 5; ++t) g.playSounds();
  EXPECT_TRUE(playing().empty());
  // The flag alone is enough to start the boss track, whatever bossTicks says.
  g.bossReady = true;
  g.playSounds();
  EXPECT_EQ(playing(), std::set<std::string>{"boss"});
}

TEST_F(Driver, MusicVolumeFromTheRecordIsKeptBetweenSilentAndFull) {
  struct Case {
    double mVol, volume;
  };
  // The sum 0.5 + mVol is held between 0 and 1: 0.9 gives 1.4 and so 1.0, and -0.7 gives -0.2 and
  // so 0. NaN has to end as silence, though an ordinary clamp would pass it through because its
  // comparisons are all false.
  const Case cases[] = {{0, 0.5},    {0.3, 0.8},  {0.9, 1.0},   {-0.7, 0.0},
                        {1e300, 1.0}, {-1e300, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
                        {std::numeric_limits<double>::infinity(), 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mVol);
    g.mVol = c.mVol;
    g.gamePaused = true;  // stop the level track
    g.playSounds();
    g.gamePaused = false;
    snd.clearCalls();
    g.playSounds();
    ASSERT_EQ(startedLoops(), std::vector<std::string>{"s_Main"});
    EXPECT_DOUBLE_EQ(snd.calls()[0].volume, c.volume);
    if (std::isnan(c.mVol)) {
      // NaN is not equal to itself, so the unchanged value needs a test of its own.
      EXPECT_TRUE(std::isnan(g.mVol));
    } else {
      EXPECT_EQ(g.mVol, c.mVol);  // the stored value stays as it was
    }
  }
}

TEST_F(Driver, BeamLoopRunsDuringTheStrikeOfShipsOneAndFive) {
  g.addActive = true;
  g.addType = addStrike;
  g.playerType = shipBeam;
  snd.clearCalls();
  g.playSounds();
  // The level track is already running from SetUp, so the beam is the only loop this call may
  // start.
  ASSERT_EQ(startedLoops(), std::vector<std::string>{"s_Beam"});
  EXPECT_DOUBLE_EQ(snd.calls()[0].startMs, 300);
  EXPECT_EQ(snd.calls()[0].loops, 999);
  // The beam goes above 1; the limit on the music volume does not apply to it.
  EXPECT_DOUBLE_EQ(snd.calls()[0].volume, 1.2);
  g.playSounds();
  EXPECT_TRUE(playing().count("beam"));

  g.gamePaused = true;  // a paused tick stops it...
  g.playSounds();
  EXPECT_FALSE(playing().count("beam"));
  g.gamePaused = false;  // ...and the next one starts it again from 300 ms (with the level track)
  snd.clearCalls();
  g.playSounds();
  EXPECT_EQ(snd.count("s_Beam"), 1);
  // No time passes between the start and this check, so the position is still the start position.
  EXPECT_DOUBLE_EQ(g.chan_Beam->position(), 300);

  g.addActive = false;
  g.playSounds();
  EXPECT_FALSE(playing().count("beam"));

  // Ship 5: silent after tick 110 of its strike, for the rest of it.
  g.playerType = shipBlackHole;
  g.addActive = true;
  // Tick 110 is the last one with the beam, and 111 the first without.
  g.allyTicks = 110;
  g.playSounds();
  EXPECT_TRUE(playing().count("beam"));
  g.allyTicks = 111;
  g.playSounds();
  // The second call makes sure that the stopped beam is not simply started again on the next tick.
  g.playSounds();
  EXPECT_FALSE(playing().count("beam"));

  // Other ships and other specials have no beam.
  for (int ship : {shipAllies, shipRockets, shipComet}) {
    g.playerType = ship;
    // Back to zero, so that the silence is due to the ship and not to the tick limit tested above.
    g.allyTicks = 0;
    snd.clearCalls();
    g.playSounds();
    EXPECT_TRUE(startedLoops().empty()) << ship;
  }
  g.playerType = shipBeam;
  // The right ship with another special: both have to match.
  g.addType = addShield;
  snd.clearCalls();
  g.playSounds();
  EXPECT_TRUE(startedLoops().empty());

  // Sound effects off: never sounds.
  g.addType = addStrike;
  // Ship and special are right again, so the effects switch is the only thing that can keep the
  // beam quiet.
  g.muteS = true;
  g.playSounds();
  EXPECT_FALSE(playing().count("beam"));
}

}  // namespace

namespace {

// Whole ticks from start-up: the main menu's own track, and its title animation's boom,
// which keeps quiet while sound effects are off.
TEST(DriverInTheMainMenu, MenuTrackAndTitleBoomFollowTheSwitches) {
  struct Case {
    bool muteS, muteM;
    int booms, menuStarts;
  };
  const Case cases[] = {{false, false, 1, 1}, {true, false, 0, 1}, {false, true, 1, 0}, {true, true, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "effects off " << c.muteS << ", music off " << c.muteM);
    GameHarness h;
    // Each case has its own game, and the switches are set before its first tick so that nothing
    // starts under the defaults. 60 ticks are enough to pass the title's boom at frame 42.
    h.game().muteS = c.muteS;
    h.game().muteM = c.muteM;
    h.tick(60);
    const auto& calls = h.platform().sound.calls();
    int menu = 0;
    for (const auto& call : calls)
      if (call.name == "s_Menu" && call.loops == 999) {
        ++menu;
        EXPECT_DOUBLE_EQ(call.startMs, 0);
        EXPECT_DOUBLE_EQ(call.volume, 0.5);
      }
    EXPECT_EQ(menu, c.menuStarts);
    EXPECT_EQ(h.platform().sound.count("s_Boom"), c.booms);
    // This needs a channel object even in the cases where the track has never been started.
    EXPECT_EQ(h.game().chan_Menu->playing(), c.menuStarts == 1);
  }
}

}  // namespace

// The thirty bosses fought through the game's own part, turret and boss passes, tick by tick
// from the end of the entrance to the death: the rig stands where the ship can reach it, and
// every phase carries the boss far enough for a player to see it move.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/boss_fight_fixture.hpp"

namespace {

constexpr double kEdge = 8;       // how far inside the field a centre must stand
constexpr double kHudStrip = 47;  // the HUD's top strip covers y 0..46
constexpr double kLeastMove = 40;
constexpr int kGuard = 6000;      // ticks a fight may take before the test calls it stuck

bool onField(double x, double y) {
  return x >= kEdge && x <= 500 - kEdge && y >= kHudStrip + kEdge && y <= 600 - kEdge;
}

// Where the boss waited before each flight, by phase.
struct Rest {
  int phase;
  double x, y;
};

struct FightLog {
  std::vector<std::string> off;  // the first few turrets and circles seen off the field
  std::vector<Rest> rests;
  bool died = false;
};

class BossFights : public BossFixture {
 protected:
  // One tick of the boss side, as the game step runs it.
  void bossPasses() {
    g.allowWings = true;
    g.allowWeps = true;
    g.droneLoop();
    g.loopTurrets();
    g.bossLoop();
    g.eShotSpawn.clear();
  }

  // A fight played as a steady player plays it: phase 0 lasts a whole round of the boss's first
  // path, a hit then takes it to its break-up, the break-up runs its course, and the bare boss
  // falls after a whole round of its last path.
  FightLog fight(int kind) {
    FightLog log;
    callIn(kind, kind == mainBoss);
    for (int i = 0; i < kGuard && !g.bossReady; ++i) bossPasses();
    if (!g.bossReady) return log;
    const std::size_t round0 = g.bossPath[0].size() + 1, round2 = g.bossPath[1].size() + 1;
    std::size_t inPhase[3] = {0, 0, 0};
    for (int tick = 0; tick < kGuard; ++tick) {
      const int waited = g.bossMoveTicks, phase = g.bossLevel;
      const double x = g.theBoss->x, y = g.theBoss->y;
      bossPasses();
      if (g.bossHealth <= 0) {
        log.died = true;
        return log;
      }
      if (waited > 0 && g.bossMoveTicks == 0) {
        log.rests.push_back({phase, x, y});
        ++inPhase[phase];
      }
      auto note = [&](const char* what, double px, double py) {
        if (!onField(px, py) && log.off.size() < 4) {
          std::ostringstream s;
          s << what << " at " << px << ", " << py << " (boss at " << g.theBoss->x << ", " << g.theBoss->y
            << ", phase " << g.bossLevel << ", tick " << tick << ")";
          log.off.push_back(s.str());
        }
      };
      for (const PartCircle& c : g.partCols) note("part circle", c.posX, c.posY);
      for (const Turret& t : g.turs)
        if (t.health > 0 && t.clip) note("turret", t.clip->x, t.clip->y);
      if (g.bossLevel == phaseTurrets && inPhase[0] >= round0) g.bossHealth = g.boss->phase1Hp;
      if (g.bossLevel == phaseBare && inPhase[2] >= round2) g.bossHealth = 0;
    }
    return log;
  }
};

// Episode 2 level 1's mini boss keeps its hand-made paths: its first flight is 24 px.
double leastMove(int e, int l, int n) { return e == 2 && l == 1 && n == miniBoss ? 24 : kLeastMove; }

TEST_F(BossFights, EveryRigStaysOnTheFieldAndEveryPhaseMovesTheBoss) {
  int fights = 0;
  for (int e = 1; e <= 3; ++e)
    for (int l = 1; l <= 5; ++l) {
      loadLevel(modeNormal, e, l);
      // A mini boss comes down faster in a level than in the rush, so its spinning parts
      // stand at other angles when it is ready.
      for (auto [kind, rush] : {std::pair{miniBoss, false}, {miniBoss, true}, {mainBoss, false}}) {
        g.gameMode = rush ? modeBosses : modeNormal;
        const FightLog log = fight(kind);
        ++fights;
        std::ostringstream name;
        name << e << "-" << l << "-" << kind << (rush ? " in the rush" : "");
        ASSERT_TRUE(log.died) << name.str() << " never died";
        for (const auto& o : log.off) ADD_FAILURE() << name.str() << ": " << o;

        // The break-up goes on along the first path for as long as its parts take to drain,
        // often less than a wait and a flight, so only the two paths are asked to move.
        bool moved[3] = {false, false, false};
        for (std::size_t i = 1; i < log.rests.size(); ++i) {
          const Rest &a = log.rests[i - 1], &b = log.rests[i];
          if (a.phase != b.phase && !(a.phase <= phaseBreakup && b.phase <= phaseBreakup)) continue;
          const double d = std::hypot(b.x - a.x, b.y - a.y);
          if (d == 0) continue;  // a one-point path: the boss holds its post
          moved[b.phase] = true;
          EXPECT_GE(d, leastMove(e, l, kind))
              << name.str() << " moves only " << d << " px from " << a.x << ", " << a.y << " in phase " << b.phase;
        }
        EXPECT_TRUE(moved[phaseTurrets]) << name.str() << " never moves in phase 0";
        EXPECT_TRUE(moved[phaseBare]) << name.str() << " never moves in phase 2";
      }
    }
  EXPECT_EQ(fights, 45);
}

}  // namespace

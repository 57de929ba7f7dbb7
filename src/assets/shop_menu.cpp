// The shop screen: a 5 x 5 card grid (weapons, wingmen, three rows of passive cards), the
// equipped slots beside each row group, the info panel and the action buttons. The game moves
// the action buttons, the refusal sign and the selection marker; it never writes on the cards.
#include <array>
#include <cmath>
#include <string>
#include "assets/draw_helpers.hpp"
#include "assets/menus_ui.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

using namespace assets::menu_ui;
using plat::Clip;
using plat::ClipPtr;
using plat::Graphics;
using plat::TextAlign;

// Columns are 78 apart for 70-wide cards, which leaves gaps of 8. The last column starts at 18 + 4
// * 78 = 330 and ends at 400, just short of the divider at 406 and the slot column at 414, so a
// wider card or step would run into them.
constexpr double kCardW = 70, kCardH = 58;
constexpr double kGridX = 18, kColStep = 78;
// The first three tops are 76 apart, which leaves 18 units between cards for the headings drawn at
// 46, 122 and 198. The passive rows share one heading and sit 64 apart, a gap of 6. Bands, slots,
// blocker and cards are all laid out against these values.
constexpr std::array<double, 5> kRowY = {64, 140, 216, 280, 344};
constexpr double kSlotX = 414;
// Parks a clip above the top edge instead of removing it, so it stays a child that can be found by
// name and brought back by setting y.
constexpr double kHiddenY = -200;

constexpr std::uint32_t kPassive = 0xB58CFF;
constexpr std::uint32_t kPurple = 0xC04CFF;
constexpr std::uint32_t kCoin = style::kGold;
constexpr std::uint32_t kCoinEdge = 0xB8860B;
constexpr std::uint32_t kWarn = 0xFF5A5A;

// Every row from 2 up gets the passive colour, so row 2 can stand for the whole passive group when
// the bands and slots are coloured.
std::uint32_t rowColour(int row) { return row == 0 ? style::kAccent : (row == 1 ? style::kWingman : kPassive); }

using assets::closedPath;

// Every measure scales with r, so the same coin serves as the heading badge at radius 11 and as
// the small detail at radius 5. It leaves the line style at 0, so a caller that wants to stroke
// more lines afterwards has to set its own again.
void coin(Graphics& g, double cx, double cy, double r) {
  g.lineStyle(r * 0.2, kCoinEdge);
  g.beginFill(kCoin);
  g.drawCircle(cx, cy, r);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(0xFFF4C2, 0.8);
  g.drawRect(cx - r * 0.15, cy - r * 0.55, r * 0.3, r * 1.1);
  g.endFill();
}

// The nose points up at s above the centre, and the wing tips reach 0.8 * s sideways and down. The
// tail point at 0.4 * s is higher than the wing tips, which makes the notch at the back.
void miniShip(Graphics& g, double cx, double cy, double s, std::uint32_t hull) {
  g.lineStyle(1.2, style::kPlayerTrim);
  g.beginFill(hull);
  closedPath(g, {{cx, cy - s}, {cx + s * 0.8, cy + s * 0.8}, {cx, cy + s * 0.4}, {cx - s * 0.8, cy + s * 0.8}});
  g.endFill();
  g.lineStyle(0);
}

void drone(Graphics& g, double cx, double cy) {
  g.lineStyle(1.5, 0x1E6B48);
  g.beginFill(style::kWingman);
  g.drawCircle(cx, cy, 6);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(0xFFFFFF, 0.8);
  g.drawCircle(cx - 1.5, cy - 1.5, 2);
  g.endFill();
}

// Shuriken: a four-bladed star
void iconShuriken(Graphics& g, double cx, double cy) {
  g.lineStyle(1.5, style::kPlayerTrim);
  g.beginFill(style::kPlayerShot);
  // Outer tips at 17 alternate with inner corners at 5 on the diagonals. The hole is not cut out:
  // it is a disc painted over the star, so it has to be drawn after it.
  closedPath(g, {{cx, cy - 17}, {cx + 5, cy - 5}, {cx + 17, cy}, {cx + 5, cy + 5},
           {cx, cy + 17}, {cx - 5, cy + 5}, {cx - 17, cy}, {cx - 5, cy - 5}});
  g.endFill();
  g.beginFill(style::kSpaceDeep);
  g.drawCircle(cx, cy, 3.5);
  g.endFill();
}

// Classic: a fan of small shots
void iconClassic(Graphics& g, double cx, double cy) {
  for (int i = -2; i <= 2; ++i) {
    // Screen y grows downward, so -90 degrees points up. The five rays run from -126 to -54
    // degrees, each with dots 15 and 22 units from a point 10 below the centre.
    const double a = (-90 + i * 18) * M_PI / 180;
    for (int k = 1; k <= 2; ++k) {
      g.beginFill(style::kPlayerShot);
      g.drawCircle(cx + std::cos(a) * (8 + k * 7), cy + 10 + std::sin(a) * (8 + k * 7), 2.6);
      g.endFill();
    }
  }
  miniShip(g, cx, cy + 12, 6, style::kPlayerHull);
}

// Wave: shots riding a sine
void iconWave(Graphics& g, double cx, double cy) {
  g.lineStyle(2, style::kPlayerTrim, 0.8);
  g.moveTo(cx - 18, cy);
  // One wave takes 18 steps of one unit, so the 36 segments draw exactly two waves of height 9.
  for (int i = 1; i <= 36; ++i) g.lineTo(cx - 18 + i, cy + 9 * std::sin(i * M_PI / 9));
  g.lineStyle(0);
  for (int i = 0; i < 4; ++i) {
    g.beginFill(style::kPlayerShot);
    // The offsets 4.5, 13.5, 22.5 and 31.5 are the quarter points of the 18-unit wave, where the
    // sine is 1, -1, 1 and -1. The dots therefore sit on its crests and troughs; a change to the
    // curve's period or start has to be made here too.
    g.drawCircle(cx - 13.5 + i * 9, cy + 9 * std::sin((4.5 + i * 9) * M_PI / 9), 3.2);
    g.endFill();
  }
}

// Curved: two arcs bending aside
void iconCurved(Graphics& g, double cx, double cy) {
  g.lineStyle(3, style::kPlayerShot);
  g.moveTo(cx - 4, cy + 16);
  g.curveTo(cx - 6, cy - 6, cx - 18, cy - 14);
  g.moveTo(cx + 4, cy + 16);
  g.curveTo(cx + 6, cy - 6, cx + 18, cy - 14);
  g.lineStyle(0);
  g.beginFill(0xFFFFFF);
  g.drawCircle(cx - 18, cy - 14, 3);
  g.drawCircle(cx + 18, cy - 14, 3);
  g.endFill();
}

// Beams: a thick beam with its glow
void iconBeams(Graphics& g, double cx, double cy) {
  g.beginFill(style::kPlayerGlow, 0.25);
  g.drawRoundRect(cx - 10, cy - 19, 20, 38, 8);
  g.endFill();
  g.beginFill(style::kPlayerShot);
  g.drawRoundRect(cx - 5, cy - 19, 10, 38, 5);
  g.endFill();
  g.beginFill(0xFFFFFF);
  g.drawRect(cx - 1.5, cy - 19, 3, 38);
  g.endFill();
}

// Laser wingman: a thin bright line from the drone
void iconLaserWingman(Graphics& g, double cx, double cy) {
  g.lineStyle(3, style::kWingman, 0.35);
  g.moveTo(cx + 6, cy + 8);
  g.lineTo(cx + 6, cy - 20);
  g.lineStyle(1.2, 0xFFFFFF);
  g.moveTo(cx + 6, cy + 8);
  g.lineTo(cx + 6, cy - 20);
  g.lineStyle(0);
  drone(g, cx + 6, cy + 12);
}

// Rocket wingman
void iconRocketWingman(Graphics& g, double cx, double cy) {
  g.beginFill(0xDDEEFF);
  closedPath(g, {{cx + 2, cy - 18}, {cx + 7, cy - 8}, {cx + 7, cy + 6}, {cx - 3, cy + 6}, {cx - 3, cy - 8}});
  g.endFill();
  g.beginFill(style::kWingman);
  closedPath(g, {{cx - 3, cy}, {cx - 8, cy + 8}, {cx - 3, cy + 6}});
  closedPath(g, {{cx + 7, cy}, {cx + 12, cy + 8}, {cx + 7, cy + 6}});
  g.endFill();
  g.beginFill(style::kGold, 0.9);
  closedPath(g, {{cx - 2, cy + 7}, {cx + 6, cy + 7}, {cx + 2, cy + 17}});
  g.endFill();
}

// Particle Shower: a spray out of the drone
void iconParticleShower(Graphics& g, double cx, double cy) {
  for (int i = 0; i < 11; ++i) {
    // The spray covers -150 to -30 degrees in steps of 12, while i % 3 cycles the distance through
    // 10, 16 and 22 so the dots look scattered but come out the same on every redraw.
    const double a = (-150 + i * 12) * M_PI / 180;
    const double d = 10 + (i % 3) * 6;
    g.beginFill(i % 2 ? style::kWingman : 0xFFFFFF);
    g.drawCircle(cx + std::cos(a) * d, cy + 10 + std::sin(a) * d, 1.8 + (i % 2));
    g.endFill();
  }
  drone(g, cx, cy + 10);
}

// Electric: bolts round a charged ring
void iconElectric(Graphics& g, double cx, double cy) {
  g.lineStyle(1.5, style::kWingman, 0.6);
  g.drawCircle(cx, cy, 15);
  g.lineStyle(2, 0xE9FFF3);
  for (int i = 0; i < 4; ++i) {
    // The bolts lie on the diagonals. (ux, uy) points outward and (-uy, ux) is at right angles to
    // it, so the 4 and 3 unit side steps make the zigzag and all four bolts are turned copies of
    // one shape, crossing the ring at 15.
    const double a = i * M_PI / 2 + M_PI / 4;
    const double ux = std::cos(a), uy = std::sin(a);
    g.moveTo(cx + ux * 8, cy + uy * 8);
    g.lineTo(cx + ux * 13 - uy * 4, cy + uy * 13 + ux * 4);
    g.lineTo(cx + ux * 16 + uy * 3, cy + uy * 16 - ux * 3);
    g.lineTo(cx + ux * 21, cy + uy * 21);
  }
  g.lineStyle(0);
  drone(g, cx, cy);
}

// Targeted: a reticle ahead of the drone
void iconTargeted(Graphics& g, double cx, double cy) {
  g.lineStyle(2, style::kWingman);
  g.drawCircle(cx, cy - 4, 12);
  g.moveTo(cx - 18, cy - 4);
  g.lineTo(cx - 8, cy - 4);
  g.moveTo(cx + 8, cy - 4);
  g.lineTo(cx + 18, cy - 4);
  g.moveTo(cx, cy - 22);
  g.lineTo(cx, cy - 12);
  g.lineStyle(0);
  g.beginFill(0xFFFFFF);
  g.drawCircle(cx, cy - 4, 2.5);
  g.endFill();
  drone(g, cx, cy + 15);
}

// Purples: a purple power-up orb
void iconPurples(Graphics& g, double cx, double cy) {
  g.beginFill(kPurple, 0.3);
  g.drawCircle(cx, cy, 18);
  g.endFill();
  g.lineStyle(2, 0xF0D0FF);
  g.beginFill(kPurple);
  g.drawCircle(cx, cy, 12);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(0xFFFFFF, 0.8);
  g.drawCircle(cx - 4, cy - 4, 3.5);
  g.endFill();
}

// Money: a stack of coins and a big one
void iconMoney(Graphics& g, double cx, double cy) {
  // The stack is drawn from the bottom up. Each ellipse is 8 high but only 6 above the last, so it
  // overlaps the one below, and the big coin goes over the pile at the end.
  for (int i = 0; i < 3; ++i) {
    g.lineStyle(1.2, kCoinEdge);
    g.beginFill(kCoin);
    g.drawEllipse(cx - 18, cy + 8 - i * 6, 20, 8);
    g.endFill();
  }
  coin(g, cx + 8, cy - 2, 11);
}

// Coin Salvager: a coin inside a circling arrow
void iconCoinSalvager(Graphics& g, double cx, double cy) {
  g.lineStyle(2.5, style::kAccent);
  g.moveTo(cx + 16, cy);
  // Three quarter turns, each with its control point on a corner of the surrounding square, run
  // from the right over the top and left to the bottom. The path arrives there heading right,
  // which is why the arrowhead points right.
  g.curveTo(cx + 16, cy - 16, cx, cy - 16);
  g.curveTo(cx - 16, cy - 16, cx - 16, cy);
  g.curveTo(cx - 16, cy + 16, cx, cy + 16);
  g.lineStyle(0);
  g.beginFill(style::kAccent);
  closedPath(g, {{cx - 2, cy + 11}, {cx + 6, cy + 16}, {cx - 2, cy + 21}});
  g.endFill();
  coin(g, cx, cy, 9);
}

// Dodger: a bullet glancing past the ship
void iconDodger(Graphics& g, double cx, double cy) {
  g.lineStyle(2, style::kAdrenaline, 0.8);
  g.moveTo(cx - 18, cy - 16);
  g.curveTo(cx + 2, cy - 2, cx + 16, cy - 18);
  g.lineStyle(1.5, style::kBulletRim);
  g.beginFill(style::kBulletCore);
  g.drawCircle(cx + 16, cy - 18, 4);
  g.endFill();
  miniShip(g, cx - 2, cy + 8, 10, style::kPlayerHull);
}

// Close Range Addrenaline: a burst right at the ship's nose
void iconCloseRange(Graphics& g, double cx, double cy) {
  g.beginFill(style::kEnemyTrim, 0.9);
  closedPath(g, {{cx, cy - 20}, {cx + 4, cy - 12}, {cx + 12, cy - 14}, {cx + 7, cy - 7}, {cx, cy - 4},
           {cx - 7, cy - 7}, {cx - 12, cy - 14}, {cx - 4, cy - 12}});
  g.endFill();
  miniShip(g, cx, cy + 8, 10, style::kPlayerHull);
  g.beginFill(style::kAdrenaline);
  closedPath(g, {{cx + 13, cy - 2}, {cx + 20, cy - 2}, {cx + 15, cy + 6}, {cx + 20, cy + 6}, {cx + 10, cy + 18},
           {cx + 13, cy + 8}, {cx + 9, cy + 8}});
  g.endFill();
}

// Coin Magnet
void iconCoinMagnet(Graphics& g, double cx, double cy) {
  g.lineStyle(7, style::kEnemyHull);
  g.moveTo(cx - 10, cy - 16);
  g.lineTo(cx - 10, cy);
  g.curveTo(cx - 10, cy + 12, cx, cy + 12);
  g.curveTo(cx + 10, cy + 12, cx + 10, cy);
  g.lineTo(cx + 10, cy - 16);
  g.lineStyle(0);
  g.beginFill(0xDDE6F0);
  g.drawRect(cx - 13.5, cy - 20, 7, 6);
  g.drawRect(cx + 6.5, cy - 20, 7, 6);
  g.endFill();
  coin(g, cx + 15, cy - 14, 5);
}

// Big Green Heart
void iconBigGreenHeart(Graphics& g, double cx, double cy) {
  g.lineStyle(2, 0x1E8A36);
  g.beginFill(style::kHealth);
  // The outline starts and ends at the bottom tip, so it closes itself without closedPath.
  g.moveTo(cx, cy + 16);
  g.curveTo(cx - 20, cy + 2, cx - 16, cy - 8);
  g.curveTo(cx - 10, cy - 18, cx, cy - 8);
  g.curveTo(cx + 10, cy - 18, cx + 16, cy - 8);
  g.curveTo(cx + 20, cy + 2, cx, cy + 16);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(0xFFFFFF, 0.9);
  g.drawRect(cx - 2, cy - 8, 4, 14);
  g.drawRect(cx - 7, cy - 3, 14, 4);
  g.endFill();
}

// Slow Motion: an hourglass
void iconSlowMotion(Graphics& g, double cx, double cy) {
  g.lineStyle(2, style::kPlayerHull);
  g.beginFill(style::kPanel);
  // The path passes through the centre twice, and that pinches a single outline into two
  // triangles.
  closedPath(g, {{cx - 11, cy - 16}, {cx + 11, cy - 16}, {cx, cy}, {cx + 11, cy + 16}, {cx - 11, cy + 16}, {cx, cy}});
  g.endFill();
  g.lineStyle(0);
  g.beginFill(style::kGold);
  closedPath(g, {{cx - 5, cy - 8}, {cx + 5, cy - 8}, {cx, cy - 2}});
  closedPath(g, {{cx, cy + 5}, {cx + 8, cy + 14}, {cx - 8, cy + 14}});
  g.endFill();
  g.beginFill(style::kPlayerHull);
  g.drawRect(cx - 14, cy - 19, 28, 3);
  g.drawRect(cx - 14, cy + 16, 28, 3);
  g.endFill();
}

// Missile Scrambler: a missile knocked off its line
void iconMissileScrambler(Graphics& g, double cx, double cy) {
  g.lineStyle(1.5, style::kEnemyDark);
  g.beginFill(style::kEnemyTrim);
  closedPath(g, {{cx - 14, cy + 10}, {cx + 6, cy - 6}, {cx + 12, cy - 12}, {cx + 8, cy - 3}, {cx - 10, cy + 14}});
  g.endFill();
  g.lineStyle(2, style::kAccent);
  for (int i = 0; i < 3; ++i) {
    g.moveTo(cx - 6 + i * 7, cy - 18);
    g.lineTo(cx - 2 + i * 7, cy - 12);
    g.lineTo(cx - 7 + i * 7, cy - 8);
  }
  g.lineStyle(0);
}

// Courtesy Ship: a small quick ship with speed lines
void iconCourtesyShip(Graphics& g, double cx, double cy) {
  g.lineStyle(2, style::kPlayerGlow, 0.7);
  for (int i = -1; i <= 1; ++i) {
    g.moveTo(cx + i * 7, cy + 10);
    g.lineTo(cx + i * 7, cy + 20 - std::abs(i) * 3);
  }
  g.lineStyle(0);
  miniShip(g, cx, cy - 2, 13, style::kPlayerHull);
}

// Kamikaze: a ship diving in flames
void iconKamikaze(Graphics& g, double cx, double cy) {
  g.beginFill(style::kTension);
  closedPath(g, {{cx - 8, cy - 4}, {cx, cy - 22}, {cx + 8, cy - 4}});
  g.endFill();
  g.beginFill(style::kGold);
  closedPath(g, {{cx - 4, cy - 4}, {cx, cy - 15}, {cx + 4, cy - 4}});
  g.endFill();
  g.lineStyle(1.2, style::kPlayerTrim);
  g.beginFill(style::kPlayerHull);
  closedPath(g, {{cx, cy + 18}, {cx + 11, cy - 4}, {cx, cy + 2}, {cx - 11, cy - 4}});
  g.endFill();
  g.lineStyle(0);
}

// Commander: rank chevrons under a star
void iconCommander(Graphics& g, double cx, double cy) {
  g.beginFill(style::kGold);
  // Eleven points are used for a ten-corner star: i = 10 is a full turn past i = 0 and closes the
  // outline. Even steps take the outer radius 8 and odd steps the inner 3.4, 36 degrees apart.
  for (int i = 0; i <= 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = (i % 2 == 0) ? 8 : 3.4;
    if (i == 0) g.moveTo(cx + r * std::cos(a), cy - 10 + r * std::sin(a));
    else g.lineTo(cx + r * std::cos(a), cy - 10 + r * std::sin(a));
  }
  g.endFill();
  g.lineStyle(3.5, style::kWingman);
  for (int i = 0; i < 2; ++i) {
    g.moveTo(cx - 13, cy + 2 + i * 8);
    g.lineTo(cx, cy + 9 + i * 8);
    g.lineTo(cx + 13, cy + 2 + i * 8);
  }
  g.lineStyle(0);
}

// Giant Scraping Rod: a long rod throwing sparks
void iconGiantScrapingRod(Graphics& g, double cx, double cy) {
  g.lineStyle(4, style::kPlayerHull);
  g.moveTo(cx - 18, cy + 16);
  g.lineTo(cx + 14, cy - 16);
  g.lineStyle(0);
  g.beginFill(style::kAccent);
  g.drawCircle(cx + 14, cy - 16, 4);
  g.endFill();
  g.lineStyle(1.5, style::kGold);
  for (int i = 0; i < 5; ++i) {
    // The sparks fan from -20 to 92 degrees, to the right and downward from the rod's tip. They
    // start 6 units out so that they clear the tip's disc of radius 4.
    const double a = (-20 + i * 28) * M_PI / 180;
    g.moveTo(cx + 14 + std::cos(a) * 6, cy - 16 + std::sin(a) * 6);
    g.lineTo(cx + 14 + std::cos(a) * 11, cy - 16 + std::sin(a) * 11);
  }
  g.lineStyle(0);
}

// Adaptive Weapons: three power-up arrows
void iconAdaptiveWeapons(Graphics& g, double cx, double cy) {
  const std::uint32_t c3[3] = {0xFF4D4D, style::kHealth, 0x4D8BFF};
  for (int i = 0; i < 3; ++i) {
    const double x = cx - 13 + i * 13;
    g.beginFill(c3[i]);
    closedPath(g, {{x, cy - 16}, {x + 6, cy - 6}, {x + 2.5, cy - 6}, {x + 2.5, cy + 16}, {x - 2.5, cy + 16},
             {x - 2.5, cy - 6}, {x - 6, cy - 6}});
    g.endFill();
  }
}

// Solar Panel: a cell grid under a small sun
void iconSolarPanel(Graphics& g, double cx, double cy) {
  g.beginFill(style::kGold);
  g.drawCircle(cx + 12, cy - 14, 6);
  g.endFill();
  g.lineStyle(1.5, style::kAccent);
  g.beginFill(0x123A7A);
  closedPath(g, {{cx - 18, cy + 16}, {cx + 14, cy + 16}, {cx + 8, cy - 4}, {cx - 12, cy - 4}});
  g.endFill();
  // The cell lines still use the 1.5 accent stroke set for the panel's edge, so they have to come
  // before the line style is reset.
  g.moveTo(cx - 15, cy + 6);
  g.lineTo(cx + 11, cy + 6);
  g.moveTo(cx - 3, cy - 4);
  g.lineTo(cx - 2, cy + 16);
  g.lineStyle(0);
}

using IconPainter = void (*)(Graphics&, double cx, double cy);

// By shop row and column, as the grid shows them.
constexpr IconPainter kIcons[5][5] = {
    {iconShuriken, iconClassic, iconWave, iconCurved, iconBeams},
    {iconLaserWingman, iconRocketWingman, iconParticleShower, iconElectric, iconTargeted},
    {iconPurples, iconMoney, iconCoinSalvager, iconDodger, iconCloseRange},
    {iconCoinMagnet, iconBigGreenHeart, iconSlowMotion, iconMissileScrambler, iconCourtesyShip},
    {iconKamikaze, iconCommander, iconGiantScrapingRod, iconAdaptiveWeapons, iconSolarPanel},
};

// The picture of one card, centred on (cx, cy), about 44 units across.
void drawIcon(Graphics& g, int row, int col, double cx, double cy) {
  // Clears any stroke the card or slot left behind, so painters that set no line style, such as
  // iconClassic, do not inherit it.
  g.lineStyle(0);
  // Guards the table lookup. A frame of 0, for example, gives column -1 in drawSlot and ends here
  // with no picture instead of reading outside kIcons.
  if (row < 0 || row >= 5 || col < 0 || col >= 5) return;
  kIcons[row][col](g, cx, cy);
}

// Card face: dark panel edged in its row's colour, the picture in the middle.
void drawCard(Graphics& g, int row, int col) {
  // The shadow is drawn first and shifted by (2, 3), so the face covers most of it and the artwork
  // reaches 72 by 61, slightly past the card's nominal 70 by 58.
  const std::uint32_t edge = rowColour(row);
  g.clear();
  g.lineStyle(0);
  g.beginFill(0x000000, 0.45);
  g.drawRoundRect(2, 3, kCardW, kCardH, 8);
  g.endFill();
  g.lineStyle(2, edge, 0.85);
  g.beginFill(style::kPanel);
  g.drawRoundRect(0, 0, kCardW, kCardH, 8);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(edge, 0.10);
  g.drawRoundRect(4, 4, kCardW - 8, kCardH - 8, 6);
  g.endFill();
  drawIcon(g, row, col, kCardW / 2, kCardH / 2);
}

// A slot shows what is equipped; its last frame is the empty slot.
void drawSlot(Graphics& g, int row, int frame, int emptyFrame) {
  // Runs again on each frame change, so the previous picture has to be wiped first.
  g.clear();
  g.lineStyle(2, rowColour(row), 0.9);
  g.beginFill(style::kSpaceDeep, 0.9);
  g.drawRoundRect(0, 0, kCardW, kCardH, 8);
  g.endFill();
  g.lineStyle(0);
  // The empty slot shows a plus sign and returns before the frame is turned into a row and column,
  // because that frame has no entry in kIcons.
  if (frame >= emptyFrame) {
    g.lineStyle(1.5, style::kLocked);
    g.moveTo(kCardW / 2 - 8, kCardH / 2);
    g.lineTo(kCardW / 2 + 8, kCardH / 2);
    g.moveTo(kCardW / 2, kCardH / 2 - 8);
    g.lineTo(kCardW / 2, kCardH / 2 + 8);
    g.lineStyle(0);
    return;
  }
  // Frames count from 1 and columns from 0. Weapon and wingman slots stay in their own row, so
  // frame 3 is column 2.
  int r = row, c = frame - 1;
  if (row >= 2) {  // passive slots are numbered across the three passive rows
    // Frame 8 gives 2 + 7 / 5 = row 3 and 7 % 5 = column 2, the Slow Motion card. Frame 15 gives
    // row 4, column 4, the last card. Reordering the passive rows of kIcons changes what each
    // frame shows.
    r = 2 + (frame - 1) / 5;
    c = (frame - 1) % 5;
  }
  drawIcon(g, r, c, kCardW / 2, kCardH / 2);
}

// The row chooses both the colour and the frame numbering, while y alone places the slot; that is
// how three slots can share row 2.
ClipPtr makeSlot(const std::string& name, int row, double y) {
  // Weapons have five frames, one per card, and no empty state. Wingmen have five plus the empty
  // one, and passive slots have fifteen plus the empty one.
  const int frames = row == 0 ? 5 : (row == 1 ? 6 : 16);
  auto s = Clip::make("shopSlot");
  s->name = name;
  s->x = kSlotX;
  s->y = y;
  s->mouseEnabled = false;
  s->setTotalFrames(frames);
  // For weapons the empty frame is passed as 6, one past the clip's last frame, so frame 5 still
  // draws the fifth weapon. Passing the frame count there would turn it into the plus sign.
  s->onFrameChanged = [row, frames](Clip& self, int frame) { drawSlot(self.graphics(), row, frame, row == 0 ? 6 : frames); };
  // Draws frame 1 directly, so the slot has a picture before any frame change calls the handler.
  drawSlot(s->graphics(), row, 1, row == 0 ? 6 : frames);
  return s;
}

// The refusal sign: steady until played from frame 35, then a short shake and flash.
constexpr int kCantFrames = 50;
// Redraws the whole sign for one frame. Shake and glow both stay 0 outside frames 35 to 49, so all
// other frames give the same resting picture.
void drawCant(Clip& c, int frame) {
  auto& g = c.graphics();
  g.clear();
  double shake = 0, glow = 0;
  if (frame >= 35 && frame < kCantFrames) {
    // t runs from 0 at frame 35 towards 1 at frame 50, so the swing and the flash fade out
    // together. At frame 36 the shake is sin(1.9) * 5 * 14/15, about 4.4 units to the right, and
    // the glow is 14/15.
    const double t = double(frame - 35) / (kCantFrames - 35);
    shake = std::sin((frame - 35) * 1.9) * 5 * (1 - t);
    glow = 1 - t;
  }
  g.lineStyle(0);
  if (glow > 0) {
    g.beginFill(kWarn, 0.35 * glow);
    g.drawRoundRect(shake - 6, -6, 152, 56, 14);
    g.endFill();
  }
  g.lineStyle(2, kWarn);
  g.beginFill(0x2A0A10, 0.95);
  g.drawRoundRect(shake, 0, 140, 44, 10);
  g.endFill();
  g.lineStyle(3, kWarn);
  g.drawCircle(shake + 22, 22, 11);
  g.moveTo(shake + 14, 30);
  g.lineTo(shake + 30, 14);
  g.lineStyle(0);
  // The labels are child clips, not part of the drawing, so they have to be moved by the same
  // shake to stay on the panel. The 40 must match the x given to addText in makeCant.
  if (auto t = c.find("label")) t->x = shake + 40;
  if (auto t = c.find("label2")) t->x = shake + 40;
}

ClipPtr makeCant() {
  auto c = Clip::make("shopCant");
  c->name = "cant";
  c->x = 346;
  c->y = kHiddenY;
  c->mouseEnabled = false;
  addText(*c, "label", 40, 5, 98, 18, "NOT ENOUGH", 11.5, kWarn, TextAlign::Left, true);
  addText(*c, "label2", 40, 22, 98, 18, "COINS", 12, style::kText, TextAlign::Left, true);
  c->setTotalFrames(kCantFrames);
  c->onFrameChanged = [](Clip& self, int frame) { drawCant(self, frame); };
  // Stops on frame 50, which drawCant draws at rest, so the sign ends up still and without glow.
  c->addFrameScript(kCantFrames, [raw = c.get()] { raw->stop(); });
  drawCant(*c, 1);
  return c;
}

// Corner brackets framing the picked card; its origin sits 5 units inside the card's corner.
ClipPtr makeMarker() {
  // Starts off screen at (-100, -200) until a card is picked.
  auto m = Clip::make("shopMarker");
  m->name = "cardS";
  m->x = -100;
  m->y = -200;
  m->mouseEnabled = false;
  auto& g = m->graphics();
  // With the origin 5 units inside the card, the card's corner is at (-5, -5) here and each
  // bracket sits 4 units outside the edge. For the first card at (18, 64) the marker belongs at
  // (23, 69), and its brackets then span (14, 60) to (92, 126).
  const double x0 = -9, y0 = -9, x1 = kCardW - 1, y1 = kCardH - 1, k = 14;
  g.lineStyle(0);
  g.beginFill(0xFFFFFF, 0.08);
  g.drawRoundRect(x0 + 2, y0 + 2, x1 - x0 - 4, y1 - y0 - 4, 8);
  g.endFill();
  g.lineStyle(3.5, 0xFFFFFF);
  g.moveTo(x0, y0 + k); g.lineTo(x0, y0); g.lineTo(x0 + k, y0);
  g.moveTo(x1 - k, y0); g.lineTo(x1, y0); g.lineTo(x1, y0 + k);
  g.moveTo(x1, y1 - k); g.lineTo(x1, y1); g.lineTo(x1 - k, y1);
  g.moveTo(x0 + k, y1); g.lineTo(x0, y1); g.lineTo(x0, y1 - k);
  return m;
}

// A black sheet that clears to reveal the shop. It covers the full screen, so its mouse input is
// off to let clicks reach the controls under it.
ClipPtr makeFade() {
  constexpr int kFrames = 12;
  auto f = Clip::make("shopFade");
  f->name = "fade";
  f->mouseEnabled = false;
  f->graphics().beginFill(0x000000);
  f->graphics().drawRect(0, 0, kW, kH);
  f->graphics().endFill();
  f->setTotalFrames(kFrames);
  // Frame 1 is the clear resting state and frame 2 the darkest, at 1 - 1/11 or about 0.91. The
  // alpha then falls evenly to 0 on frame 12, so a fade has to be started from frame 2.
  f->onFrameChanged = [](Clip& c, int frame) { c.alpha = frame <= 1 ? 0 : 1.0 - double(frame - 1) / (kFrames - 1); };
  f->addFrameScript(kFrames, [raw = f.get()] { raw->stop(); });
  f->alpha = 0;
  return f;
}

// Expects row and col from 0 to 4, since kRowY is indexed without a check. The two names count
// differently: the clip name is card_3_4 for row 2, column 3, while the instance name is c24. The
// instance names run c1 to c5, c11 to c15 and so on up to c45.
ClipPtr makeCard(int row, int col) {
  auto b = Clip::make("card_" + std::to_string(row + 1) + "_" + std::to_string(col + 1));
  b->name = "c" + std::to_string(row * 10 + col + 1);
  b->x = kGridX + col * kColStep;
  b->y = kRowY[row];
  b->buttonMode = true;
  drawCard(b->graphics(), row, col);
  return b;
}

// Children are added from back to front: decoration, headings, cards, slots, blocker, marker,
// texts, sign, buttons and last the fade. Moving an addChild call changes what covers what.
void buildShop(Clip& c) {
  drawBackdrop(c.graphics(), 523, style::kGold);
  auto deco = Clip::make();
  deco->mouseEnabled = false;
  auto& g = deco->graphics();
  // Faint bands behind each group of rows tie the slots to the rows they equip.
  const std::array<std::array<double, 2>, 3> bands = {{{58, 128}, {134, 204}, {210, 406}}};
  // Index 2 picks the passive colour for the one tall band behind all three passive rows. Each
  // band starts 6 units above its first card.
  for (int i = 0; i < 3; ++i) {
    g.lineStyle(0);
    g.beginFill(rowColour(i), 0.05);
    g.drawRoundRect(10, bands[i][0], 480, bands[i][1] - bands[i][0], 10);
    g.endFill();
  }
  g.beginFill(style::kPanelEdge, 0.6);
  g.drawRect(406, 62, 1.5, 340);
  g.endFill();
  coin(g, 28, 26, 11);
  drawInfoPanel(g, 14, 412, 472, 136);
  c.addChild(deco);

  addText(c, "", 0, 8, kW, 36, "SHOP", 28, style::kText, TextAlign::Center, true);
  addText(c, "coinsText", 44, 12, 150, 30, "0", 22, style::kGold, TextAlign::Left, true);
  addText(c, "", 18, 46, 200, 16, "WEAPONS", 11, style::kAccent, TextAlign::Left, true);
  addText(c, "", 18, 122, 200, 16, "WINGMEN", 11, style::kWingman, TextAlign::Left, true);
  addText(c, "", 18, 198, 200, 16, "CARDS", 11, kPassive, TextAlign::Left, true);
  addText(c, "", 408, 46, 84, 16, "EQUIPPED", 11, style::kTextDim, TextAlign::Center, true);

  for (int r = 0; r < 5; ++r)
    for (int col = 0; col < 5; ++col) c.addChild(makeCard(r, col));
  // Weapons and wingmen get one slot each, level with their row.
  c.addChild(makeSlot("slot1", 0, kRowY[0]));
  c.addChild(makeSlot("slot2", 1, kRowY[1]));
  // All three are made with row 2, because drawSlot works out the real row from the frame. Any
  // passive card can therefore appear in any of these slots, whichever row the slot stands beside.
  for (int i = 0; i < 3; ++i) c.addChild(makeSlot("slot" + std::to_string(3 + i), 2, kRowY[2 + i]));
  auto blocker = Clip::make("shopSlotBlocker");
  blocker->name = "slotblocker";
  blocker->buttonMode = true;
  blocker->x = kSlotX;
  blocker->y = kRowY[0];
  // A fill with alpha 0 gives the blocker an area to catch the mouse without showing anything.
  blocker->graphics().beginFill(0x000000, 0);
  // The height is 344 + 58 - 64 = 338, from the top of the first slot to the bottom of the last,
  // gaps included.
  blocker->graphics().drawRect(0, 0, kCardW, kRowY[4] + kCardH - kRowY[0]);
  blocker->graphics().endFill();
  c.addChild(blocker);
  c.addChild(makeMarker());

  addText(c, "", 350, 484, 120, 16, "COST", 11, style::kTextDim, TextAlign::Left, true);
  addText(c, "costText", 350, 500, 130, 30, "", 22, style::kGold, TextAlign::Left, true);
  addWrappedText(c, "infoText", 28, 424, 310, "Pick a card to see what it does.", 13, style::kText);
  c.addChild(makeCant());

  addButton(c, "next", 358, 8, 128, 38, "NEXT LEVEL", style::kHealth, 14);
  auto equip = addButton(c, "equip", 18, 557, 130, 38, "EQUIP", style::kAccent, 17);
  // Buy and upgrade take the same corner, x 356 to 486 and 353 to 486, so only one of them can be
  // shown there at a time. The y of 557 given here is replaced by kHiddenY just below.
  auto buy = addButton(c, "buy", 356, 557, 130, 38, "BUY", style::kGold, 17);
  auto upgrade = addButton(c, "upgrade", 353, 557, 133, 38, "UPGRADE", style::kWingman, 17);
  // The game shows these once a card is picked.
  for (auto* b : {&equip, &buy, &upgrade}) (*b)->y = kHiddenY;

  // Added last so that it darkens everything, buttons included.
  c.addChild(makeFade());
  // Both clips are looked up by name when frame 1 runs, and the results are used directly, so
  // "fade" and "slotblocker" must keep these names and still be children by then.
  c.addFrameScript(1, [raw = &c] {
    raw->child("fade")->gotoAndPlay(2);
    // The blocker starts out disabled, so it has to be enabled before it takes any clicks.
    raw->child("slotblocker")->enabled = false;
  });
}

// Besides the whole screen, each card is registered as a clip of its own, under the same name
// makeCard uses. Both go through drawCard, so a change to the card face shows in both places.
void registerShop(plat::ClipLibrary& lib) {
  lib.add({"shopMenu", kW, kH, 0, 0, 1, false, buildShop});
  for (int r = 0; r < 5; ++r)
    for (int col = 0; col < 5; ++col)
      lib.add({"card_" + std::to_string(r + 1) + "_" + std::to_string(col + 1), kCardW, kCardH, 0, 0, 1, false,
               [r, col](Clip& b) {
                 // The row and column are captured by value because the builder is stored and can
                 // run after the loops have ended.
                 b.buttonMode = true;
                 drawCard(b.graphics(), r, col);
               }});
}

}  // namespace

// registerShop is local to this source file, so its registration has to stay here too.
LD_REGISTER_CLIPS(registerShop);

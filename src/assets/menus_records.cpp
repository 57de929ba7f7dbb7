// Menu clips for what the player has earned: medals, statistics and the score boards.
#include <array>
#include <cmath>
#include <string>
#include "assets/menus_ui.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

using namespace assets::menu_ui;
using plat::Clip;
using plat::ClipPtr;
using plat::TextAlign;

// One card of the medals screen: picture becomes the name of the medal's clip, while goal and
// reward are drawn once as unnamed text.
struct MedalInfo {
  const char* picture;
  const char* goal;
  const char* reward;
};
// The order here is the order on screen, left to right and then down. buildMedals loops to a
// literal 14, so the array size and that loop have to change together. An entry left out would
// still compile, but its null pointers would reach addText, which builds a std::string from them.
constexpr std::array<MedalInfo, 14> kMedals = {{
    {"fade1", "Reach a 70 kill combo", "Card: Curved"},
    {"fade2", "Use 15 specials", "Card: Electric"},
    {"fade3", "Clear 2 levels unhit", "Card: Kamikaze"},
    {"fade4", "Equip a level 5 gun", "Card: Adaptive Weapons"},
    {"fade5", "Over 300 close kills", "Card: Beams"},
    {"fade6", "200 pick-ups in a level", "Card: Targeted"},
    {"fade7", "Graze lasers 30 secs", "Card: Solar Panel"},
    {"fade8", "Scrape for 240 secs", "Card: Giant Scraping Rod"},
    {"fade9", "No specials in a level", "Card: Commander"},
    {"fade10", "Complete any episode", "Third card slot"},
    {"fade22", "Quorvel episode clear", "Mode: Survival"},
    {"fade24", "Destroy 3,333 enemies", "Mode: Endurance"},
    {"fade31", "Multiplier above x50", "Ship: Comet"},
    {"fade32", "Multiplier above x100", "Ship: Black Hole"},
}};

// Frame 1: a dull, empty medallion. Frame 2: gold with a star on a ribbon.
void drawMedal(Clip& m, int frame) {
  // This runs again on the same clip at every frame change, so the old shapes must go first or the
  // gold medal would be painted over the dull one.
  auto& g = m.graphics();
  g.clear();
  // Frames from 2 upward count as earned, and frame 1 as locked.
  bool earned = frame >= 2;
  g.lineStyle(0);
  g.beginFill(earned ? style::kPlayerTrim : style::kLocked, earned ? 1 : 0.6);
  g.moveTo(-9, -22);
  g.lineTo(-3, -8);
  g.lineTo(3, -8);
  g.lineTo(9, -22);
  g.lineTo(-9, -22);
  g.endFill();
  g.lineStyle(2.5, earned ? 0xB8860B : 0x2A2E38);
  g.beginFill(earned ? style::kGold : 0x1A1F2B);
  // The disc spans y -12 to 20 and is drawn after the ribbon, so it hides the ribbon's lower end
  // at y -8.
  g.drawCircle(0, 4, 16);
  g.endFill();
  if (earned) {
    g.lineStyle(0);
    g.beginFill(0xFFF4C2);
    // Eleven points at 36 degree steps, starting straight up, alternate between the tips (radius
    // 10) and the notches (4.2). Point 1, at -54 degrees, lands near (2.5, 0.6). Point 10 falls on
    // point 0 again and closes the outline before the fill ends.
    for (int i = 0; i <= 10; ++i) {
      double a = -M_PI / 2 + i * M_PI / 5;
      double r = (i % 2 == 0) ? 10 : 4.2;
      double px = r * std::cos(a), py = 4 + r * std::sin(a);
      if (i == 0) g.moveTo(px, py); else g.lineTo(px, py);
    }
    g.endFill();
  } else {
    drawLock(g, 0, 6, 14, style::kLocked);
  }
}

void buildMedals(Clip& c) {
  drawBackdrop(c.graphics(), 79, style::kGold);
  addTitle(c, "MEDALS");
  for (int i = 0; i < 14; ++i) {
    const auto& m = kMedals[i];
    // Two columns 240 apart and rows 62 apart. For i = 5 the column is 1 and the row 2, giving x =
    // 254, y = 206. The last row starts at 454 and ends at 508, above the buttons at 530.
    double x = 14 + (i % 2) * 240, y = 82 + (i / 2) * 62;
    auto cell = Clip::make();
    cell->mouseEnabled = false;
    cell->x = x;
    cell->y = y;
    auto& g = cell->graphics();
    g.lineStyle(1.5, style::kPanelEdge, 0.7);
    g.beginFill(style::kPanel, 0.85);
    g.drawRoundRect(0, 0, 232, 54, 8);
    g.endFill();
    // The longest goal line fills 170 of the 180 units left of the medal: it keeps off the border.
    addText(*cell, "", 46, 8, 180, 20, m.goal, 13, style::kText, TextAlign::Left, true);
    addText(*cell, "", 46, 29, 180, 20, m.reward, 12, style::kGold, TextAlign::Left);
    c.addChild(cell);
    // The picture is a child of the menu and not of its cell, so it needs the cell's own x and y
    // added. Being added after the cell, it is drawn on top of it.
    auto pic = Clip::make();
    pic->name = m.picture;
    pic->x = x + 24;
    pic->y = y + 27;
    pic->mouseEnabled = false;
    pic->setTotalFrames(2);
    // The handler below is attached only after this point, so the locked look has to be drawn by
    // hand here.
    drawMedal(*pic, 1);
    // The lambda captures nothing and draws on the clip it is handed, so it holds no pointer that
    // could outlive the medal.
    pic->onFrameChanged = [](Clip& self, int frame) { drawMedal(self, frame); };
    c.addChild(pic);
  }
  addButton(c, "stats", 330, 530, 150, 44, "STATISTICS", style::kAccent, 17);
  addBackButton(c);
}

// No saved figures are read here. Every value starts with its placeholder text in a named field,
// while the captions are unnamed.
void buildStats(Clip& c) {
  drawBackdrop(c.graphics(), 83, style::kAccent);
  addTitle(c, "STATISTICS", "everything you have done so far");
  auto panel = Clip::make();
  panel->mouseEnabled = false;
  drawInfoPanel(panel->graphics(), 24, 102, 452, 250);
  drawInfoPanel(panel->graphics(), 24, 364, 452, 150);
  c.addChild(panel);
  struct Row {
    const char* field;
    const char* label;
    const char* initial;
  };
  // The field names identify the value texts, so renaming one breaks any lookup by that name. The
  // loop below repeats the count of 7.
  static const std::array<Row, 7> rows = {{
      {"kills", "Enemies destroyed", "0"},
      {"combo", "Best combo", "0"},
      {"mult", "Best multiplier", "x0"},
      {"scrape", "Bullet scraping", "0secs"},
      {"laser", "Laser grazing", "0secs"},
      {"power", "Specials used", "0"},
      {"closekills", "Close-range kills", "0"},
  }};
  for (int i = 0; i < 7; ++i) {
    // The seventh row starts at y = 114 + 6 * 33 = 312 and ends at 336, inside the upper panel,
    // which stops at 352. An eighth row would run past it.
    double y = 114 + i * 33;
    // The label box (44 to 294) and the value box (270 to 456) overlap by 24 units. Left and right
    // alignment keep the words apart as long as both stay short.
    addText(c, "", 44, y, 250, 24, rows[i].label, 16, style::kTextDim, TextAlign::Left);
    addText(c, rows[i].field, 270, y, 186, 24, rows[i].initial, 17, style::kText, TextAlign::Right, true);
  }
  addText(c, "", 44, 376, 150, 20, "EPISODE", 13, style::kAccent, TextAlign::Left, true);
  addText(c, "", 170, 376, 130, 20, "COMPLETED ON", 13, style::kAccent, TextAlign::Center, true);
  addText(c, "", 320, 376, 140, 20, "WITHOUT A HIT", 13, style::kAccent, TextAlign::Center, true);
  // Each episode gets two named fields: e = 1 gives "ep2" for completion and "ep2h" for the run
  // without a hit, both at y = 438.
  for (int e = 0; e < 3; ++e) {
    double y = 406 + e * 32;
    std::string n = std::to_string(e + 1);
    addText(c, "", 44, y, 130, 24, "Episode " + n, 16, style::kTextDim, TextAlign::Left);
    addText(c, "ep" + n, 170, y, 130, 24, "Not Complete", 16, style::kText, TextAlign::Center, true);
    addText(c, "ep" + n + "h", 320, y, 140, 24, "Not Acheived", 16, style::kGold, TextAlign::Center, true);
  }
  addBackButton(c);
}

// Everything is placed relative to (cx, cy), from 62 units above it to 62 below. The handles come
// first so that the cup covers their inner halves.
void drawTrophy(plat::Graphics& g, double cx, double cy) {
  g.lineStyle(6, 0xB8860B, 0.9);
  g.drawCircle(cx - 44, cy - 30, 20);
  g.drawCircle(cx + 44, cy - 30, 20);
  g.lineStyle(2, 0xB8860B);
  g.beginFill(style::kGold);
  g.moveTo(cx - 50, cy - 62);
  g.lineTo(cx + 50, cy - 62);
  g.curveTo(cx + 48, cy + 10, cx, cy + 18);
  // The second curve ends on the path's starting corner, which closes the cup before it is filled.
  g.curveTo(cx - 48, cy + 10, cx - 50, cy - 62);
  g.endFill();
  g.beginFill(style::kGold);
  g.drawRect(cx - 8, cy + 18, 16, 28);
  g.endFill();
  g.beginFill(0xB8860B);
  g.drawRoundRect(cx - 36, cy + 46, 72, 16, 4);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(0xFFF4C2, 0.8);
  // drawEllipse takes the corner of the bounding box, not the centre, so this highlight runs from
  // cx - 34 to cx - 16.
  g.drawEllipse(cx - 34, cy - 56, 18, 46);
  g.endFill();
}

void buildScores(Clip& c) {
  drawBackdrop(c.graphics(), 97, style::kPlayerGlow);
  // Under the difficulty column, clear of it whether it is shown or not.
  auto trophy = Clip::make();
  trophy->mouseEnabled = false;
  drawTrophy(trophy->graphics(), 0, 0);
  // At 0.6 the trophy reaches about 37 units either side of y = 468, from 431 to 505. That fits
  // between the last difficulty button, ending at 418, and the back button row at 530.
  trophy->scaleX = trophy->scaleY = 0.6;
  trophy->x = 370;
  trophy->y = 468;
  c.addChild(trophy);
  addTitle(c, "SCORE BOARDS", "pick a mode, then a difficulty");
  static const std::array<std::array<const char*, 2>, 6> modes = {{
      {"normal1", "EPISODE 1"},
      {"normal2", "EPISODE 2"},
      {"normal3", "EPISODE 3"},
      {"bosses", "BOSSES"},
      {"survival", "SURVIVAL"},
      {"endurance", "ENDURANCE"},
  }};
  // Matched to modes by index, so a mode inserted above needs its colour inserted at the same
  // place.
  static const std::array<std::uint32_t, 6> modeCol = {style::kAccent, style::kAccent, style::kAccent,
                                                       style::kEnemyTrim, style::kWingman, style::kGold};
  for (int i = 0; i < 6; ++i)
    addButton(c, modes[i][0], 24, 100 + i * 66, 214, 54, modes[i][1], modeCol[i], 19);
  static const std::array<std::array<const char*, 2>, 5> diffs = {{
      {"easy", "EASY"}, {"medium", "MEDIUM"}, {"hard", "HARD"}, {"intense", "INTENSE"}, {"quorvel", "QUORVEL"},
  }};
  static const std::array<std::uint32_t, 5> diffCol = {0x4CFF6A, 0x38D6FF, 0xFFD23F, 0xFF8A3C, 0xFF3B6B};
  // Local x 264 and width 212 put the column's centre at 370, the same x as the trophy.
  for (int i = 0; i < 5; ++i) addButton(c, diffs[i][0], 264, 100 + i * 66, 212, 54, diffs[i][1], diffCol[i], 19);
  // Where the difficulty column stands while it is hidden: a picked board shows no scores,
  // and the screen says why rather than standing half empty.
  auto notKept = Clip::make();
  // This panel occupies the same spot as the difficulty buttons and is added after them, so it
  // covers them where both are visible. No visibility is set here; the name lets other code find
  // the panel and switch it.
  notKept->name = "notKept";
  notKept->mouseEnabled = false;
  notKept->x = 264;
  notKept->y = 100;
  drawInfoPanel(notKept->graphics(), 0, 0, 212, 96);
  addText(*notKept, "note", 0, 26, 212, 44, "Scores are not kept\non this device.", 15, style::kText,
          plat::TextAlign::Center);
  c.addChild(notKept);
  addBackButton(c);
}

void registerRecordMenus(plat::ClipLibrary& lib) {
  // The builders are passed as plain function pointers, so a builder used here cannot be a lambda
  // with captures.
  auto add = [&lib](const char* name, void (*build)(Clip&)) {
    plat::ClipClass k;
    k.name = name;
    k.width = kW;
    k.height = kH;
    k.build = build;
    lib.add(std::move(k));
  };
  add("medalsMenu", buildMedals);
  add("statsMenu", buildStats);
  add("scoresMenu", buildScores);
}

}  // namespace

// Nothing else here calls registerRecordMenus, so without this line the three menus would never
// reach the library. The function is in the unnamed namespace, yet still visible from here.
LD_REGISTER_CLIPS(registerRecordMenus);

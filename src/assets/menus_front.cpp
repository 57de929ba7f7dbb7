// Front-end menu clips: main, difficulty, guide, extras, ship and level menus.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include "assets/menus_ui.hpp"
#include "assets/registry.hpp"
#include "assets/style.hpp"

namespace {

using namespace assets::menu_ui;
using plat::Clip;
using plat::ClipPtr;
using plat::TextAlign;

// Difficulty colours run from cool to hot, so the ladder reads at a glance.
constexpr std::array<std::uint32_t, 5> kDiffColours = {0x4CFF6A, 0x38D6FF, 0xFFD23F, 0xFF8A3C, 0xFF3B6B};

// The ship, enemy, title and link buttons are made through the library when the menu is built, not
// when it is registered, so their classes may be registered in any order as long as they are there
// by then. Later children draw over earlier ones, and what goes into the menu's own graphics lies
// beneath them all.
void buildMain(const plat::ClipLibrary& lib, Clip& c) {
  drawBackdrop(c.graphics(), 11, style::kPlayerTrim);
  // The title animation draws the name itself and ends on a flash.
  auto anim = lib.create("titleAnimationMain_302");
  anim->name = "titleAnim";
  anim->x = 250;
  anim->y = 104;
  anim->mouseEnabled = false;
  c.addChild(anim);
  addText(c, "", 0, 152, kW, 24, "steer with one finger  -  tap for specials", 15, style::kTextDim,
          TextAlign::Center);

  // A ship squaring up to an enemy across the menu: the game in one glance.
  auto hero = lib.create("player_1");
  hero->mouseEnabled = false;
  hero->x = 56;
  hero->y = 330;
  c.addChild(hero);
  // The exhaust and the enemy's shots share the menu's own graphics, so they stay behind both
  // ships whatever the order here. The four puffs step down 12 px each while their alpha falls
  // 0.22, 0.17, 0.12, 0.07; a sixth puff would take it below zero.
  auto& trail = c.graphics();
  trail.lineStyle(0);
  for (int i = 0; i < 4; ++i) {
    trail.beginFill(style::kPlayerGlow, 0.22 - i * 0.05);
    trail.drawEllipse(50, 354 + i * 12, 12, 14);
    trail.endFill();
  }
  auto foe = lib.create("enemy_3");
  foe->mouseEnabled = false;
  foe->x = 446;
  foe->y = 226;
  foe->setRotation(180);
  c.addChild(foe);
  // Each shot is two discs, the rim first and the core over it, which leaves a ring 1.5 px wide.
  // They sit at y 268, 294 and 320, below the enemy.
  for (int i = 0; i < 3; ++i) {
    trail.beginFill(style::kBulletRim);
    trail.drawCircle(446, 268 + i * 26, 4.5);
    trail.endFill();
    trail.beginFill(style::kBulletCore);
    trail.drawCircle(446, 268 + i * 26, 3);
    trail.endFill();
  }

  auto start = addButton(c, "start", 110, 220, 280, 70, "START", style::kAccent, 28);
  // An extra outline 4 px outside the 280 by 70 button on every side, hence the -4 origin and the
  // 288 by 78 size. A change to the button's size has to be carried over here.
  start->graphics().lineStyle(2, style::kAccent, 0.8);
  start->graphics().drawRoundRect(-4, -4, 288, 78, 13);
  addButton(c, "extras", 110, 310, 280, 54, "EXTRA MODES", style::kWingman, 20);
  addButton(c, "medals", 110, 378, 280, 54, "MEDALS", style::kGold, 20);
  addButton(c, "scores", 110, 446, 280, 54, "SCORES", style::kPlayerGlow, 20);
  // Web links look after themselves; they sit under the menu, clear of the banner below.
  auto more = lib.create("moreGamesButton_b_294");
  more->name = "moreGames";
  more->x = 92;
  more->y = 514;
  c.addChild(more);
  auto site = lib.create("corvLinkButton");
  // With pills kLinkButtonW (150) wide, the pair spans x 92 to 408 with a gap of 16, centred on
  // 250 like the title.
  site->name = "ourSite";
  site->x = 258;
  site->y = 514;
  c.addChild(site);
}

// The three arrays and kDiffColours are read with the same index, so a new or moved difficulty has
// to change in all four. The first array gives the child names, the second the words shown. The
// info text starts empty.
void buildDifficulty(Clip& c) {
  drawBackdrop(c.graphics(), 23, style::kPlayerTrim);
  addTitle(c, "DIFFICULTY", "how hard do you want it?");
  static const std::array<const char*, 5> names = {"easy", "medium", "hard", "crazy", "quorvel"};
  static const std::array<const char*, 5> labels = {"EASY", "MEDIUM", "HARD", "INTENSE", "QUORVEL"};
  static const std::array<int, 5> lives = {4, 3, 3, 2, 1};
  for (int i = 0; i < 5; ++i) {
    auto b = addButton(c, names[i], 24, 104 + i * 62, 210, 52, labels[i], kDiffColours[i], 20, 7);
    // Each extra life moves the first pip 6.5 px left, which keeps a row with a 13 px step centred
    // on x 104: four lives start at 84.5, one life at 104.
    drawPips(b->graphics(), 104 - (lives[i] - 1) * 6.5, 40, lives[i], kDiffColours[i]);
  }
  auto guide = addButton(c, "guide", 24, 424, 210, 52, "BRIEF GUIDE", style::kWingman, 18);
  (void)guide;
  auto panel = Clip::make();
  panel->mouseEnabled = false;
  drawInfoPanel(panel->graphics(), 250, 104, 226, 372);
  c.addChild(panel);
  addWrappedText(c, "infoText", 262, 118, 200, "", 14, style::kText);
  addBackButton(c);
}

// One guide section: an icon on the left, a heading and a few lines beside it.
void guideSection(Clip& page, double y, const std::string& head, const std::string& body,
                  void (*icon)(plat::Graphics&, double, double)) {
  // Panel and icon share one clip that takes no mouse, added before the texts so that they draw on
  // top. The panel is 196 high and the body starts 48 down, which leaves 148 px for the wrapped
  // lines. The icon is centred at x 68 and the text begins at 112, so an icon should reach less
  // than 44 px to the right of its centre.
  auto deco = Clip::make();
  deco->mouseEnabled = false;
  drawInfoPanel(deco->graphics(), 20, y, 460, 196);
  icon(deco->graphics(), 68, y + 60);
  page.addChild(deco);
  addText(page, "", 112, y + 16, 356, 28, head, 20, style::kAccent, TextAlign::Left, true);
  addWrappedText(page, "", 112, y + 48, 352, body, 15, style::kText);
}

void iconSteer(plat::Graphics& g, double cx, double cy) {
  // A ship riding above a fingertip.
  g.lineStyle(0);
  g.beginFill(style::kPlayerHull);
  g.moveTo(cx, cy - 30);
  g.lineTo(cx + 14, cy - 4);
  g.lineTo(cx, cy - 10);
  g.lineTo(cx - 14, cy - 4);
  g.lineTo(cx, cy - 30);
  g.endFill();
  // The stem is drawn after endFill, so it is a bare line; the line style is then reset to keep
  // the fingertip disc free of an outline.
  g.lineStyle(2, style::kTextDim, 0.8);
  g.moveTo(cx, cy - 2);
  g.lineTo(cx, cy + 18);
  g.lineStyle(0);
  g.beginFill(style::kGold, 0.9);
  g.drawCircle(cx, cy + 28, 9);
  g.endFill();
}

void iconSpecial(plat::Graphics& g, double cx, double cy) {
  // The ring is stroked with no fill begun, so the panel shows through it. The bolt reaches 18 px
  // up and down and so stays inside the radius of 24.
  g.lineStyle(3, style::kAdrenaline);
  g.drawCircle(cx, cy, 24);
  g.lineStyle(0);
  g.beginFill(style::kPlayerGlow);
  g.moveTo(cx + 4, cy - 18);
  g.lineTo(cx - 9, cy + 3);
  g.lineTo(cx - 1, cy + 3);
  g.lineTo(cx - 5, cy + 18);
  g.lineTo(cx + 9, cy - 4);
  g.lineTo(cx + 1, cy - 4);
  g.lineTo(cx + 4, cy - 18);
  g.endFill();
}

void iconPickups(plat::Graphics& g, double cx, double cy) {
  g.lineStyle(2, 0xB8860B);
  g.beginFill(style::kGold);
  g.drawCircle(cx - 10, cy - 10, 11);
  g.endFill();
  g.lineStyle(0);
  // Same order as the guide text names them: red, green, blue, then purple. Centres are 13 px
  // apart and the dots 11 across, so they do not touch.
  const std::array<std::uint32_t, 4> cols = {0xFF4040, 0x4CFF6A, 0x3A8CFF, 0xC060FF};
  for (int i = 0; i < 4; ++i) {
    g.beginFill(cols[i]);
    g.drawCircle(cx - 18 + i * 13, cy + 18, 5.5);
    g.endFill();
  }
}

void iconShop(plat::Graphics& g, double cx, double cy) {
  g.lineStyle(2, style::kPanelEdge);
  // The middle card is picked out by the accent colour and by standing 6 px higher. Cards are 18
  // wide at a step of 20, leaving 2 px between them.
  for (int i = 0; i < 3; ++i) {
    g.beginFill(i == 1 ? style::kAccent : style::kPanel, i == 1 ? 0.8 : 1);
    g.drawRoundRect(cx - 30 + i * 20, cy - 20 + (i == 1 ? -6 : 0), 18, 28, 3);
    g.endFill();
  }
  g.lineStyle(0);
  g.beginFill(style::kGold);
  g.drawCircle(cx + 18, cy + 22, 8);
  g.endFill();
}

// Both pages are built once and remain children of the menu; turning only switches what is
// visible. The starting state set by hand here (page 2 and PREV hidden, "1 / 2") must agree with
// what turn(false) would set.
void buildGuide(Clip& c) {
  drawBackdrop(c.graphics(), 37, style::kWingman);
  addTitle(c, "BRIEF GUIDE");

  auto page1 = Clip::make();
  page1->name = "page1";
  guideSection(*page1, 86, "STEERING",
               "Touch anywhere and drag. Your ship flies to a point just above your finger, so it never hides "
               "under it. Your guns and wingman fire on their own - just stay out of the bullets.\n"
               "Skimming close past enemy bullets (scraping) fills your tension bar.",
               iconSteer);
  guideSection(*page1, 296, "SPECIALS",
               "Kills fill your adrenaline. Tap the screen to spend it on a special: a shield, slow motion or "
               "your ship's own strike. Fill the tension bar for bonus points and a bigger multiplier.",
               iconSpecial);
  c.addChild(page1);

  auto page2 = Clip::make();
  page2->name = "page2";
  page2->visible = false;
  guideSection(*page2, 86, "PICK-UPS",
               "Wrecks drop coins and power-ups that drift to you when you fly near. Red, green and blue "
               "raise your weapon's rate, speed and spread; purple counts for all three. Your weapon's level "
               "caps how far they go.",
               iconPickups);
  guideSection(*page2, 296, "THE SHOP",
               "Between levels, spend your coins on new weapons, wingmen and cards, or upgrade what you own. "
               "Equip up to three passive cards. Medals unlock more cards, ships and modes.",
               iconShop);
  c.addChild(page2);

  // Page turning belongs to the guide itself; the game only drives its back button.
  // Back on the left as on every screen; then the way back a page, the page number and the way
  // on, in reading order.
  auto pageText = addText(c, "pageText", 272, 541, 80, 24, "1 / 2", 16, style::kTextDim, TextAlign::Center);
  auto prev = addButton(c, "prev", 158, 530, 110, 44, "PREV", style::kAccent, 18);
  auto next = addButton(c, "next", 362, 530, 118, 44, "NEXT", style::kAccent, 18);
  prev->visible = false;
  // The handlers sit on buttons inside this menu, so they use a plain pointer to it and do not own
  // it. That holds as long as the buttons do not outlive the menu.
  Clip* self = &c;
  auto turn = [self](bool second) {
    // Parts are looked up by name on each turn and used without a check, so these strings must
    // match the names given above.
    self->child("page1")->visible = !second;
    self->child("page2")->visible = second;
    self->child("next")->visible = !second;
    self->child("prev")->visible = second;
    self->child("pageText")->setText(second ? "2 / 2" : "1 / 2");
  };
  next->onClick([turn] { turn(true); });
  prev->onClick([turn] { turn(false); });
  (void)pageText;
  addBackButton(c);
}

// Only the frame is laid out here: the info text and the unlock line start empty. The unlock line
// begins at y 452, just under the panel's end at 440.
void buildExtras(Clip& c) {
  drawBackdrop(c.graphics(), 41, style::kWingman);
  addTitle(c, "EXTRA MODES", "four more ways to play");
  addButton(c, "bosses", 24, 104, 210, 60, "BOSSES", style::kEnemyTrim, 20);
  addButton(c, "noshop", 24, 176, 210, 60, "ARCADE", style::kAccent, 20);
  auto surv = addButton(c, "survival", 24, 248, 210, 60, "SURVIVAL", style::kWingman, 20);
  auto endu = addButton(c, "endurance", 24, 320, 210, 60, "ENDURANCE", style::kGold, 20);
  (void)surv;
  (void)endu;
  auto panel = Clip::make();
  panel->mouseEnabled = false;
  drawInfoPanel(panel->graphics(), 250, 104, 226, 336);
  c.addChild(panel);
  addWrappedText(c, "infoText", 262, 118, 200, "", 14, style::kText);
  addWrappedText(c, "unlock", 28, 452, 444, "", 15, style::kGold, true);
  addBackButton(c);
}

// A row's place in the table decides its button and art: entry 0 belongs to `ship1` and
// `player_1`, entry 4 to `ship5` and `player_5`. Reordering the rows would pair texts with the
// wrong ship.
struct ShipInfo {
  const char* name;
  const char* loadout;
  int hull;   // of 80
  int speed;  // of 15
};
constexpr std::array<ShipInfo, 5> kShips = {{
    {"BEAM", "Classic gun  -  beam strike", 60, 12},
    {"ALLIES", "Wave gun  -  allied strike", 70, 11},
    {"ROCKETS", "Shuriken  -  rocket strike", 40, 14},
    {"COMET", "Classic gun  -  comet strike", 80, 13},
    {"BLACK HOLE", "Shuriken + laser wingman  -  black hole", 50, 15},
}};

// Draws the dark track first, then the fill over it from the same left edge. `frac` is not
// clamped, so callers keep it within 0 to 1. A hull of 60 gives 60 / 80 = 0.75 and a fill of 72
// px; a speed of 15 gives 15 / 16 and 90 px.
void statBar(plat::Graphics& g, double x, double y, double frac, std::uint32_t rgb) {
  g.lineStyle(0);
  g.beginFill(style::kSpaceDeep);
  g.drawRoundRect(x, y, 96, 7, 3);
  g.endFill();
  g.beginFill(rgb);
  g.drawRoundRect(x, y, 96 * frac, 7, 3);
  g.endFill();
}

void buildShip(const plat::ClipLibrary& lib, Clip& c) {
  drawBackdrop(c.graphics(), 53, style::kPlayerTrim);
  addTitle(c, "CHOOSE YOUR SHIP");
  for (int i = 0; i < 5; ++i) {
    const auto& s = kShips[i];
    double y = 84 + i * 84;
    // Everything for the row goes into the button, in its own coordinates, so art and text follow
    // if the button moves. Rows are 76 high at a step of 84, which leaves 8 px between them.
    auto b = addButton(c, "ship" + std::to_string(i + 1), 24, y, 452, 76, "", style::kPlayerTrim);
    auto& g = b->graphics();
    // A glow pad under the ship so each hull stands off the panel.
    g.lineStyle(0);
    g.beginFill(style::kPlayerTrim, 0.14);
    g.drawCircle(62, 38, 32);
    g.endFill();
    auto ship = lib.create("player_" + std::to_string(i + 1));
    ship->mouseEnabled = false;
    ship->x = 62;
    ship->y = 40;
    // Fits the longer side into 54 px and keeps the proportions: a ship 108 px long is scaled by
    // 0.5. Smaller ships keep their size, and the test also keeps a zero size out of the division.
    double sz = std::max(ship->width(), ship->height());
    if (sz > 54) {
      ship->scaleX = ship->scaleY = 54 / sz;
    }
    b->addChild(ship);
    addText(*b, "label", 108, 8, 240, 26, s.name, 20, style::kText, TextAlign::Left, true);
    addText(*b, "", 108, 33, 340, 20, s.loadout, 13, style::kTextDim, TextAlign::Left);
    addText(*b, "", 108, 53, 50, 16, "HULL", 11, style::kTextDim, TextAlign::Left, true);
    statBar(g, 148, 57, s.hull / 80.0, style::kHealth);
    addText(*b, "", 266, 53, 50, 16, "SPEED", 11, style::kTextDim, TextAlign::Left, true);
    statBar(g, 312, 57, s.speed / 16.0, style::kAdrenaline);
  }
  // Covers over the two ships that medals unlock; the game shows or hides them.
  static const std::array<const char*, 2> hints = {"Reach a multiplier above x50", "Reach a multiplier above x100"};
  for (int k = 0; k < 2; ++k) {
    auto f = Clip::make();
    f->name = "fade" + std::to_string(k + 1);
    f->x = 24;
    // The 3 skips the first three rows, so `fade1` covers `ship4` at y 336 and `fade2` covers
    // `ship5` at 420. Position and the 452 by 76 size repeat those of the ship buttons and must
    // change with them. Added after the buttons, the covers draw over them.
    f->y = 84 + (3 + k) * 84;
    f->mouseEnabled = false;
    auto& g = f->graphics();
    g.lineStyle(2, style::kLocked);
    g.beginFill(style::kSpaceDeep);
    g.drawRoundRect(0, 0, 452, 76, 10);
    g.endFill();
    drawLock(g, 62, 40, 30, style::kLocked);
    addText(*f, "", 108, 12, 300, 26, "LOCKED", 20, style::kTextDim, TextAlign::Left, true);
    addText(*f, "", 108, 40, 330, 22, hints[k], 15, style::kGold, TextAlign::Left);
    c.addChild(f);
  }
  addBackButton(c);
}

void buildLevel(Clip& c) {
  drawBackdrop(c.graphics(), 67, style::kPlayerTrim);
  addTitle(c, "CHOOSE EPISODE", "five levels each, a boss at the end of every one");
  struct Ep {
    const char* name;
    const char* line;
    std::uint32_t body, ring;
  };
  static const std::array<Ep, 3> eps = {{
      {"ep1But", "EPISODE 1", 0x3AA8FF, style::kPlayerGlow},
      {"ep2But", "EPISODE 2", 0x7CFFB2, style::kGold},
      {"ep3But", "EPISODE 3", 0xD9482B, style::kEnemyTrim},
  }};
  // Rows step by 132 with a height of 116, so the last one ends at y 484. The planet and markers
  // are drawn straight into the button's graphics, while the title is a child and lies above them.
  for (int i = 0; i < 3; ++i) {
    auto b = addButton(c, eps[i].name, 24, 104 + i * 132, 452, 116, "", eps[i].body);
    drawPlanet(b->graphics(), 80, 58, 28, eps[i].body, eps[i].ring);
    addText(*b, "label", 150, 28, 290, 34, eps[i].line, 26, style::kText, TextAlign::Left, true);
    // Five level markers, the last one a boss.
    auto& g = b->graphics();
    g.lineStyle(0);
    for (int l = 0; l < 5; ++l) {
      g.beginFill(l == 4 ? style::kEnemyTrim : style::kTextDim, 0.9);
      g.drawCircle(158 + l * 22, 78, l == 4 ? 6 : 4.5);
      g.endFill();
    }
  }
  addBackButton(c);
}

// Building is put off: this stores a builder for each menu, all with the full field size. The main
// and ship menus also need the library to create other clips, so their builders keep a pointer to
// it, and the library must stay alive and in place while they can still run.
void registerFrontMenus(plat::ClipLibrary& lib) {
  const plat::ClipLibrary* L = &lib;
  auto add = [&lib](const char* name, std::function<void(Clip&)> build) {
    plat::ClipClass k;
    k.name = name;
    k.width = kW;
    k.height = kH;
    k.build = std::move(build);
    lib.add(std::move(k));
  };
  add("mainMenu", [L](Clip& c) { buildMain(*L, c); });
  add("difficultyMenu", buildDifficulty);
  add("guideMenu", buildGuide);
  add("extrasMenu", buildExtras);
  add("shipMenu", [L](Clip& c) { buildShip(*L, c); });
  add("levelMenu", buildLevel);
}

}  // namespace

// Everything above is local to this source, so this line is what makes the menus reachable by
// their class names.
LD_REGISTER_CLIPS(registerFrontMenus);

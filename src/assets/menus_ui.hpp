#pragma once
// Building blocks shared by the front-end menu clips, so every screen reads the same:
// one backdrop, one title style, one button style, one back button.
#include <cstdint>
#include <string>
#include <vector>
#include "platform/clip.hpp"
#include "platform/clip_library.hpp"

namespace assets::menu_ui {

constexpr double kW = 500, kH = 600;

// Deep space with a faint nebula and a fixed star field (seed picks the layout).
void drawBackdrop(plat::Graphics& g, std::uint32_t seed, std::uint32_t nebula);

// Screen title centred near the top, with an optional dim subtitle under it.
void addTitle(plat::Clip& menu, const std::string& title, const std::string& subtitle = "", double y = 22);

// A text field placed at (x, y).
plat::ClipPtr addText(plat::Clip& parent, const std::string& name, double x, double y, double w, double h,
                      const std::string& text, double size, std::uint32_t rgb,
                      plat::TextAlign align = plat::TextAlign::Left, bool bold = false);

// A text the game may rewrite with long lines: the clip keeps `text` exactly as written and
// lays it out in lines that fit `w` (checked once per display frame).
plat::ClipPtr addWrappedText(plat::Clip& parent, const std::string& name, double x, double y, double w,
                             const std::string& text, double size, std::uint32_t rgb, bool bold = false);

// Splits `text` into lines no wider than `w` at font size `size` (an estimate of the font's
// advance widths; errs on the narrow side).
std::vector<std::string> wrapLines(const std::string& text, double w, double size, bool bold);

// Width of one line of text at font size `size` (the same estimate wrapLines uses).
double estimateTextWidth(const std::string& text, double size, bool bold);

// A panel that holds changing text (hover descriptions and the like).
void drawInfoPanel(plat::Graphics& g, double x, double y, double w, double h);

// A button: rounded panel, a coloured stripe on its left edge, a centred label.
// `labelY` < 0 centres the label vertically. The panel starts `boxX` right of the button's x,
// for a button the game moves to fixed places that are not where its panel should start.
plat::ClipPtr addButton(plat::Clip& parent, const std::string& name, double x, double y, double w, double h,
                        const std::string& label, std::uint32_t stripe, double labelSize = 20,
                        double labelY = -1, double boxX = 0);

// The small back button every screen carries in the same place.
plat::ClipPtr addBackButton(plat::Clip& parent, double x = 20, double y = 530);

// A ringed planet centred at (cx, cy): the ring's far half passes behind the body, its near
// half in front.
void drawPlanet(plat::Graphics& g, double cx, double cy, double r, std::uint32_t body, std::uint32_t ring);

// A padlock, centred at (cx, cy).
void drawLock(plat::Graphics& g, double cx, double cy, double s, std::uint32_t rgb);

// A row of small life pips.
void drawPips(plat::Graphics& g, double x, double y, int count, std::uint32_t rgb);

}  // namespace assets::menu_ui

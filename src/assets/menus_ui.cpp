/*
 * Draws the shapes and builds the text fields and buttons from which menu screens are put
 * together. The draw functions append to a Graphics, set their own line style first and leave it
 * at 0 for whoever draws next. The add functions create clips and attach them to a parent, and
 * addText underlies the titles, labels and wrapped lines alike. Stacking follows call order, so a
 * backdrop has to come before whatever should show on top of it. Only wrapped text keeps state
 * after the call, in a frame handler that lays the lines out again when the text changes.
 */
#include "assets/menus_ui.hpp"
#include <cmath>
#include <memory>
#include "assets/draw_helpers.hpp"
#include "assets/style.hpp"

namespace assets::menu_ui {

using assets::Lcg;

// One generator feeds the nebula and then the stars, so the same seed repeats the same picture.
// Adding or removing a single r.next() shifts everything drawn after it, on every screen.
void drawBackdrop(plat::Graphics& g, std::uint32_t seed, std::uint32_t nebula) {
  g.lineStyle(0);
  g.beginFill(style::kSpaceDeep);
  g.drawRect(0, 0, kW, kH);
  g.endFill();
  // Lighter band toward the middle gives the field some depth.
  for (int i = 0; i < 6; ++i) {
    g.beginFill(style::kSpace, 0.35);
    // Each band is 40 units further in at both ends: the first covers y 60 to 540, the sixth 260
    // to 340. Where all six overlap, the 0.35 layers add up to about 92% cover.
    g.drawRect(0, 60 + i * 40, kW, kH - 120 - i * 80);
    g.endFill();
  }
  Lcg r{seed};
  for (int i = 0; i < 3; ++i) {
    double cx = 60 + r.next() * 380, cy = 80 + r.next() * 440;
    double w = 260 + r.next() * 160, h = 140 + r.next() * 120;
    g.beginFill(nebula, 0.06);
    g.drawEllipse(cx - w / 2, cy - h / 2, w, h);
    g.endFill();
    g.beginFill(nebula, 0.05);
    // The half-size ellipse shares the outer one's centre, so the two faint layers make a denser
    // core.
    g.drawEllipse(cx - w / 4, cy - h / 4, w / 2, h / 2);
    g.endFill();
  }
  for (int i = 0; i < 90; ++i) {
    double x = r.next() * kW, y = r.next() * kH, b = r.next();
    // The value b drives size, colour and opacity together: 0.95 gives radius 1.6, the glow colour
    // and opacity 0.82, while 0.7 gives radius 1.0, the text colour and 0.67.
    double rad = b > 0.92 ? 1.6 : (b > 0.6 ? 1.0 : 0.6);
    g.beginFill(b > 0.85 ? style::kPlayerGlow : style::kText, 0.25 + 0.6 * b);
    g.drawCircle(x, y, rad);
    g.endFill();
  }
}

plat::ClipPtr addText(plat::Clip& parent, const std::string& name, double x, double y, double w, double h,
                      const std::string& text, double size, std::uint32_t rgb, plat::TextAlign align, bool bold) {
  plat::TextFormat fmt;
  fmt.size = size;
  fmt.rgb = rgb;
  fmt.align = align;
  fmt.bold = bold;
  auto t = plat::Clip::makeText(name, w, h, fmt, text);
  t->x = x;
  t->y = y;
  // A label lies on top of its button, so it must not take the pointer events meant for the
  // button.
  t->mouseEnabled = false;
  parent.addChild(t);
  return t;
}

void addTitle(plat::Clip& menu, const std::string& title, const std::string& subtitle, double y) {
  auto deco = plat::Clip::make();
  deco->mouseEnabled = false;
  auto& g = deco->graphics();
  // Thin rule under the title, brighter in the middle.
  g.lineStyle(0);
  g.beginFill(style::kPanelEdge, 0.6);
  g.drawRect(70, y + 44, 360, 2);
  g.endFill();
  g.beginFill(style::kAccent, 0.9);
  g.drawRect(190, y + 43, 120, 4);
  g.endFill();
  menu.addChild(deco);
  // The title is written twice: this copy sits 2 units lower, and the next one covers all but its
  // lower edge. Swapping the two calls would put the trim colour on top.
  addText(menu, "", 0, y + 2, kW, 40, title, 30, style::kPlayerTrim, plat::TextAlign::Center, true);
  addText(menu, "", 0, y, kW, 40, title, 30, style::kText, plat::TextAlign::Center, true);
  if (!subtitle.empty())
    addText(menu, "", 0, y + 52, kW, 22, subtitle, 14, style::kTextDim, plat::TextAlign::Center);
}

namespace {
// Widths are fractions of the font size. The parameter is unsigned because with a signed char the
// bytes from 0x80 up would be negative and miss their test. A two-byte letter counts 0.30 twice,
// the same 0.60 as a plain one.
double charWidth(unsigned char ch) {
  if (ch == ' ') return 0.33;
  if (ch >= 'A' && ch <= 'Z') return 0.70;
  if (ch >= '0' && ch <= '9') return 0.64;
  if (ch == 'i' || ch == 'l' || ch == 'j' || ch == '\'' || ch == '.' || ch == ',' || ch == ':' || ch == '!')
    return 0.30;
  if (ch == 'm' || ch == 'w') return 0.92;
  if (ch >= 0x80) return 0.30;  // UTF-8 continuation bytes share the lead byte's width
  return 0.60;
}
}  // namespace

double estimateTextWidth(const std::string& s, double size, bool bold) {
  double w = 0;
  // "Hi" in bold at size 20 gives (0.70 + 0.30) * 20 * 1.08 = 21.6.
  for (unsigned char ch : s) w += charWidth(ch);
  return w * size * (bold ? 1.08 : 1.0);
}

// Greedy wrapping: the outer loop takes one paragraph per newline, the inner one adds words until
// the next would not fit. The result has at least one entry, since empty text gives one empty
// line. A word wider than w is not split and stands on a line of its own.
std::vector<std::string> wrapLines(const std::string& text, double w, double size, bool bold) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string line;
    std::size_t i = 0;
    // Tells "no word yet" from "the line is empty so far". With a leading space the first word is
    // empty, and this flag is what keeps that space in the line.
    bool any = false;
    // The bound includes the size itself, so a trailing space yields one last empty word and
    // survives in the output.
    while (i <= para.size()) {
      std::size_t sp = para.find(' ', i);
      std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
      std::string candidate = any ? line + " " + word : line + word;
      // At size 10, "aaaa" and "bbbb" measure 24 each and 51.3 when joined by a space, so w = 50
      // breaks between them.
      if (any && estimateTextWidth(candidate, size, bold) > w) {
        out.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      any = true;
      if (sp == std::string::npos) break;
      i = sp + 1;
    }
    out.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// The box's own text is the source, and its children are the lines shown. Anything else added to
// the box is lost at the next layout, because that removes all children.
plat::ClipPtr addWrappedText(plat::Clip& parent, const std::string& name, double x, double y, double w,
                             const std::string& text, double size, std::uint32_t rgb, bool bold) {
  auto box = plat::Clip::make();
  box->name = name;
  box->x = x;
  box->y = y;
  box->mouseEnabled = false;
  box->text = text;
  struct Layout {
    std::string shown;
    bool done = false;
  };
  // Shared because the lambda is copied into the frame handler: both copies must see the same
  // state. The done flag covers empty starting text, which would otherwise look already laid out.
  auto st = std::make_shared<Layout>();
  // The handler is stored on the box, so it takes a raw pointer; an owning one would let the box
  // keep itself alive.
  plat::Clip* self = box.get();
  auto relayout = [self, st, w, size, rgb, bold] {
    if (st->done && st->shown == self->text) return;
    st->done = true;
    st->shown = self->text;
    self->removeAllChildren();
    auto lines = wrapLines(self->text, w, size, bold);
    const double skip = size * 1.28;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A blank line needs no field, but i still advances, so its gap stays.
      if (lines[i].empty()) continue;
      addText(*self, "", 0, i * skip, w + 8, skip, lines[i], size, rgb, plat::TextAlign::Left, bold);
    }
  };
  relayout();
  box->onEnterFrame(relayout);
  parent.addChild(box);
  return box;
}

void drawInfoPanel(plat::Graphics& g, double x, double y, double w, double h) {
  g.lineStyle(2, style::kPanelEdge, 0.9);
  g.beginFill(style::kPanel, 0.88);
  g.drawRoundRect(x, y, w, h, 12);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(style::kAccent, 0.5);
  // The inset of 14 keeps the strip clear of the corners, whose radius is 12.
  g.drawRect(x + 14, y, w - 28, 2);
  g.endFill();
}

// Shapes and label are placed in the button's own coordinates, and boxX shifts all of them while
// the clip stays at x. The clip is returned so the caller can draw more on it, as addBackButton
// does.
plat::ClipPtr addButton(plat::Clip& parent, const std::string& name, double x, double y, double w, double h,
                        const std::string& label, std::uint32_t stripe, double labelSize, double labelY,
                        double boxX) {
  auto b = plat::Clip::make();
  b->name = name;
  b->x = x;
  b->y = y;
  b->buttonMode = true;
  auto& g = b->graphics();
  // Soft drop shadow, then the panel.
  g.lineStyle(0);
  g.beginFill(0x000000, 0.45);
  g.drawRoundRect(boxX + 3, 4, w, h, 10);
  g.endFill();
  g.lineStyle(2, style::kPanelEdge);
  g.beginFill(style::kPanel, 0.95);
  g.drawRoundRect(boxX, 0, w, h, 10);
  g.endFill();
  g.lineStyle(0);
  g.beginFill(0xFFFFFF, 0.05);
  g.drawRoundRect(boxX + 3, 3, w - 6, h * 0.45, 8);
  g.endFill();
  g.beginFill(stripe);
  g.drawRoundRect(boxX + 6, 7, 6, h - 14, 3);
  g.endFill();
  if (!label.empty()) {
    // Zero is a real position, only negative values centre. With h = 54 and labelSize 19 the label
    // starts at (54 - 24.7) / 2 = 14.65.
    double ty = labelY >= 0 ? labelY : (h - labelSize * 1.3) / 2;
    addText(*b, "label", boxX + 14, ty, w - 20, labelSize * 1.4, label, labelSize, style::kText, plat::TextAlign::Center,
            true);
  }
  parent.addChild(b);
  return b;
}

plat::ClipPtr addBackButton(plat::Clip& parent, double x, double y) {
  // The empty label makes addButton skip its own text, which leaves the name "label" free for the
  // left-aligned word added below.
  auto b = addButton(parent, "back", x, y, 120, 44, "", style::kTextDim);
  auto& g = b->graphics();
  // Arrow pointing left, then the word.
  g.lineStyle(0);
  g.beginFill(style::kAccent);
  g.moveTo(24, 22);
  g.lineTo(36, 13);
  g.lineTo(36, 31);
  g.lineTo(24, 22);
  g.endFill();
  addText(*b, "label", 42, 11, 70, 24, "BACK", 18, style::kText, plat::TextAlign::Left, true);
  return b;
}

namespace {
// Half of a flat ellipse as a polyline: the far half runs above the centre, the near one below.
void ringHalf(plat::Graphics& g, double cx, double cy, double rx, double ry, bool nearHalf) {
  constexpr int kSteps = 24;
  constexpr double kPi = 3.14159265358979323846;
  for (int i = 0; i <= kSteps; ++i) {
    // The far half runs from pi to 2 pi, where the sine is negative, and y grows downward, so it
    // lies above the centre.
    double a = kPi * i / kSteps + (nearHalf ? 0 : kPi);
    double px = cx + rx * std::cos(a), py = cy + ry * std::sin(a);
    if (i == 0) g.moveTo(px, py);
    else g.lineTo(px, py);
  }
}
}  // namespace

// The order makes the depth: far half of the ring, then body and shade, then the near half across
// them.
void drawPlanet(plat::Graphics& g, double cx, double cy, double r, std::uint32_t body, std::uint32_t ring) {
  const double rx = r * 1.7, ry = r * 0.35;
  g.lineStyle(0);
  g.beginFill(body, 0.18);
  g.drawCircle(cx, cy, r + 8);
  g.endFill();
  g.lineStyle(3, ring, 0.9);
  ringHalf(g, cx, cy, rx, ry, false);
  g.lineStyle(0);
  g.beginFill(body);
  g.drawCircle(cx, cy, r);
  g.endFill();
  g.beginFill(0x000000, 0.35);
  // The shade's centre is 0.25 r from the body's and its radius is 0.75 r, so it just touches the
  // rim and never crosses it.
  g.drawCircle(cx + r * 0.2, cy + r * 0.15, r * 0.75);  // night side, inside the body
  g.endFill();
  g.lineStyle(3, ring, 0.9);
  ringHalf(g, cx, cy, rx, ry, true);
  g.lineStyle(0);
}

// All measures scale with s, from 0.7 s above cy to 0.65 s below. The body starts slightly above
// cy and so covers the open ends of the shackle.
void drawLock(plat::Graphics& g, double cx, double cy, double s, std::uint32_t rgb) {
  g.lineStyle(s * 0.16, rgb);
  g.moveTo(cx - s * 0.3, cy);
  g.lineTo(cx - s * 0.3, cy - s * 0.35);
  g.curveTo(cx - s * 0.3, cy - s * 0.7, cx, cy - s * 0.7);
  g.curveTo(cx + s * 0.3, cy - s * 0.7, cx + s * 0.3, cy - s * 0.35);
  g.lineTo(cx + s * 0.3, cy);
  g.lineStyle(0);
  g.beginFill(rgb);
  g.drawRoundRect(cx - s * 0.48, cy - s * 0.05, s * 0.96, s * 0.7, s * 0.12);
  g.endFill();
  // The keyhole is a painted dot in the backdrop's colour, not a gap.
  g.beginFill(style::kSpaceDeep);
  g.drawCircle(cx, cy + s * 0.25, s * 0.1);
  g.endFill();
}

// The x is the centre of the first pip. Pips are 10 wide at a spacing of 13, which leaves 3
// between them, and a count of zero or less draws nothing.
void drawPips(plat::Graphics& g, double x, double y, int count, std::uint32_t rgb) {
  g.lineStyle(0);
  for (int i = 0; i < count; ++i) {
    double cx = x + i * 13;
    // A tiny ship-shaped chevron per spare life.
    g.beginFill(rgb);
    g.moveTo(cx, y - 5);
    g.lineTo(cx + 5, y + 5);
    g.lineTo(cx, y + 2);
    g.lineTo(cx - 5, y + 5);
    g.lineTo(cx, y - 5);
    g.endFill();
  }
}

}  // namespace assets::menu_ui

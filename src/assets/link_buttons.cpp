/*
 * Puts the pill in a child clip of its own with the label inside it, so the passed clip gets one
 * new child and its own graphics stay untouched.
 */
#include "assets/link_buttons.hpp"

#include "assets/style.hpp"

namespace assets {
void drawLinkButton(plat::Clip& clip, const std::string& label) {
  auto btn = plat::Clip::make("linkButton");
  btn->name = "linkButton";
  auto& g = btn->graphics();
  g.lineStyle(2, style::kPanelEdge);
  g.beginFill(style::kPanel, 0.9);
  g.drawRoundRect(0, 0, kLinkButtonW, kLinkButtonH, 14);
  g.endFill();
  plat::TextFormat f;
  f.size = 14;
  f.rgb = style::kAccent;
  f.align = plat::TextAlign::Center;
  f.bold = true;
  auto text = plat::Clip::makeText("label", kLinkButtonW, kLinkButtonH - 10, f, label);
  text->y = 8;
  // With the mouse off, the label leaves presses to the pill.
  text->mouseEnabled = false;
  btn->addChild(text);
  clip.addChild(btn);
}
}  // namespace assets

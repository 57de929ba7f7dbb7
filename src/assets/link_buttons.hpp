#pragma once
// Art of the web-link buttons. The game's link glue registers the classes (it knows where
// each one leads); this draws one: a small pill with its label, the button child `linkButton`.
#include <string>

#include "platform/clip.hpp"

namespace assets {
inline constexpr double kLinkButtonW = 150, kLinkButtonH = 34;
void drawLinkButton(plat::Clip& clip, const std::string& label);
}  // namespace assets

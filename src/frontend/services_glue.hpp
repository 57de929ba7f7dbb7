#pragma once
// Glue to the banner advert and the rating prompt. GameRoot owns one of each (members
// `admobad` and `rateBox`), so a test's game never sees another game's advert error.
//   admobad.setVisibility(false);   // e.g. when a level loads
//   rateBox.onFinishedLevel();      // when the tally screen opens
// The publisher identifier and the link addresses come from pf.settings, never from code.
#include <string>

#include "platform/platform.hpp"

class Admobad {
 public:
  explicit Admobad(plat::Platform& pf) : pf_(pf) {}
  // Initialise with the configured publisher, show the bottom-centre banner, watch failures.
  // Without an identifier the banner behaves as after a failure to receive an advert.
  void admobshow();
  void onFailedReceiveAd();
  // Writes the error flag and the request to the debug stream; ignored after a failure.
  void setVisibility(bool visible);
  int admoberr = 0;

 private:
  plat::Platform& pf_;
};

class Rate_Box {
 public:
  explicit Rate_Box(plat::Platform& pf) : pf_(pf) {}
  void RateBoxStart();  // creates the prompt; every activation counts a launch
  void onActivate();
  void onFinishedLevel();
  void showRating();

 private:
  plat::Platform& pf_;
};

namespace glue {
// The four link-button classes open these; "" when the setting is missing or not https.
std::string linkAddress(const plat::Settings& s, const std::string& linkClass);
// Registers the link-button classes (moreGamesButton_b_294, _c_398, _d_363, corvLinkButton)
// on the library; each clip opens its page through pf.links when its linkButton is clicked.
void registerLinkButtons(plat::Platform& pf);
}  // namespace glue

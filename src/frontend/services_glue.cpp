// The banner advert, the rating prompt and the web links, on the platform's services.
#include "frontend/services_glue.hpp"

#include <ostream>

#include "assets/link_buttons.hpp"

void Admobad::admobshow() {
  const std::string& id = pf_.settings.advertPublisherId;
  if (id.empty()) {
    // Nothing configured: as if no advert could ever be received.
    admoberr = 1;
    return;
  }
  // The failure handler is in place before init, so a failure reported while the advert is
  // starting is caught as well.
  pf_.advert.onFailedToReceive = [this] { onFailedReceiveAd(); };
  pf_.advert.init(id);
  pf_.advert.showBottomCenter();
}

// Nothing here clears the flag again, so setVisibility leaves the destroyed advert alone from then
// on.
void Admobad::onFailedReceiveAd() {
  admoberr = 1;
  pf_.advert.destroy();
}

void Admobad::setVisibility(bool visible) {
  if (admoberr == 0) pf_.advert.setVisible(visible);
}

namespace {
constexpr const char* kRateTitle = "Rate Lumen Drift";
constexpr const char* kRateNow = "Rate Now";
constexpr const char* kRateLater = "Ask Me Later";
}  // namespace

// The prompt is created before the activation handler is attached, so this handler cannot count a
// launch before the prompt has been set up.
void Rate_Box::RateBoxStart() {
  pf_.rating.create(kRateTitle, kRateNow, kRateLater, 0, 1);
  pf_.app.onActivate = [this] { onActivate(); };
}

void Rate_Box::onActivate() { pf_.rating.countLaunch(); }
void Rate_Box::onFinishedLevel() { pf_.rating.countEvent(); }
void Rate_Box::showRating() { pf_.rating.show(); }

namespace glue {
namespace {
struct LinkDef {
  const char* cls;
  const char* label;
  const char* ref;  // nullptr: no query
};
constexpr LinkDef kLinks[] = {
    {"moreGamesButton_b_294", "More Games", "quorvel2b"},
    {"moreGamesButton_c_398", "More Games", "quorvel2c"},
    {"moreGamesButton_d_363", "More Games", "quorvel2d"},
    {"corvLinkButton", "Our Site", nullptr},
};
}  // namespace

// One class name selects the maker's site; every other name, known or not, gives the sponsor's.
std::string linkAddress(const plat::Settings& s, const std::string& linkClass) {
  return linkClass == "corvLinkButton" ? s.makerSite : s.sponsorSite;
}

void registerLinkButtons(plat::Platform& pf) {
  for (const LinkDef& d : kLinks) {
    plat::ClipClass cls;
    cls.name = d.cls;
    cls.width = assets::kLinkButtonW;
    cls.height = assets::kLinkButtonH;
    // `d` is captured by value and its strings are literals, while `pf` is captured by reference,
    // so the platform must outlive the clips built here.
    cls.build = [&pf, d](plat::Clip& clip) {
      assets::drawLinkButton(clip, d.label);
      std::vector<std::pair<std::string, std::string>> query;
      if (d.ref) query.emplace_back("ref", d.ref);
      // Read when a clip is built, so a later change of the settings reaches only clips built
      // after it.
      const std::string address = linkAddress(pf.settings, d.cls);
      // A refused or unconfigured address changes nothing in the game.
      clip.child("linkButton")->onClick([&pf, address, query] { pf.links.open(address, query, "_blank"); });
    };
    pf.library.add(std::move(cls));
  }
}
}  // namespace glue

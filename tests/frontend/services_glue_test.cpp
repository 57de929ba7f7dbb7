// Advert, rating and link glue on the recording services.
#include <gtest/gtest.h>

#include "frontend/services_glue.hpp"
#include "support/game_harness.hpp"

namespace {
// The callback is copied into the hook because the returned options outlive the parameter. What it
// sets is in place by the time a harness built from these options has started, so start-up calls
// already follow it.
GameHarness::Options withSettings(std::function<void(plat::Settings&)> f) {
  GameHarness::Options opt;
  opt.prepare = [f](plat::HeadlessPlatform& hp) { f(hp.settings); };
  return opt;
}
}  // namespace

TEST(Advert, WithoutAPublisherTheBannerBehavesAsAfterAFailure) {
  GameHarness h;
  auto& ad = h.game().admobad;
  // No banner was requested here, yet the flag has the value it takes after a failure, and both
  // calls below leave no record.
  EXPECT_EQ(ad.admoberr, 1);
  ad.setVisibility(true);
  ad.setVisibility(false);
  EXPECT_TRUE(h.platform().advert.calls.empty());
}

TEST(Advert, ShowsAtStartAndAFailureSilencesEveryLaterRequest) {
  GameHarness h(withSettings([](plat::Settings& s) { s.advertPublisherId = "a1b2c3d4e5f6g7h"; }));
  auto& rec = h.platform().advert;
  ASSERT_GE(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[0], "init a1b2c3d4e5f6g7h");
  EXPECT_EQ(rec.calls[1], "show");
  auto& ad = h.game().admobad;
  ad.setVisibility(false);
  EXPECT_EQ(rec.calls.back(), "visible 0");
  rec.failToReceive();
  EXPECT_EQ(ad.admoberr, 1);
  EXPECT_EQ(rec.calls.back(), "destroy");
  // Counted after the destroy, so a request that still got through would show up as a larger
  // number.
  const auto calls = rec.calls.size();
  ad.setVisibility(true);
  EXPECT_EQ(rec.calls.size(), calls);
  // The banner's comings and goings are no news to the user: nothing on the debug stream.
  EXPECT_EQ(h.platform().debugText(), "");
}

TEST(Rating, CreatedFirstCountsEveryActivationAndShowsOnDemand) {
  GameHarness h;
  auto& r = h.platform().rating;
  EXPECT_EQ(r.title, "Rate Lumen Drift");
  EXPECT_EQ(r.rateText, "Rate Now");
  EXPECT_EQ(r.laterText, "Ask Me Later");
  // Starting the harness may already have counted a launch, so the two activations are measured
  // from this figure and not from zero.
  const int launches = r.launches;
  h.platform().activate();
  h.platform().activate();
  EXPECT_EQ(r.launches, launches + 2);
  h.game().rateBox.onFinishedLevel();
  EXPECT_EQ(r.events, 1);
  h.game().rateBox.showRating();
  EXPECT_EQ(r.shows, 1);
}

struct LinkCase {
  const char* cls;
  const char* expectUrl;
};

TEST(LinkButtons, OpenTheConfiguredPageWithTheirQueryInANewWindow) {
  GameHarness h(withSettings([](plat::Settings& s) {
    // The first three buttons add their own ref value to this address; the last one opens the
    // other site's address unchanged.
    s.sponsorSite = "https://games.example.org/";
    s.makerSite = "https://maker.example.net/";
  }));
  for (LinkCase c : {LinkCase{"moreGamesButton_b_294", "https://games.example.org/?ref=quorvel2b"},
                     LinkCase{"moreGamesButton_c_398", "https://games.example.org/?ref=quorvel2c"},
                     LinkCase{"moreGamesButton_d_363", "https://games.example.org/?ref=quorvel2d"},
                     LinkCase{"corvLinkButton", "https://maker.example.net/"}}) {
    auto clip = h.platform().library.create(c.cls);
    auto button = clip->find("linkButton");
    ASSERT_NE(button, nullptr) << c.cls;
    // One harness serves all four cases, so the record is emptied each time; otherwise the second
    // case would find four links and read the first case's address at index 0.
    h.platform().links.opened.clear();
    button->fireClick();
    button->fireClick();  // every click opens it again
    ASSERT_EQ(h.platform().links.opened.size(), 2u) << c.cls;
    EXPECT_EQ(h.platform().links.opened[0].url, c.expectUrl);
    EXPECT_EQ(h.platform().links.opened[0].target, "_blank");
  }
}

TEST(LinkButtons, WithoutAConfiguredSiteNothingOpens) {
  GameHarness h;
  auto clip = h.platform().library.create("moreGamesButton_b_294");
  clip->find("linkButton")->fireClick();
  EXPECT_TRUE(h.platform().links.opened.empty());
}

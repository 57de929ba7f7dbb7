#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <set>
#include "platform/headless/headless_platform.hpp"

TEST(SafeUrl, OnlyPlainHttpsAddressesWithAnEncodedQuery) {
  struct Case { const char* address; const char* expect; };
  const Case cases[] = {
      {"https://example.org/games", "https://example.org/games?ref=a%20b%26c%3Dd"},
      {"https://example.org", "https://example.org?ref=a%20b%26c%3Dd"},
      {"https://example.org:8443/a/b_c-d.e~f/%7E", "https://example.org:8443/a/b_c-d.e~f/%7E?ref=a%20b%26c%3Dd"},
      {"http://example.org/", ""},
      {"HTTPS://example.org/", ""},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"https://", ""},
      {"https://evil.org;rm -rf ~", ""},
      {"https://evil.org/$(reboot)", ""},
      {"https://evil.org/`id`", ""},
      {"https://evil.org/a|b", ""},
      {"https://evil.org/a b", ""},
      {"https://evil.org/a\nb", ""},
      {"https://evil.org/'x'", ""},
      {"https://user@evil.org/", ""},
      {"https://evil.org/?x=1", ""},   // the query is ours to build
      {"https://evil.org/#frag", ""},
      {"https://evil.org/%zz", ""},
      {"https://-evil.org/", ""},
      {" https://example.org/", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::buildSafeUrl(c.address, {{"ref", "a b&c=d"}}), c.expect) << c.address;
  EXPECT_EQ(plat::buildSafeUrl("https://example.org/", {}), "https://example.org/");
  EXPECT_EQ(plat::buildSafeUrl("https://example.org/", {{"a", "1"}, {"k y", "\xC3\xA9"}}),
            "https://example.org/?a=1&k%20y=%C3%A9");
}

TEST(SafeUrl, HeadlessLinksRecordOnlyWhatWasAccepted) {
  plat::HeadlessPlatform hp;
  EXPECT_TRUE(hp.links.open("https://example.org/more", {{"ref", "x"}}, "_blank"));
  EXPECT_FALSE(hp.links.open("", {}, "_blank"));  // empty setting
  EXPECT_FALSE(hp.links.open("http://example.org", {}, "_blank"));
  ASSERT_EQ(hp.links.opened.size(), 1u);
  EXPECT_EQ(hp.links.opened[0].url, "https://example.org/more?ref=x");
  EXPECT_EQ(hp.links.opened[0].target, "_blank");
  EXPECT_EQ(hp.links.refused, 2);
}

TEST(Settings, ReadsKnownKeysAndReportsTheRest) {
  char path[] = "/tmp/ld-settings-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    std::ofstream out(path);
    out << "# comment\n\n"
           "advertPublisherId = pub-123\n"
           "makerSite=https://maker.example\n"
           "  sponsorSite =  https://sponsor.example/more  \n"
           "scoreBoard1 = 00112233aabbccdd\n"
           "scoreBoard22 = ffeeddccbbaa9988\n"
           "scoreBoard23 = nope\n"
           "colour = blue\n"
           "just words\n";
  }
  std::string err;
  auto s = plat::Settings::load(path, &err);
  std::remove(path);
  EXPECT_EQ(s.advertPublisherId, "pub-123");
  EXPECT_EQ(s.makerSite, "https://maker.example");
  EXPECT_EQ(s.sponsorSite, "https://sponsor.example/more");
  EXPECT_EQ(s.scoreBoardIds[0], "00112233aabbccdd");
  EXPECT_EQ(s.scoreBoardIds[21], "ffeeddccbbaa9988");
  EXPECT_NE(err.find(":8: unknown key 'scoreBoard23'"), std::string::npos) << err;
  EXPECT_NE(err.find(":9: unknown key 'colour'"), std::string::npos) << err;
  EXPECT_NE(err.find(":10: expected"), std::string::npos) << err;

  std::string none = "x";
  auto d = plat::Settings::load("/nonexistent/ld.conf", &none);  // optional: silently empty
  EXPECT_EQ(d.makerSite, "");
  EXPECT_EQ(none, "x");
}

TEST(RandomSource, SeededUniformInUnitInterval) {
  plat::Random a(42), b(42), c(43);
  double sum = 0;
  int same = 0;
  for (int i = 0; i < 20000; ++i) {
    double x = a.next();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    EXPECT_EQ(x, b.next());
    same += x == c.next();
    sum += x;
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
  EXPECT_EQ(same, 0);
  a.setSeed(42);
  b.setSeed(42);
  EXPECT_EQ(a.next(), b.next());
}

TEST(HeadlessServices, KeysActivationAndRecordedCalls) {
  plat::HeadlessPlatform hp;
  std::vector<plat::Key> seen;
  hp.app.onKey = [&](plat::Key k) {
    seen.push_back(k);
    return k == plat::Key::Other;
  };
  hp.key(plat::Key::Other);
  EXPECT_FALSE(hp.app.exitCode);
  hp.key(plat::Key::Back);  // not suppressed: the default action ends the application
  EXPECT_EQ(hp.app.exitCode, 0);
  EXPECT_EQ(seen.size(), 2u);

  int activations = 0;
  hp.app.onActivate = [&] { ++activations; };
  hp.activate();
  EXPECT_EQ(activations, 1);

  bool failed = false;
  hp.advert.onFailedToReceive = [&] { failed = true; };
  hp.platform().advert.init("id");
  hp.platform().advert.showBottomCenter();
  hp.platform().advert.setVisible(false);
  hp.advert.failToReceive();
  EXPECT_TRUE(failed);
  EXPECT_EQ(hp.advert.calls, (std::vector<std::string>{"init id", "show", "visible 0"}));
}

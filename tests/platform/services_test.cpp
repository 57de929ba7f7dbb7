#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include "platform/headless/headless_platform.hpp"

// Each address is given the same query, ref with the value "a b&c=d". In an accepted address the
// space becomes %20, the ampersand %26 and the equals sign %3D, so the value cannot split into a
// second parameter. An empty expectation means the address is refused as a whole, not repaired.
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
  // With no parameters not even the question mark is added.
  EXPECT_EQ(plat::buildSafeUrl("https://example.org/", {}), "https://example.org/");
  // Keys are encoded as well as values, and text beyond ASCII goes byte by byte: the two UTF-8
  // bytes C3 A9 become %C3%A9.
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
  // The empty address and the plain http one; a refused link is counted here but never reaches the
  // opened list.
  EXPECT_EQ(hp.links.refused, 2);
}

TEST(Settings, ReadsKnownKeysAndReportsTheRest) {
  // A writable array, because mkstemp replaces the six X characters in place with the name it
  // chose.
  char path[] = "/tmp/ld-settings-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Just the name is needed from here on; the stream below opens the file again by its path.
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
  // Board numbers in the file start at 1 and the array at 0, so scoreBoard22 fills index 21.
  EXPECT_EQ(s.scoreBoardIds[21], "ffeeddccbbaa9988");
  EXPECT_NE(err.find(":8: unknown key 'scoreBoard23'"), std::string::npos) << err;
  EXPECT_NE(err.find(":9: unknown key 'colour'"), std::string::npos) << err;
  EXPECT_NE(err.find(":10: expected"), std::string::npos) << err;

  // Starts with some text, so the check below shows that a missing optional file leaves the
  // caller's string untouched.
  std::string none = "x";
  auto d = plat::Settings::load("/nonexistent/ld.conf", &none);  // optional: silently empty
  EXPECT_EQ(d.makerSite, "");
  EXPECT_EQ(none, "x");
}

// One line each: what the setting holds afterwards, and the one report it gives (none: "").
TEST(Settings, EachLineGivesItsValueAndAtMostOneReportWithItsLineNumber) {
  struct Case {
    const char* line;
    std::string plat::Settings::*field;  // null: a score board
    int board;                           // 1..22 when field is null
    const char* value;
    const char* report;
  };
  using S = plat::Settings;
  const Case cases[] = {
      {"scoreBoard1 = 0123456789abcdef      # up to scoreBoard22", nullptr, 1, "0123456789abcdef", ""},
      {"makerSite = https://maker.example/games   # our site", &S::makerSite, 0, "https://maker.example/games", ""},
      {"  # a whole line of comment", &S::makerSite, 0, "", ""},
      {"advertPublisherId = pub#7", &S::advertPublisherId, 0, "pub#7", ""},  // no space: part of the value
      {"advertPublisherId =", &S::advertPublisherId, 0, "", ""},
      {"sponsorSite = https://sponsor.example/#more", &S::sponsorSite, 0, "",
       "s.conf:1: sponsorSite is not a plain https address; left unset"},
      {"makerSite = http://maker.example", &S::makerSite, 0, "", "s.conf:1: makerSite is not a plain https address"},
      {"scoreBoard22 = 0123456789abcdeg", nullptr, 22, "", "s.conf:1: scoreBoard22 is not 16 hexadecimal digits"},
      {"scoreBoard3 = 0123456789abcdef0", nullptr, 3, "", "s.conf:1: scoreBoard3 is not 16 hexadecimal digits"},
      {"scoreBoard0 = 0123456789abcdef", nullptr, 1, "", "s.conf:1: unknown key 'scoreBoard0'"},
      {"makersite = https://maker.example", &S::makerSite, 0, "", "s.conf:1: unknown key 'makersite'"},
      {"= https://maker.example", &S::makerSite, 0, "", "s.conf:1: expected 'key = value'"},
      {"makerSite https://maker.example", &S::makerSite, 0, "", "s.conf:1: expected 'key = value'"},
      // A byte-order mark that an editor put first is no part of the first line.
      {"\xEF\xBB\xBFmakerSite = https://maker.example", &S::makerSite, 0, "https://maker.example", ""},
      {"\xEF\xBB\xBF# comment", &S::makerSite, 0, "", ""},
      // Anywhere else it is, and the report shows it.
      {" \xEF\xBB\xBFmakerSite = https://maker.example", &S::makerSite, 0, "",
       "s.conf:1: unknown key '\\xEF\\xBB\\xBFmakerSite'"},
  };
  for (const auto& c : cases) {
    std::string err;
    const S s = S::parse(c.line, "s.conf", &err);
    // A row without a field reads its board slot instead. The scoreBoard0 row names board 1, to
    // show that the rejected key did not end up in the first slot.
    const std::string got = c.field ? s.*c.field : s.scoreBoardIds[c.board - 1];
    EXPECT_EQ(got, c.value) << c.line;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.report[0] ? 1 : 0) << c.line << "\n" << err;
    // The report must stand at the very start of the text, but may be a shortened form of it. An
    // empty report matches any text, so for those rows the count above is what demands that no
    // line was reported.
    EXPECT_EQ(err.rfind(c.report, 0), 0u) << c.line << "\n" << err;
  }
}

TEST(Settings, ARepeatedKeyIsReportedAtEachRepeatAndTheLastCounts) {
  std::string err;
  const auto s = plat::Settings::parse(
      "makerSite = https://a.example\n\nscoreBoard2 = 0000000000000001\nmakerSite = https://b.example\n"
      "makerSite = https://c.example\n",
      "s.conf", &err);
  EXPECT_EQ(s.makerSite, "https://c.example");
  EXPECT_EQ(s.scoreBoardIds[1], "0000000000000001");
  EXPECT_EQ(err,
            "s.conf:4: 'makerSite' given again (first on line 1); this one counts\n"
            "s.conf:5: 'makerSite' given again (first on line 1); this one counts\n");
}

// A file of bad lines reports a screenful, then how many more, and still reads its good lines.
TEST(Settings, ReportsStopAtTwentyThenSayHowManyMore) {
  std::string text;
  // A line with nothing before the equals sign has no key, so each of these earns one report.
  for (int i = 0; i < 3000; ++i) text += "=\n";
  text += "makerSite = https://maker.example\n";
  std::string err;
  const auto s = plat::Settings::parse(text, "s.conf", &err);
  // The good line comes after all 3000 bad ones, so parsing must go on once reporting has stopped.
  EXPECT_EQ(s.makerSite, "https://maker.example");
  // Twenty reports and one closing line; 3000 - 20 gives the 2980 it names.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 21) << err;
  EXPECT_NE(err.find("s.conf:20: expected 'key = value'\ns.conf: and 2980 more\n"), std::string::npos) << err;
}

// A file the player named must be there and be a settings file; the default one may be absent.
TEST(Settings, AFileThatCannotBeReadIsReportedOnceAndGivesNoSettings) {
  char tmpl[] = "/tmp/ld-settings-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string fifo = dir + "/pipe.conf";
  // The owner may read and write the pipe, so the refusal expected below is due to its kind and
  // not to its permissions.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case { std::string path; bool mustExist; const char* report; };
  const Case cases[] = {
      {dir + "/none.conf", true, "none.conf: cannot be read (No such file or directory); no settings read"},
      {dir + "/none.conf", false, ""},
      {dir, true, ": is a folder, not a settings file; no settings read"},
      {dir, false, ": is a folder, not a settings file; no settings read"},
      {fifo, true, "pipe.conf: is not a regular file; no settings read"},  // and no wait for a writer
  };
  for (const auto& c : cases) {
    std::string err;
    // The last argument matters just for the missing path: a folder gives the same report whether
    // or not the file must exist.
    const auto s = plat::Settings::load(c.path, &err, c.mustExist);
    EXPECT_EQ(s.makerSite, "") << c.path;
    if (c.report[0] == 0) {
      EXPECT_EQ(err, "") << c.path;
    } else {
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      EXPECT_NE(err.find(c.path), std::string::npos) << err;
      EXPECT_NE(err.find(c.report), std::string::npos) << err << " wanted: " << c.report;
    }
  }
  // The pipe goes first, since rmdir removes none but an empty folder.
  std::remove(fifo.c_str());
  rmdir(dir.c_str());
}

TEST(RandomSource, SeededUniformInUnitInterval) {
  plat::Random a(42), b(42), c(43);
  double sum = 0;
  int same = 0;
  for (int i = 0; i < 20000; ++i) {
    // One number is drawn from each source per round, which keeps the two with equal seeds in step
    // for the comparison below.
    double x = a.next();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    EXPECT_EQ(x, b.next());
    same += x == c.next();
    sum += x;
  }
  // The mean of 20000 uniform values strays from 0.5 by about 0.002 (0.289 divided by the root of
  // 20000), so the margin is nearly five times that. The seed is fixed, so the outcome does not
  // vary between runs.
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
  EXPECT_EQ(same, 0);
  a.setSeed(42);
  b.setSeed(42);
  EXPECT_EQ(a.next(), b.next());
}

TEST(HeadlessServices, KeysActivationAndRecordedCalls) {
  plat::HeadlessPlatform hp;
  std::vector<plat::Key> seen;
  // Returning true suppresses the key's default action. This handler does so for Other and lets
  // Back through, so the two presses below show both outcomes while both are still seen.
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
  // These calls go through the platform's general interface, and the checks read the recorder
  // itself, so both must lead to the same object.
  hp.platform().advert.init("id");
  hp.platform().advert.showBottomCenter();
  hp.platform().advert.setVisible(false);
  hp.advert.failToReceive();
  EXPECT_TRUE(failed);
  // The failure adds no entry of its own: this handler just sets a flag, so the list ends with the
  // last request made.
  EXPECT_EQ(hp.advert.calls, (std::vector<std::string>{"init id", "show", "visible 0"}));
}

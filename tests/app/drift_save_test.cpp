// lumen-drift where its saves cannot go: it still plays, and says so from the start.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_support.hpp"
#include "app/drift.hpp"
#include "platform/sdl/desktop.hpp"

namespace {

// No HOME and an account with no home (a user id no account has; taking one needs root): one
// line for the settings, one for the saves, never a folder under the current one.
TEST(DriftSaves, WithNoHomeAtAllItSaysSoAndPlaysWithoutSaving) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to run as a user id no account has";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string said;
    if (::chdir("/tmp") != 0 || ::setuid(4123458) != 0) {
      said = "cannot become a user with no account";
    } else {
      ::unsetenv("HOME");
      ::unsetenv("XDG_DATA_HOME");
      ::unsetenv("XDG_CONFIG_HOME");
      std::ostringstream out, err;
      std::string failure;
      const int code = drift::run({"--no-sound"}, out, err, [&](plat::sdl::DesktopPlatform& d) {
        failure = d.platform().store.saveFailure();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      });
      said = std::to_string(code) + "\n" + failure + "\n" + err.str();
    }
    if (::write(fds[1], said.data(), said.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  const std::string none = "no home folder: HOME is unset and the account has none";
  EXPECT_EQ(said, "0\n" + none + " (--save-dir DIR saves in DIR)\n" +
                      "lumen-drift: no settings file is read: " + none + " (--settings FILE names one)\n" +
                      "lumen-drift: store: " + none + " (--save-dir DIR saves in DIR); progress is not saved\n");
}

// A second window on a save folder the first one holds: it opens and plays, tells the player
// from the start that it saves nothing, and leaves the first one's record as it was.
TEST(DriftSaves, ASecondCopyOnAHeldFolderPlaysWithoutSavingAndSaysSo) {
  apptest::TempDir dir;
  auto first = plat::makeFileStore(dir.str());
  ASSERT_TRUE(first->open("q2hWmKpZ7Ls").set("saved", plat::Value::ofList({plat::Value::ofWhole(500)})));
  const std::string record = dir / "q2hWmKpZ7Ls.json";
  std::ifstream in(record);
  const std::string before(std::istreambuf_iterator<char>(in), {});
  std::ostringstream out, err;
  std::string failure;
  bool started = false;
  const int code = drift::run({"--no-sound", "--save-dir", dir.str()}, out, err, [&](plat::sdl::DesktopPlatform& d) {
    started = true;
    failure = d.platform().store.saveFailure();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  EXPECT_EQ(code, drift::kOk);
  EXPECT_TRUE(started);
  const std::string held =
      "another copy of the game (process " + std::to_string(::getpid()) + ") is using the save folder " + dir.str();
  EXPECT_EQ(failure, held);
  EXPECT_EQ(err.str(), "lumen-drift: store: " + held + "; progress is not saved\n");
  std::ifstream again(record);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()), {}), 1);
}

}  // namespace

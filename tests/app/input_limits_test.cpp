// The size limits on what the programs read, at the limit and one byte either side: a file
// or pipe of exactly the limit is read whole, one byte more is refused.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "app/app_support.hpp"
#include "app/args.hpp"
#include "app/drift.hpp"
#include "app/sim.hpp"
#include "platform/sdl/desktop.hpp"
#include "support/files.hpp"

namespace {

using apptest::TempDir;

// `n` bytes of comment lines, which both programs read and ignore.
std::string comments(std::size_t n) {
  std::string s(n, ' ');
  // Lines are 1000 bytes with their newline. A size that is no multiple of 1000 ends in an
  // unfinished line: 100001 bytes end in a lone '#', which is still a comment, so the extra byte
  // changes the size and not the meaning.
  for (std::size_t i = 0; i < n; ++i)
    if (i % 1000 == 0) s[i] = '#';
    else if (i % 1000 == 999) s[i] = '\n';
  return s;
}

using testfiles::writeFile;

TEST(InputLimits, AFileOrPipeIsReadUpToItsLimitAndRefusedOneBytePast) {
  constexpr std::size_t kLimit = 100000;  // more than one read's buffer
  for (bool pipe : {false, true}) {
    for (std::size_t size : {kLimit - 1, kLimit, kLimit + 1}) {
      SCOPED_TRACE(std::string(pipe ? "pipe" : "file") + " of " + std::to_string(size) + " bytes");
      TempDir dir;
      const std::string content = comments(size);
      std::string path = dir / "in";
      std::thread writer;
      int held = -1;
      if (pipe) {
        // A read end of our own is open before the writer's, so the writer is there before
        // the program looks, and the pipe is drained after a refusal.
        path = dir.fifo("in");
        // Opening the read end with O_NONBLOCK returns at once though nobody writes yet. The
        // blocking open for writing below then finds a reader and returns too; in the other order
        // it would wait for ever.
        held = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(held, 0);
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // The content is larger than a pipe holds by default on Linux, so writing it from this
        // thread would block before the reader starts. A write may take only part, so the loop
        // goes on from `at`. `content` is captured by reference and must outlive the join.
        writer = std::thread([fd, &content] {
          for (std::size_t at = 0; at < content.size();) {
            const ssize_t n = ::write(fd, content.data() + at, content.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
          }
          ::close(fd);
        });
      } else {
        writeFile(path, content);
      }
      apptest::Watchdog guard("reading " + path, 30);
      std::string text;
      const std::string why = app::readInputFile("--in", path, kLimit, true, text);
      if (pipe) {
        ::fcntl(held, F_SETFL, ::fcntl(held, F_GETFL) & ~O_NONBLOCK);
        // With O_NONBLOCK cleared, read waits for bytes still to come instead of failing on a pipe
        // that is empty for a moment. It returns 0 once the writer has closed its end, so the join
        // after it can't hang on a full pipe.
        char buf[65536];
        while (::read(held, buf, sizeof buf) > 0) {
        }
        writer.join();
        ::close(held);
      }
      if (size <= kLimit) {
        EXPECT_EQ(why, "");
        // Comparing the whole text catches a read that stops after its first buffer, which an
        // empty error alone would not show.
        EXPECT_EQ(text, content);
      } else {
        EXPECT_EQ(why, "--in: cannot read '" + path + "': larger than 100000 bytes");
      }
    }
  }
}

struct ProgramLimit {
  const char* what;
  std::size_t limit;
  // Runs the program on `text`; gives its exit code and stderr.
  std::function<int(const TempDir&, const std::string& text, std::string& err)> run;
  const char* refusal;
};

// Adapts the shared runner to the shape the table needs: exit code returned, stderr through `err`,
// standard output dropped.
int runSim(const std::vector<std::string>& args, const std::string& input, std::string& err) {
  const apptest::SimRun r = apptest::runSim(args, input);
  err = r.err;
  return r.code;
}

TEST(InputLimits, EachProgramTakesInputOfExactlyItsLimit) {
  // 16u << 20 is 16777216 bytes and 1u << 16 is 65536. The standard input row hands its text over
  // as a stream and so leaves the folder unused.
  const ProgramLimit limits[] = {
      {"lumen-sim --script FILE", 16u << 20,
       [](const TempDir& dir, const std::string& text, std::string& err) {
         writeFile(dir / "script", text);
         return runSim({"--frames", "0", "--script", dir / "script"}, "", err);
       },
       "larger than 16 MB"},
      {"lumen-sim --script - (standard input)", 16u << 20,
       [](const TempDir&, const std::string& text, std::string& err) {
         return runSim({"--frames", "0", "--script", "-"}, text, err);
       },
       "larger than 16 MB"},
      {"lumen-drift --settings FILE", 1u << 16,
       [](const TempDir& dir, const std::string& text, std::string& err) {
         writeFile(dir / "settings.conf", text);
         std::ostringstream out, e;
         const int code = drift::run({"--settings", dir / "settings.conf", "--save-dir", dir / "save", "--no-sound"},
                                     out, e, [](plat::sdl::DesktopPlatform&) {
                                       // Only the accepted size gets here, and it needs the quit
                                       // event to end.
                                       SDL_Event quit{};
                                       quit.type = SDL_QUIT;
                                       SDL_PushEvent(&quit);
                                     });
         err = e.str();
         return code;
       },
       "larger than 65536 bytes"},
  };
  for (const ProgramLimit& p : limits) {
    for (std::size_t size : {p.limit, p.limit + 1}) {
      SCOPED_TRACE(std::string(p.what) + ", " + std::to_string(size) + " bytes");
      // A new folder for each size keeps the script, settings and saves of the run before out of
      // this one.
      TempDir dir;
      std::string err;
      const int code = p.run(dir, comments(size), err);
      if (size <= p.limit) {
        EXPECT_EQ(code, 0) << err;
        // Stderr need not be empty here; it only must not mention the limit.
        EXPECT_EQ(err.find("larger than"), std::string::npos) << err;
      } else {
        // The table mixes two programs, so the refusal code is written as the plain number both
        // give.
        EXPECT_EQ(code, 2);
        EXPECT_NE(err.find(p.refusal), std::string::npos) << err;
      }
    }
  }
}

}  // namespace

#pragma once
// What lumen-drift and lumen-sim check alike on their command lines: the files and folders
// they are given (never blocking on a pipe or a device), what an argument that is no option
// is called, and the program's name in front of every message.
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

namespace app {

// The text with every control character written out (\n, \t, \xNN), so that a message
// quoting what the user typed stays one line.
std::string oneLine(const std::string& text);

// The message for an argument neither program knows: an option, or a stray word.
std::string unexpectedArgument(const std::string& arg);
// The message for an option given last, without the value it takes.
std::string missingValue(const std::string& option);

// Each check below answers with the message that refuses the value given for `option`, or
// an empty string when the value can be used.

// A folder to write into (--save-dir, --png), checked without making anything: refused when
// the name is empty, names something else, or the folder takes no new files; a missing folder
// is good when the nearest folder above it that exists takes new entries. makeFolder then
// makes it, once the run is sure.
std::string checkFolder(const std::string& option, const std::string& path);
std::string makeFolder(const std::string& option, const std::string& path);

// Reads a whole file given by name without ever blocking on its open. A pipe (a FIFO, or
// a shell's `<(...)`) is read to its end only when `pipes`; a folder, a device or a socket
// is refused, so is anything larger than `maxBytes`.
std::string readInputFile(const std::string& option, const std::string& path, std::size_t maxBytes, bool pipes,
                          std::string& text);

// A regular file to write, opened without blocking and without truncating it (so a bad
// argument after it leaves it as it was). A pipe, a socket, a device or a folder is refused,
// and so is a second open: one file per option.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // a file made here and never handed over is removed again
  std::string open(const std::string& option, const std::string& path);
  // Empties the file and hands it over (the caller closes it); -1 if none is open.
  int take();

 private:
  int fd_ = -1;
  bool created_ = false;
  std::string path_;
};

// Puts "program: " in front of each line written through it.
// Each line goes out whole, so lines of two sources never mix.
class PrefixedLines : public std::streambuf {
 public:
  PrefixedLines(std::string prefix, std::ostream& to) : prefix_(std::move(prefix)), to_(to) {}
  ~PrefixedLines() override { sync(); }

 protected:
  int overflow(int ch) override;
  int sync() override;

 private:
  std::string prefix_, line_;
  std::ostream& to_;
};

class PrefixedStream : public std::ostream {
 public:
  PrefixedStream(std::string prefix, std::ostream& to) : std::ostream(nullptr), buf_(std::move(prefix), to) {
    rdbuf(&buf_);
  }

 private:
  PrefixedLines buf_;
};

}  // namespace app

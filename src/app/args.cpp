/*
 * Checks the files and folders named on a command line and words the messages that refuse them.
 * The checks return that message, or an empty string when the value is good, so a caller tests for
 * empty and prints the rest. Files are opened non-blocking and judged by fstat on the open
 * descriptor; blocking mode returns only after the kind has been accepted. An OutputFile goes from
 * open to take, and its destructor undoes an open that was never taken. PrefixedLines gathers
 * characters until a newline or a flush, then sends them on behind the prefix.
 */
#include "app/args.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace app {

std::string oneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative and land among the controls; the
    // cast lets UTF-8 text through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7F) out += ch;
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else {
      // Four characters and the closing NUL: byte 0x1B becomes \x1B.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string unexpectedArgument(const std::string& arg) {
  // A lone '-' has size 1, so it counts as a stray word and not as an option.
  if (arg.size() > 1 && arg[0] == '-') return "unknown option '" + oneLine(arg) + "' (--help lists the options)";
  return "unexpected argument '" + oneLine(arg) + "': the program takes options only (--help lists them)";
}

std::string missingValue(const std::string& option) {
  return oneLine(option) + " needs a value (--help lists the options)";
}

std::string checkFolder(const std::string& option, const std::string& path) {
  if (path.empty()) return option + " wants a folder name, not an empty one";
  auto refuse = [&](const std::string& why) { return option + ": cannot write into '" + path + "': " + why; };
  std::filesystem::path at(path);
  struct stat sb {};
  // Up to the nearest entry that exists: the folder itself, or where it would be made.
  while (::stat(at.c_str(), &sb) != 0) {
    // Only a missing entry sends the search upward; a path that runs through a regular file fails
    // with ENOTDIR and is refused here.
    if (errno != ENOENT) return refuse(std::strerror(errno));
    std::filesystem::path up = at.parent_path();
    // A bare name such as "saves" has an empty parent path, which stands for the current folder.
    if (up.empty()) up = ".";
    // The root is its own parent and "." leads back to itself, so without this test the climb
    // would never end.
    if (up == at) return refuse(std::strerror(ENOENT));
    at = up;
  }
  if (!S_ISDIR(sb.st_mode)) return refuse(at == std::filesystem::path(path) ? "not a folder" : std::strerror(ENOTDIR));
  // Making an entry in a folder takes both write and search permission.
  if (::access(at.c_str(), W_OK | X_OK) != 0) return refuse(std::strerror(errno));
  return "";
}

std::string makeFolder(const std::string& option, const std::string& path) {
  std::error_code ec;
  // A folder that already exists is no error, and the error_code form reports a failure instead of
  // throwing.
  std::filesystem::create_directories(path, ec);
  if (ec) return option + ": cannot make '" + path + "': " + ec.message();
  return "";
}

namespace {
// Why a file of this kind cannot stand where a file is wanted; empty for a regular file.
std::string notAFile(const struct stat& sb, bool pipes) {
  if (S_ISREG(sb.st_mode)) return "";
  if (S_ISDIR(sb.st_mode)) return "it is a folder";
  if (S_ISFIFO(sb.st_mode)) return pipes ? "" : "it is a pipe, not a file";
  if (S_ISSOCK(sb.st_mode)) return "it is a socket, not a file";
  if (S_ISCHR(sb.st_mode) || S_ISBLK(sb.st_mode)) return "it is a device, not a file";
  return "it is not a file";
}

// Why an open failed. ENXIO comes from a socket and from a FIFO no one reads alike: ask the
// file system which it is.
std::string openFailure(const std::string& path, int err, bool pipes) {
  struct stat sb {};
  if (err == ENXIO && ::stat(path.c_str(), &sb) == 0) {
    if (std::string why = notAFile(sb, pipes); !why.empty()) return why;
  }
  if (err == EISDIR) return "it is a folder";
  return std::strerror(err);
}

std::string sizeLimit(std::size_t maxBytes) {
  return maxBytes >= (1u << 20) ? "larger than " + std::to_string(maxBytes >> 20) + " MB"
                                : "larger than " + std::to_string(maxBytes) + " bytes";
}
}  // namespace

// Bytes are appended to `text` and its present length counts towards the limit, so callers pass it
// empty.
std::string readInputFile(const std::string& option, const std::string& path, std::size_t maxBytes, bool pipes,
                          std::string& text) {
  if (path.empty()) return option + " wants a file name, not an empty one";
  auto refuse = [&](const std::string& why) { return option + ": cannot read '" + path + "': " + why; };
  // Non-blocking: a FIFO's open would otherwise wait for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse(openFailure(path, errno, pipes));
  std::string why;
  struct stat sb {};
  // Asking the descriptor, not the path, judges the very file that was opened, even if the name
  // has since been given to another.
  if (::fstat(fd, &sb) != 0) why = std::strerror(errno);
  else why = notAFile(sb, pipes);
  // Turns a large regular file away before reading it. The loop still keeps count, because a pipe
  // has no size to ask for and a file can grow meanwhile.
  if (why.empty() && S_ISREG(sb.st_mode) && static_cast<std::uint64_t>(sb.st_size) > maxBytes) why = sizeLimit(maxBytes);
  // A pipe with a writer is read as the writer writes; one without has already ended.
  if (why.empty() && S_ISFIFO(sb.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char buf[65536];
  while (why.empty()) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = std::strerror(errno);
    if (n <= 0) break;
    // Exactly maxBytes is accepted: with a limit of 65536 a full first read is kept, and one byte
    // more sets `why`, which ends the loop.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) why = sizeLimit(maxBytes);
    else text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return why.empty() ? "" : refuse(why);
}

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  // Reached only when take() was not called; a file that existed beforehand stays in place.
  if (created_) ::unlink(path_.c_str());
}

std::string OutputFile::open(const std::string& option, const std::string& path) {
  if (path.empty()) return option + " wants a file name, not an empty one";
  if (fd_ >= 0) return option + " is given twice: one file takes the whole run";
  auto refuse = [&](const std::string& why) { return option + ": cannot write '" + path + "': " + why; };
  constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  // A write-only, non-blocking open of a FIFO fails at once when no one reads it.
  int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
  // O_EXCL lets the first open succeed only for a new file, so success here means the file is ours
  // to remove.
  const bool created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), kFlags);
  if (fd < 0) return refuse(openFailure(path, errno, false));
  struct stat sb {};
  const std::string why = ::fstat(fd, &sb) != 0 ? std::strerror(errno) : notAFile(sb, false);
  if (!why.empty()) {
    ::close(fd);
    if (created) ::unlink(path.c_str());
    return refuse(why);
  }
  // The members are set only after the checks pass, so a refused open leaves the object as it was.
  fd_ = fd;
  created_ = created;
  path_ = path;
  return "";
}

int OutputFile::take() {
  if (fd_ < 0) return -1;
  const int fd = fd_;
  // Ownership is given up before the truncation, so from here the destructor neither closes the
  // descriptor nor removes the file.
  fd_ = -1;
  created_ = false;
  if (::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// No put area is set, so characters written to the stream arrive here one at a time.
int PrefixedLines::overflow(int ch) {
  if (ch == traits_type::eof()) return traits_type::not_eof(ch);
  line_ += static_cast<char>(ch);
  if (ch == '\n') sync();
  return ch;
}

int PrefixedLines::sync() {
  // A flush between lines must not print a bare prefix.
  if (line_.empty()) return 0;
  to_ << prefix_ << line_;
  to_.flush();
  line_.clear();
  return 0;
}

}  // namespace app

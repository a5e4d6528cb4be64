// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_decoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "render_program.h"

// Runs the render program as a child process to decode pictures, and defines the messages both
// sides exchange. DecodeInRenderProgram encodes the list, exchange sends it to the child's
// standard input and collects its standard output and exit status, and ParseDecodeReplies sorts
// the answers by picture index. Both messages are sequences of fields ended by zero bytes, taken
// in pairs. A program that cannot start gives DecoderUnavailable; a wrong or incomplete answer
// gives a plain std::runtime_error.
extern char** environ;

namespace lumagrove::lumapack {
namespace {

// The fields of `bytes`, each ended by a zero byte; throws when the last is not.
std::vector<std::string_view> fieldsOf(std::string_view bytes) {
  // The views point into `bytes`, so the caller must keep that buffer alive. "a\0\0" gives two
  // fields, "a" and an empty one.
  std::vector<std::string_view> fields;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\0');
    if (end == std::string_view::npos) throw std::runtime_error("an unended field");
    fields.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  return fields;
}

// Owns one file descriptor and closes it once; it cannot be copied, as two owners would close the
// same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close, such as the destructor's after an explicit one, do nothing.
    fd_ = -1;
  }

 private:
  int fd_;
};

// Both ends close on exec: the program gets the ends meant for it as its
// standard input and output only.
int* newPipe(int (&fds)[2]) {
  // Without O_CLOEXEC the child would inherit the write end of its own input and never see that
  // input end.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("no pipe: ") + std::strerror(errno));
  return fds;
}

struct Pipe {
  // Members are initialised in the order of their declaration: `fds` first, then `read`, whose
  // initialiser creates the pipe, then `write`, which uses the filled array. Reordering them would
  // break this.
  Pipe() : fds{}, read(newPipe(fds)[0]), write(fds[1]) {}
  int fds[2];
  Descriptor read, write;
};

// A write to a program that has ended fails with EPIPE instead of ending lumapack.
class PipeSignalIgnored {
 public:
  // The previous handling is saved here and put back by the destructor, so SIGPIPE is ignored only
  // during the object's life.
  PipeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~PipeSignalIgnored() { ::sigaction(SIGPIPE, &saved_, nullptr); }
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

// Writes all of `bytes`; stops early, quietly, when the reader has gone
// (its end is told by its replies and exit status).
void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    // A pipe may take only part of the data, so the rest goes round again.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string readAll(int fd) {
  std::string bytes;
  char buffer[1 << 14];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero means that the last write end was closed; an error also ends the reading, with what has
    // arrived so far.
    if (got <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// How a program that ended abnormally ended.
std::string endOf(int status) {
  if (WIFSIGNALED(status)) return std::string("was ended by signal ") + ::strsignal(WTERMSIG(status));
  return "ended with status " + std::to_string(WEXITSTATUS(status));
}

struct Exchange {
  std::string replies;
  int status = 0;
};

Exchange exchange(const std::filesystem::path& program, const std::string& request) {
  Pipe toChild, fromChild;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not close on exec, so they survive into the program while the
  // original ends do not.
  posix_spawn_file_actions_adddup2(&actions, toChild.read.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild.write.get(), STDOUT_FILENO);
  // The decoders' own complaints ("libpng error: …"): each picture's reason comes in the replies.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // argv needs writable characters, hence a copy of the option in a string of its own.
  std::string option(kDecodePicturesOption);
  char* argv[] = {const_cast<char*>(program.c_str()), option.data(), nullptr};
  pid_t child = 0;
  // posix_spawn returns the error number itself instead of setting errno.
  const int failure = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) {
    throw DecoderUnavailable(program.string() + ", which decodes them, cannot be started: " + std::strerror(failure));
  }
  // The parent's copies of the child's ends must go: while it held the write end of the reply
  // pipe, readAll would never see the end.
  toChild.read.close();
  fromChild.write.close();
  {
    PipeSignalIgnored ignored;
    writeAll(toChild.write.get(), request);
    // Closing tells the program that the request is complete.
    toChild.write.close();
  }
  Exchange result;
  result.replies = readAll(fromChild.read.get());
  // Collects the child so that no zombie stays behind; a wait interrupted by a signal is repeated.
  while (::waitpid(child, &result.status, 0) < 0 && errno == EINTR) {
  }
  return result;
}

// The pictures not answered for, when lumapack-render ended early: the
// first few by name (it decodes them in order, a few at once).
std::string unanswered(const std::vector<PictureFile>& pictures, const std::vector<std::optional<std::string>>& reasons) {
  constexpr int kNamed = 4;
  std::string names;
  int count = 0;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (reasons[i]) continue;
    // Counts on past the limit so that the rest can be given as a number: six unanswered pictures
    // give four names "and 2 more".
    if (count++ < kNamed) names += (count > 1 ? ", " : "") + pictures[i].path.string();
  }
  return count > kNamed ? names + " and " + std::to_string(count - kNamed) + " more" : names;
}

// The status of a program the loader could not start: a library it needs is missing.
constexpr int kNotLoaded = 127;

}  // namespace

std::string EncodeDecodeRequest(const std::vector<PictureFile>& pictures) {
  std::string request;
  for (const PictureFile& picture : pictures) {
    // Extension first, then path: "a.png" is sent as ".png", zero, "a.png", zero.
    // ParseDecodeRequest relies on this order.
    request += picture.extension + '\0' + picture.path.string() + '\0';
  }
  return request;
}

std::vector<PictureFile> ParseDecodeRequest(std::string_view request) {
  const std::vector<std::string_view> fields = fieldsOf(request);
  if (fields.size() % 2 != 0) throw std::runtime_error("a picture without its path");
  std::vector<PictureFile> pictures;
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    pictures.push_back(PictureFile{std::string(fields[i + 1]), std::string(fields[i])});
  }
  return pictures;
}

std::string EncodeDecodeReply(std::size_t index, std::string_view reason) {
  std::string reply = std::to_string(index);
  reply += '\0';
  reply += reason;
  // An empty reason, for a readable picture, still gets its zero byte, so the fields stay in
  // pairs.
  reply += '\0';
  return reply;
}

std::vector<std::optional<std::string>> ParseDecodeReplies(std::string_view replies, std::size_t count) {
  const std::vector<std::string_view> fields = fieldsOf(replies);
  if (fields.size() % 2 != 0) throw std::runtime_error("an index without its reason");
  // An empty optional means no answer yet, which is different from an answer with an empty reason.
  std::vector<std::optional<std::string>> reasons(count);
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), index);
    // The whole field must be a number below `count`: "3x" is refused, and so is "5" when five
    // pictures were asked about.
    if (error != std::errc() || end != fields[i].data() + fields[i].size() || index >= count) {
      throw std::runtime_error("an answer for no picture asked about");
    }
    // Replies may come in any order, as the index decides the place.
    reasons[index] = std::string(fields[i + 1]);
  }
  return reasons;
}

std::vector<std::string> DecodeInRenderProgram(const std::vector<PictureFile>& pictures) {
  // With nothing to decode the program is not started, so its absence brings no warning.
  if (pictures.empty()) return {};
  const std::filesystem::path program = RenderProgram();
  const Exchange answer = exchange(program, EncodeDecodeRequest(pictures));
  std::vector<std::optional<std::string>> reasons;
  try {
    reasons = ParseDecodeReplies(answer.replies, pictures.size());
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(program.string() + " answered what no picture was asked: " + error.what());
  }
  const bool complete = std::all_of(reasons.begin(), reasons.end(), [](const auto& r) { return r.has_value(); });
  // Tested before the check for completeness, which this case would fail as well: a program that
  // never ran counts as unavailable, not as one that broke off.
  if (answer.replies.empty() && WIFEXITED(answer.status) && WEXITSTATUS(answer.status) == kNotLoaded) {
    throw DecoderUnavailable(program.string() + ", which decodes them, cannot be started: a library it needs is missing");
  }
  // Only missing answers count: once each picture has one, the exit status is not looked at.
  if (!complete) {
    throw std::runtime_error(program.string() + ", which decodes the pictures, " + endOf(answer.status) +
                             " before it had read " + unanswered(pictures, reasons));
  }
  std::vector<std::string> result;
  for (auto& reason : reasons) result.push_back(std::move(*reason));
  return result;
}

}  // namespace lumagrove::lumapack

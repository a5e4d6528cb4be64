// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/temp_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "package/stored_file.h"
#include "process.h"

namespace lumagrove {
namespace {

TEST(TempFolderTest, IsAPrivateFolderEndingWithASeparator) {
  const std::string& folder = TempFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask drops the file type bits, so only the permissions are compared: all for the owner,
  // none for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(&TempFolder(), &folder);  // one folder for the whole run
}

TEST(TempFolderTest, FileNamesTakeOnlySafeExtensions) {
  EXPECT_EQ(tempFileName("SSIMG", ".GIF"), TempFolder() + "SSIMG.GIF");
  // An extension with separators could lead out of the folder. A refusal is an empty name, not an
  // exception, so callers have to check for it.
  EXPECT_EQ(tempFileName("SSIMG", "/../../x"), "");
  EXPECT_EQ(tempFileName("SSBG", ""), "");
}

// Runs the probe; returns its pid and the folder it printed.
std::pair<pid_t, std::string> startProbe(const char* mode) {
  // The probe writes its picture and flushes before it goes on, so once its line is read the
  // folder and the file both exist. The caller must reap the pid.
  auto probe = testing::spawnAndReadFirstLine({TEMP_FOLDER_PROBE, mode});
  return {probe.pid, probe.firstLine};
}

TEST(TempFolderTest, RemovedWithItsFilesAtNormalExit) {
  auto [pid, folder] = startProbe("exit");
  ASSERT_GT(pid, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // An empty path does not exist either, so without this check the next one would pass for a probe
  // that printed nothing.
  ASSERT_FALSE(folder.empty());
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(TempFolderTest, RemovedOnTerminatingSignals) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    auto [pid, folder] = startProbe("wait");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(std::filesystem::exists(folder + "SSIMG.jpg"));
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The probe must still die of the signal itself: cleaning up and then exiting normally would
    // fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_FALSE(std::filesystem::exists(folder));
  }
}

TEST(TempFolderTest, TwoRunsNeverShareAFolder) {
  // Both probes are alive at once.
  auto [first, a] = startProbe("wait");
  auto [second, b] = startProbe("wait");
  EXPECT_NE(a, b);
  for (pid_t pid : {first, second}) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
}

}  // namespace
}  // namespace lumagrove

// SPDX-License-Identifier: GPL-3.0-or-later
// A helper program is taken only where no other user can have put or
// changed it.
#include "base/helper_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files.h"

namespace lumagrove {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Sets up a folder and a file under a temporary directory and asks both functions about them. The
// first test varies mode bits and owner, and wants NoOtherUserCanChange and ChooseHelperProgram to
// agree on the outcome. The second looks at the order of the candidates and at paths that are
// missing or are not files.
constexpr uid_t kNobody = 65534;

TEST(HelperProgramTest, OnlyAFileThatNoOtherUserCanChangeInAFolderNoOtherUserCanChange) {
  struct Case {
    const char* name;
    mode_t folderMode, fileMode;
    bool otherOwner;  // the file belongs to another user
    bool taken;
  };
  const Case cases[] = {
      {"private", 0755, 0755, false, true},
      {"group-writable file", 0755, 0775, false, false},
      {"world-writable file", 0755, 0757, false, false},
      {"world-writable folder, as /tmp", 01777, 0755, false, false},
      {"group-writable folder", 0775, 0755, false, false},
      {"another user's file", 0755, 0755, true, false},
  };
  for (const Case& c : cases) {
    if (c.otherOwner && ::geteuid() != 0) continue;  // only root can give a file away
    TempDir dir;
    const fs::path folder = dir / "bin", helper = folder / "helper";
    fs::create_directory(folder);
    testing::writeText(helper, "#!/bin/sh\n");
    // chmod sets the bits exactly, while bits asked for at creation are cut by the umask: under
    // 022 a wanted 0775 would come out as 0755.
    ASSERT_EQ(::chmod(helper.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    if (c.otherOwner) ASSERT_EQ(::chown(helper.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(NoOtherUserCanChange(helper.string()), c.taken) << c.name;
    // "installed" is never created, so a refused helper leaves no usable candidate; the answer is
    // then the first path, though nothing is there.
    EXPECT_EQ(ChooseHelperProgram({(dir / "installed").string(), helper.string()}),
              c.taken ? helper.string() : (dir / "installed").string())
        << c.name;
  }
}

TEST(HelperProgramTest, TheFirstPlaceThatHoldsItWinsAndNothingButAFileCounts) {
  TempDir dir;
  fs::create_directory(dir / "installed");
  fs::create_directory(dir / "built");
  for (const char* place : {"installed/helper", "built/helper"}) testing::writeText(dir / place, "x");
  fs::create_directory(dir / "built/folder");
  EXPECT_EQ(ChooseHelperProgram({(dir / "installed/helper").string(), (dir / "built/helper").string()}),
            (dir / "installed/helper").string());
  EXPECT_EQ(ChooseHelperProgram({(dir / "installed/none").string(), (dir / "built/helper").string()}),
            (dir / "built/helper").string());
  EXPECT_EQ(ChooseHelperProgram({(dir / "installed/none").string(), (dir / "built/folder").string()}),
            (dir / "installed/none").string());
  // A path that exists but leads to a character device is refused.
  EXPECT_FALSE(NoOtherUserCanChange("/dev/null"));
}

}  // namespace
}  // namespace lumagrove

// SPDX-License-Identifier: GPL-3.0-or-later
// lumapack install and uninstall: the programs resource of ~/.xscreensaver
// edited line by line (every other byte kept), the launchers, and an
// uninstall that leaves the user's files as they were before the install.
#include "install.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <sys/stat.h>

#include <QImage>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "audio.h"
#include "commands.h"
#include "drawing_commands.h"
#include "files.h"
#include "xscreensaver_programs.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;
using lumagrove::testing::readText;
using lumagrove::testing::TempDir;
using lumagrove::testing::writeText;

// A ~/.xscreensaver in the layout XScreenSaver 6 writes, with a disabled
// entry, GL entries and a labelled one.
std::string fixture() { return readText(fs::path(LUMAGROVE_TEST_FIXTURES) / "xscreensaver"); }

// This path holds no blank or quote, so one text serves both as the command inside the list entry
// and as the key by which HasProgram, AddProgram and RemoveProgram find that entry again.
const std::string kCommand = "/home/u/.local/share/lumagrove/savers/My-Saver.scr";

// The removal is compared with the untouched fixture as one whole string, so a changed tab, blank
// or line break anywhere in the file fails the test, not just a wrong entry.
TEST(XScreenSaverProgramsTest, AddedAsTheFirstEntryAndRemovedToTheByte) {
  const std::string original = fixture();
  const std::string added = AddProgram(original, ProgramLine("My Saver", kCommand), kCommand);
  // The text searched for runs from the resource's header over its continuation mark straight into
  // the new entry. It is found only when no other entry stands between them, which proves that the
  // new one comes first.
  EXPECT_NE(added.find("programs:\t\t\t\t\t\t\t\t      \\\n  \"My Saver\"  " + kCommand), std::string::npos) << added;
  EXPECT_TRUE(HasProgram(added, kCommand));
  // AddProgram takes the command apart from the entry line to recognise an entry that is already
  // listed; it then hands its input back unchanged, so an install can be repeated.
  EXPECT_EQ(AddProgram(added, ProgramLine("My Saver", kCommand), kCommand), added) << "never twice";
  EXPECT_EQ(RemoveProgram(added, kCommand), original);
  // Removing a command that is not listed is no error and changes nothing.
  EXPECT_EQ(RemoveProgram(original, kCommand), original);
}

// Places count from 0. The new entry takes place 0 and pushes the rest down by one, so the chosen
// 3 must become 4 on adding and 3 again on removal; otherwise another saver than the user's would
// be shown.
TEST(XScreenSaverProgramsTest, TheDisplayModeTheUserChoseStaysChosen) {
  // "selected:" is a place in the list: the entry added before it moves it on.
  std::string chosen = fixture();
  const std::string from = "mode:\t\trandom\nselected:\t-1\n";
  // If the fixture ever lost these two lines, find would give npos and replace would throw, so the
  // test cannot pass without having set a choice.
  chosen.replace(chosen.find(from), from.size(), "mode:\t\tone\nselected:\t3\n");
  const std::string added = AddProgram(chosen, ProgramLine("My Saver", kCommand), kCommand);
  EXPECT_NE(added.find("selected:\t4\n"), std::string::npos) << added;
  EXPECT_EQ(RemoveProgram(added, kCommand), chosen);
  // No choice (-1) stays none.
  EXPECT_NE(AddProgram(fixture(), ProgramLine("My Saver", kCommand), kCommand).find("selected:\t-1\n"),
            std::string::npos);
}

// The values cover numbers too large for 32 bits in both directions, a sign without digits, and a
// letter before a digit. Shifting the place needs a number, so these must pass through add and
// remove as plain text.
TEST(XScreenSaverProgramsTest, ASelectedValueThatIsNoPlaceStaysAsItIs) {
  // XScreenSaver reads such a line as no choice; install and uninstall keep it
  // and never stop on it, so that an installed saver can always be removed.
  for (const std::string value : {"99999999999", "-", "-99999999999", "x3"}) {
    std::string odd = fixture();
    const std::string from = "selected:\t-1\n";
    // The line break is part of the text replaced, so the odd value fills the rest of its line and
    // nothing of the old -1 remains behind it.
    odd.replace(odd.find(from), from.size(), "selected:\t" + value + "\n");
    const std::string added = AddProgram(odd, ProgramLine("My Saver", kCommand), kCommand);
    EXPECT_NE(added.find("selected:\t" + value + "\n"), std::string::npos) << value;
    // The comparison with the whole text shows that the removal, too, leaves the odd value alone
    // while it takes the entry out.
    EXPECT_EQ(RemoveProgram(added, kCommand), odd) << value;
  }
}

// These inputs lack the usual multi-line list, so AddProgram has to create or reshape the
// resource. The round trip is therefore held to less than byte equality: the command comes and
// goes, and the entries in kept survive both steps.
TEST(XScreenSaverProgramsTest, ResourceShapes) {
  struct Case {
    const char* name;
    std::string before;
    std::vector<std::string> kept;  // entries that must still be there
  } cases[] = {
      {"no file", "", {}},
      {"no programs resource", "timeout:\t0:10:00\n", {"timeout:\t0:10:00"}},
      {"no final line break", "mode:\trandom", {"mode:\trandom"}},
      {"one-line resource", "programs:\tmaze -root\nmode:\trandom\n", {"maze -root", "mode:\trandom"}},
      {"empty resource", "programs:\nmode:\tone\n", {"mode:\tone"}},
  };
  // Each shape goes through add and then remove, and kept is checked after both, since an entry
  // could be lost in either step.
  for (const auto& c : cases) {
    const std::string added = AddProgram(c.before, ProgramLine("My Saver", kCommand), kCommand);
    EXPECT_TRUE(HasProgram(added, kCommand)) << c.name << ":\n" << added;
    for (const auto& entry : c.kept) EXPECT_NE(added.find(entry), std::string::npos) << c.name;
    const std::string removed = RemoveProgram(added, kCommand);
    EXPECT_FALSE(HasProgram(removed, kCommand)) << c.name;
    for (const auto& entry : c.kept) EXPECT_NE(removed.find(entry), std::string::npos) << c.name;
    // What the resource holds after the removal still reads as its entries.
    EXPECT_EQ(removed.find("\\\nmode"), std::string::npos) << c.name << ": the resource runs on into the next";
  }
}

// The second command is the first with a "2" at its end, so a plain substring search for the
// shorter one would also hit the longer. Removing the shorter must leave the longer listed.
TEST(XScreenSaverProgramsTest, OnlyTheWholeCommandMatches) {
  const std::string other = kCommand + "2";
  // The inner call lists the longer command and the outer one puts the shorter before it, so both
  // stand in the list when the removal has to tell them apart.
  const std::string both =
      AddProgram(AddProgram(fixture(), ProgramLine("Other", other), other), ProgramLine("Mine", kCommand), kCommand);
  const std::string removed = RemoveProgram(both, kCommand);
  EXPECT_TRUE(HasProgram(removed, other));
  EXPECT_FALSE(HasProgram(removed, kCommand));
  // A bare program name is enough to find an entry, while a piece cut out of a longer word is not.
  EXPECT_TRUE(HasProgram(fixture(), "maze"));
  EXPECT_FALSE(HasProgram(fixture(), "superquadric")) << "part of a word is no command";
}

// An entry is one line of a resource in which quotes delimit the label and a backslash joins
// lines, so ProgramLine must keep such characters out of the label. ShellWord does the matching
// job for the command, which a shell will read.
TEST(XScreenSaverProgramsTest, LabelsAndCommandsCannotBreakTheResource) {
  // The label Say "hi" followed by a backslash and a line break comes out as Say hi. The line then
  // ends in the two characters \n, as text, and a backslash before the real line break, which
  // continues the resource.
  EXPECT_EQ(ProgramLine("Say \"hi\"\\\n", "x"), "  \"Say hi\"  x\t\t\t\t    \\n\\\n");
  EXPECT_EQ(ShellWord("/home/u/savers/a.scr"), "/home/u/savers/a.scr");
  // Within single quotes a shell gives no character a special meaning, so an apostrophe has to
  // close the quotes, stand escaped by itself and open them again: it's becomes it'\''s.
  EXPECT_EQ(ShellWord("/home/my user/it's.scr"), "'/home/my user/it'\\''s.scr'");
}

// What a desktop makes of a launcher, as GLib reads it: its name, and the
// program and arguments its Exec line runs ("%%" is a "%" there).
struct Launcher {
  // Stays empty when the file cannot be loaded or has no Name.
  std::string name;
  // Word 0 is the program and the rest are its arguments; it stays empty when the Exec line is
  // missing or cannot be split.
  std::vector<std::string> command;
};
// Returns an empty Launcher instead of reporting an error, so an unreadable file shows up as a
// failed comparison in the calling test. The words are copied into C++ strings before the GLib
// memory is freed.
Launcher readLauncher(const fs::path& file) {
  Launcher launcher;
  GKeyFile* keys = g_key_file_new();
  if (g_key_file_load_from_file(keys, file.c_str(), G_KEY_FILE_NONE, nullptr)) {
    // GLib undoes the key file's own escapes here and returns newly allocated text, or null when
    // the key is missing. Both results are therefore freed below and checked before use.
    gchar* name = g_key_file_get_string(keys, "Desktop Entry", "Name", nullptr);
    gchar* exec = g_key_file_get_string(keys, "Desktop Entry", "Exec", nullptr);
    std::string line;
    for (const char* c = exec ? exec : ""; *c; ++c) {
      line += *c;
      // A doubled percent sign is copied once and its second half skipped, so 100%% turns into
      // 100%. This has to happen before the line is split into words, because the shell rules know
      // nothing of it.
      if (c[0] == '%' && c[1] == '%') ++c;
    }
    // Starts as null so that g_strfreev, which accepts null, can run even if the split below
    // fails.
    gchar** argv = nullptr;
    // Splits by shell quoting rules without running anything; an empty line or an unclosed quote
    // makes it fail, and the command list then stays empty.
    if (g_shell_parse_argv(line.c_str(), nullptr, &argv, nullptr)) {
      for (gchar** word = argv; *word; ++word) launcher.command.emplace_back(*word);
    }
    launcher.name = name ? name : "";
    g_strfreev(argv);
    g_free(exec);
    g_free(name);
  }
  g_key_file_free(keys);
  return launcher;
}

// Each test gets a new object of this class and with it a home folder of its own inside a
// temporary folder. Install and Uninstall are handed their places as an argument, which keeps the
// tests away from the real home.
class InstallTest : public ::testing::Test {
 protected:
  // Just the home folder is made. The folders for savers and launchers are left out on purpose, so
  // every install in a new home has to create them.
  void SetUp() override {
    home_ = dir_ / "home";
    fs::create_directories(home_);
    // The order is savers, applications, then the XScreenSaver file; the members are filled by
    // position, so swapping two of these paths would still compile.
    places_ = {home_ / ".local/share/lumagrove/savers", home_ / ".local/share/applications", home_ / ".xscreensaver"};
  }

  // A screen saver titled `title`; `presentation`: stand-alone allowed.
  fs::path saver(const std::string& file, const std::string& title, bool presentation) {
    // The picture's pixels are left unset because the build merely needs an image file here. The
    // picture, the engine and the manifest are overwritten by each call, while the finished saver
    // keeps its own name.
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString((dir_ / "a.png").string()));
    writeText(dir_ / "engine", "engine");
    // The title goes between the quotes as it is, so a caller must pass it already escaped for
    // TOML, as the test with the odd title does.
    writeText(dir_ / "m.toml", "title = \"" + title + "\"\nstandalone_allowed = " +
                                   (presentation ? "true" : "false") + "\n[[items]]\nfile = \"a.png\"\n");
    std::ostringstream out, errors;
    // The build runs inside the test process through run. It is checked with EXPECT because
    // gtest's ASSERT macros return without a value and so cannot be used in a function that
    // returns a path.
    EXPECT_EQ(run({"build", (dir_ / "m.toml").string(), "-o", (dir_ / file).string(), "--engine",
                   (dir_ / "engine").string()},
                  out, errors, InProcessDrawingCommands()),
              0)
        << errors.str();
    return dir_ / file;
  }

  // Every file under the home folder with its content.
  std::map<std::string, std::string> homeFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(home_)) {
      // Folders are passed over, so a comparison of two such maps ignores empty folders that an
      // uninstall leaves behind. A link to a regular file counts as a file and is read through.
      if (entry.is_regular_file()) files[entry.path().string()] = readText(entry.path());
    }
    return files;
  }

  TempDir dir_;
  // A test that changes this must also rebuild places_, which holds full paths made from the
  // earlier value.
  fs::path home_;
  UserPlaces places_;
};

TEST_F(InstallTest, InAWaylandSessionTheIdleDaemonsLinesArePrinted) {
  const fs::path file = saver("My Saver.scr", "My Saver", true);
  // The path stands in double quotes inside the printed line, together with the /s that starts the
  // show, so that swayidle receives both as one command.
  const std::string line = "swayidle -w timeout 300 \"" + (places_.savers / "My-Saver.scr").string() + " /s\"";
  // The locker's timeout is 305 against the saver's 300, so the show has five seconds before the
  // screen locks.
  const std::string withLocker = line + " timeout 305 \"swaylock -f\"";
  for (bool wayland : {false, true}) {
    SCOPED_TRACE(wayland ? "Wayland" : "X11");
    if (wayland) {
      ::setenv("WAYLAND_DISPLAY", "wayland-1", 1);
    } else {
      ::unsetenv("WAYLAND_DISPLAY");
    }
    std::ostringstream out;
    Install(file.string(), places_, out);
    // The plain line is also the beginning of the line with the locker. Searching with the line
    // break tells the two apart, and comparing the result with wayland demands the line in one
    // session and its absence in the other.
    EXPECT_EQ(out.str().find(line + "\n") != std::string::npos, wayland) << out.str();
    EXPECT_EQ(out.str().find(withLocker + "\n") != std::string::npos, wayland) << out.str();
  }
  ::unsetenv("WAYLAND_DISPLAY");
}

TEST_F(InstallTest, InstallsListsAndLaunchesThenUninstallLeavesTheHomeAsItWas) {
  writeText(places_.xscreensaver, fixture());
  // Taken after the resource file is written and before the install, so it is the state that the
  // uninstall has to restore. The saver itself is built outside the home and cannot disturb it.
  const auto before = homeFiles();
  const fs::path file = saver("My Saver.scr", "My Saver", true);
  std::ostringstream out;
  Install(file.string(), places_, out);

  // The blank in the file name becomes a hyphen in the installed name, and the launchers' names
  // follow that installed name.
  const fs::path installed = places_.savers / "My-Saver.scr";
  EXPECT_EQ(readText(installed), readText(file));
  EXPECT_TRUE((fs::status(installed).permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_TRUE(HasProgram(readText(places_.xscreensaver), installed.string()));
  // The backup holds the text from before the install. It lies in the home folder, so the last
  // comparison also proves that the uninstall removes it.
  EXPECT_EQ(readText(home_ / ".xscreensaver.lumapack-backup"), fixture());
  const std::string settings = readText(places_.applications / "lumagrove-My-Saver-settings.desktop");
  EXPECT_NE(settings.find("Exec=\"" + installed.string() + "\" /c\n"), std::string::npos) << settings;
  const std::string show = readText(places_.applications / "lumagrove-My-Saver.desktop");
  EXPECT_NE(show.find("Exec=\"" + installed.string() + "\" --presentation\n"), std::string::npos) << show;
  EXPECT_NE(show.find("Name=My Saver\n"), std::string::npos);
  EXPECT_NE(out.str().find("xss-lock"), std::string::npos) << "the locker set-up is printed";

  Install(file.string(), places_, out);  // again: nothing doubled
  const std::string resources = readText(places_.xscreensaver);
  // The first and the last occurrence of the path are at the same position, so the second install
  // has not listed it again.
  EXPECT_EQ(resources.find(installed.string()), resources.rfind(installed.string()));

  // The name is given as the source file had it, with its blank, and must still lead to
  // My-Saver.scr.
  Uninstall("My Saver.scr", places_, out);
  EXPECT_EQ(homeFiles(), before);
}

TEST_F(InstallTest, LaunchersAreValidAndRunTheInstalledFileWhateverTheTitleAndHome) {
  // A home whose path needs every kind of quoting, and a title with a
  // backslash, quotes, a percent sign and letters of three scripts.
  home_ = dir_ / "home of \"Ann\" $USER at 100% \\ `x` 'y'";
  fs::create_directories(home_);
  places_ = {home_ / ".local/share/lumagrove/savers", home_ / ".local/share/applications", home_ / ".xscreensaver"};
  // Two layers of escaping are at work: the C++ literal gives the TOML text Back\\slash \"q\", and
  // the TOML reader turns that into Back\slash "q", which is what shown holds.
  const std::string title = "Back\\\\slash \\\"q\\\" 100% \u00c9t\u00e9 Отпуск 東京";  // as TOML writes it
  const std::string shown = "Back\\slash \"q\" 100% \u00c9t\u00e9 Отпуск 東京";       // the text, in UTF-8
  // The file name is plain while the title is not, so the expected launcher names below show that
  // they come from the file.
  const fs::path file = saver("Odd.scr", title, true);
  std::ostringstream out;
  Install(file.string(), places_, out);
  const fs::path installed = places_.savers / "Odd.scr";
  struct Case {
    const char* launcher;
    std::string name;
    const char* argument;
  } cases[] = {{"lumagrove-Odd-settings.desktop", shown + " Settings", "/c"},
               {"lumagrove-Odd.desktop", shown, "--presentation"}};
  for (const auto& c : cases) {
    const fs::path launcher = places_.applications / c.launcher;
    // desktop-file-validate ends with status 0 when the launcher keeps to the desktop entry
    // format; reading it back through GLib then checks its meaning.
    EXPECT_EQ(testing::runProgram({"desktop-file-validate", launcher.string()}), 0) << readText(launcher);
    const Launcher read = readLauncher(launcher);
    EXPECT_EQ(read.name, c.name);
    // Exactly two words must come out, although the path holds blanks, both kinds of quotes, a
    // dollar sign, a backquote, a backslash and a percent sign. One quoting step missed would
    // split or change the first word.
    EXPECT_EQ(read.command, (std::vector<std::string>{installed.string(), c.argument})) << readText(launcher);
  }
  // XScreenSaver's list shows the title as text too (its quotes and
  // backslashes left out).
  EXPECT_NE(readText(places_.xscreensaver).find("\"Backslash q 100% \u00c9t\u00e9 Отпуск 東京\""), std::string::npos)
      << readText(places_.xscreensaver);
}

TEST_F(InstallTest, WithoutPresentationsOrAResourceFile) {
  const fs::path file = saver("Quiet.scr", "Quiet", false);
  std::ostringstream out;
  Install(file.string(), places_, out);
  // The settings launcher is written either way; the launcher for presentations depends on
  // standalone_allowed in the package.
  EXPECT_FALSE(fs::exists(places_.applications / "lumagrove-Quiet.desktop")) << "the package forbids presentations";
  EXPECT_TRUE(fs::exists(places_.applications / "lumagrove-Quiet-settings.desktop"));
  EXPECT_TRUE(HasProgram(readText(places_.xscreensaver), (places_.savers / "Quiet.scr").string()));
  Uninstall("Quiet.scr", places_, out);
  EXPECT_TRUE(homeFiles().empty()) << "the ~/.xscreensaver it made goes too";
}

// Under XScreenSaver's usual random mode a new screen saver is one among
// many: the install says so, or with --select makes it the only one, which
// the uninstall undoes (unless the user chose another since). A home
// without ~/.xscreensaver is left as it was too.
TEST_F(InstallTest, SelectMakesItTheOnlyOneUntilItIsUninstalled) {
  struct Case {
    const char* name;
    // False leaves the home without ~/.xscreensaver, so the install has to create one and the
    // uninstall has to delete it.
    bool hadResources;
    bool select;
    const char* said;
  } cases[] = {
      {"random, not selected", true, false, "XScreenSaver's mode is \"random\", which does not pick \"My Saver\" alone"},
      {"random, --select", true, true, "XScreenSaver shows only \"My Saver\" (mode: one)"},
      {"no resource file, --select", false, true, "XScreenSaver shows only \"My Saver\" (mode: one)"},
  };
  const fs::path file = saver("My Saver.scr", "My Saver", true);
  const std::string command = (places_.savers / "My-Saver.scr").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, so that each case starts from its own hadResources;
    // removing a missing file is no error.
    fs::remove(places_.xscreensaver);
    if (c.hadResources) writeText(places_.xscreensaver, fixture());
    const auto before = homeFiles();
    std::ostringstream out;
    // The last argument is the --select option. The installs of the other tests leave it out and
    // thus do not select.
    Install(file.string(), places_, out, c.select);
    EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
    const std::string resources = readText(places_.xscreensaver);
    EXPECT_EQ(ShowsOnly(resources, command), c.select) << resources;
    if (c.select) {
      EXPECT_EQ(DisplayModeOf(resources).selected, 0) << "the new entry is the first";
    }
    Uninstall("My Saver.scr", places_, out);
    // With --select the install has changed the display mode as well, so equality here means that
    // the earlier mode and place are back, not just that the entry is gone.
    EXPECT_EQ(homeFiles(), before);
  }
  // Chosen otherwise since: the uninstall keeps the user's choice.
  writeText(places_.xscreensaver, fixture());
  std::ostringstream out;
  Install(file.string(), places_, out, true);
  // Plays the user who picks place 5 after the install. Once the entry at place 0 is gone, the
  // same saver stands at place 4.
  const std::string chosen = WithDisplayMode(readText(places_.xscreensaver), {"one", 5});
  writeText(places_.xscreensaver, chosen);
  Uninstall("My Saver.scr", places_, out);
  // The mode before the install was random; going back to it now would undo the user's later
  // choice.
  EXPECT_EQ(DisplayModeOf(readText(places_.xscreensaver)).mode, "one");
  EXPECT_EQ(DisplayModeOf(readText(places_.xscreensaver)).selected, 4) << "its place moved up by the entry gone";
}

TEST_F(InstallTest, AResourceFileThatIsALinkIsEditedWhereItLiesAndStaysALink) {
  const fs::path dotfiles = dir_ / "dotfiles";
  fs::create_directories(dotfiles);
  writeText(dotfiles / "xscreensaver", fixture());
  // The real file lies outside the home and the home holds a link to it. Replacing the file at the
  // link's own path would put a regular file there and cut the tie to the linked one.
  fs::create_symlink(dotfiles / "xscreensaver", places_.xscreensaver);
  const fs::path file = saver("My Saver.scr", "My Saver", true);
  std::ostringstream out;
  Install(file.string(), places_, out);
  EXPECT_TRUE(fs::is_symlink(places_.xscreensaver));
  EXPECT_EQ(fs::read_symlink(places_.xscreensaver), dotfiles / "xscreensaver");
  EXPECT_TRUE(HasProgram(readText(dotfiles / "xscreensaver"), (places_.savers / "My-Saver.scr").string()));
  // No file with this ending may stay beside the real file after the edit.
  EXPECT_FALSE(fs::exists(dotfiles / "xscreensaver.lumapack-new"));
  Uninstall("My Saver.scr", places_, out);
  EXPECT_TRUE(fs::is_symlink(places_.xscreensaver));
  EXPECT_EQ(readText(dotfiles / "xscreensaver"), fixture());
  // A directory iterator equal to the default one has nothing to list: the savers folder is still
  // there but empty.
  EXPECT_EQ(fs::directory_iterator(home_ / ".local/share/lumagrove/savers"), fs::directory_iterator());
}

TEST_F(InstallTest, AResourceFileThatCannotBeEditedStopsTheInstallWithNothingDone) {
  struct Case {
    const char* name;
    // Each function puts something else than an editable file in place. The pipe matters because
    // opening one for reading can wait for a writer without end, so the install has to look at the
    // kind of file first.
    std::function<void(const fs::path&)> make;  // makes ~/.xscreensaver
    const char* message;
  };
  const Case cases[] = {
      {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "no regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "no regular file"},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "no regular file"},
      // A regular file that no one can change, as root neither: nothing can
      // be written beside it.
      {"a link to a file of the system's", [](const fs::path& p) { fs::create_symlink("/proc/version", p); },
       "cannot write"},
  };
  const fs::path file = saver("My Saver.scr", "My Saver", true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Deletes a link or a pipe itself and not what a link points to, so /dev/null and
    // /proc/version are untouched between the cases.
    fs::remove_all(home_);
    fs::create_directories(home_);
    c.make(places_.xscreensaver);
    std::ostringstream out;
    try {
      Install(file.string(), places_, out);
      // Reached when Install returns normally, which would otherwise let the case pass without any
      // check of the message.
      ADD_FAILURE() << "installed";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    std::vector<std::string> left;
    // Folders are listed too, unlike in homeFiles, so even an empty savers folder made before the
    // refusal would fail the comparison.
    for (const auto& entry : fs::recursive_directory_iterator(home_)) left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{places_.xscreensaver.string()}) << "nothing but ~/.xscreensaver";
  }
}

TEST_F(InstallTest, UninstallTakesTheTitleAsXScreenSaverListsItOrTheFileName) {
  struct Case {
    const char* file;
    const char* title;
    // Either the title or the file name. Garden is a title without the .scr ending, so it must be
    // found by title although Garden.scr differs from it just by that ending.
    std::string named;  // what uninstall is given
  };
  const Case cases[] = {
      {"Iceland.scr", "Summer in Iceland", "Summer in Iceland"},
      {"Iceland.scr", "Summer in Iceland", "Iceland.scr"},
      {"Garden.scr", "Garden", "Garden"},  // a title that is no file's name
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    Install(saver(c.file, c.title, false).string(), places_, out);
    // A second saver is installed alongside so that the case can show that it survives the removal
    // of the first.
    Install(saver("Other.scr", "Other Saver", false).string(), places_, out);
    Uninstall(c.named, places_, out);
    EXPECT_FALSE(fs::exists(places_.savers / c.file)) << c.named;
    EXPECT_TRUE(fs::exists(places_.savers / "Other.scr")) << c.named;
    // The same name again must fail, because nothing that answers to it is installed any more.
    EXPECT_THROW(Uninstall(c.named, places_, out), std::runtime_error) << c.named;
    Uninstall("Other.scr", places_, out);
  }
  std::ostringstream out;
  Install(saver("One.scr", "Twins", false).string(), places_, out);
  Install(saver("Two.scr", "Twins", false).string(), places_, out);
  // Two installed savers share this title, so the uninstall throws and removes neither; the line
  // below checks that both files remain.
  EXPECT_THROW(Uninstall("Twins", places_, out), std::runtime_error);  // which one is not guessed
  EXPECT_TRUE(fs::exists(places_.savers / "One.scr") && fs::exists(places_.savers / "Two.scr"));
}

TEST_F(InstallTest, RefusesWhatIsNoScreenSaverAndNamesNotInstalled) {
  writeText(dir_ / "plain.scr", "not a screen saver");
  std::ostringstream out;
  EXPECT_ANY_THROW(Install((dir_ / "plain.scr").string(), places_, out));
  // The refusal has to come before anything is written, so the home still holds no file.
  EXPECT_TRUE(homeFiles().empty());
  EXPECT_THROW(Uninstall("Never.scr", places_, out), std::runtime_error);
}

}  // namespace
}  // namespace lumagrove::lumapack

// SPDX-License-Identifier: GPL-3.0-or-later
#include "install.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "package/byte_source.h"
#include "package/package_reader.h"
#include "xscreensaver_programs.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRecordSuffix = ".installed";

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file's new text, written to a fresh name beside it and renamed over it
// only when everything else has been done: never half a file, and nothing
// left behind when the change is given up.
class NewText {
 public:
  NewText(const fs::path& path, const std::string& text, fs::perms perms) : path_(path), temporary_(path) {
    temporary_ += ".lumapack-new";
    std::ofstream out(temporary_, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary_, ignored);
      throw std::runtime_error("cannot write " + temporary_.string());
    }
    fs::permissions(temporary_, perms);
  }
  ~NewText() {
    std::error_code ignored;
    if (!committed_) fs::remove(temporary_, ignored);
  }
  NewText(const NewText&) = delete;
  NewText& operator=(const NewText&) = delete;

  void commit() {
    fs::rename(temporary_, path_);
    committed_ = true;
  }

 private:
  fs::path path_;
  fs::path temporary_;
  bool committed_ = false;
};

void writeAtomically(const fs::path& path, const std::string& text, fs::perms perms) {
  NewText(path, text, perms).commit();
}

// Where the text of ~/.xscreensaver lies: in the file, or in the file its
// symbolic link names (dotfile managers link it), which is edited in place
// so that the link stays. Anything but a regular file (a folder, a device
// such as /dev/null, a pipe) is refused before anything is done.
fs::path resourcesFile(const fs::path& xscreensaver) {
  const fs::path file = fs::is_symlink(fs::symlink_status(xscreensaver)) ? fs::weakly_canonical(xscreensaver)
                                                                          : xscreensaver;
  const fs::file_status status = fs::status(file);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    throw std::runtime_error(xscreensaver.string() + (file != xscreensaver ? " (" + file.string() + ")" : "") +
                             " is no regular file: lumapack edits only a regular ~/.xscreensaver");
  }
  return file;
}

// A launcher's value of the string kinds, escaped as the Desktop Entry
// Specification says: a backslash, line breaks and tabs, and a space that
// begins the value, which would otherwise be lost.
std::string desktopValue(const std::string& text) {
  std::string value;
  for (char c : text) {
    switch (c) {
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\r': value += "\\r"; break;
      case '\t': value += "\\t"; break;
      case ' ': value += value.empty() ? "\\s" : " "; break;
      default: value += c;
    }
  }
  return value;
}

// One argument of a launcher's Exec line: in double quotes, with the four
// characters that stand for something there escaped, "%" (a field code
// otherwise) doubled, and then escaped as every string value is.
std::string execWord(const std::string& text) {
  std::string word = "\"";
  for (char c : text) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') word += '\\';
    if (c == '%') word += '%';
    word += c;
  }
  return desktopValue(word + "\"");
}

// `categories` from the menu specification's main and additional ones (its
// "Screensaver" category is reserved to desktops that name themselves).
std::string launcher(const std::string& name, const std::string& exec, const std::string& comment,
                     const char* categories) {
  return "[Desktop Entry]\nType=Application\nName=" + desktopValue(name) + "\nComment=" + desktopValue(comment) +
         "\nExec=" + exec + "\nIcon=preferences-desktop-screensaver\nCategories=" + categories +
         "\nTerminal=false\n";
}

struct Installed {
  std::vector<fs::path> files;   // removed at uninstall
  std::string programsCommand;   // the entry in ~/.xscreensaver
  bool madeResources = false;    // ~/.xscreensaver was made by the install
  std::optional<DisplayMode> previousMode;  // what XScreenSaver showed before --select
};

void writeRecord(const fs::path& record, const Installed& installed) {
  std::string text = "programs " + installed.programsCommand + "\nmade-resources " +
                     (installed.madeResources ? "1" : "0") + "\n";
  for (const auto& file : installed.files) text += "file " + file.string() + "\n";
  if (const auto& mode = installed.previousMode) {
    text += "previous-mode " + std::to_string(mode->selected) + " " + mode->mode + "\n";
  }
  writeAtomically(record, text, fs::perms::owner_read | fs::perms::owner_write);
}

Installed readRecord(const fs::path& record) {
  Installed installed;
  std::istringstream in(readText(record));
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("programs ")) installed.programsCommand = line.substr(9);
    if (line == "made-resources 1") installed.madeResources = true;
    if (line.starts_with("file ")) installed.files.emplace_back(line.substr(5));
    if (line.starts_with("previous-mode ")) {
      std::istringstream mode(line.substr(14));
      DisplayMode previous;
      if (mode >> previous.selected >> previous.mode) installed.previousMode = previous;
    }
  }
  return installed;
}

// Under XScreenSaver's usual mode, random, a new screen saver is one among
// many: the user is told how to choose it.
void sayWhatXScreenSaverShows(const std::string& resources, const std::string& command, const std::string& title,
                              std::ostream& out) {
  if (ShowsOnly(resources, command)) {
    out << "lumapack: XScreenSaver shows only \"" << title << "\" (mode: one)\n";
    return;
  }
  out << "lumapack: XScreenSaver's mode is \"" << DisplayModeOf(resources).mode << "\", which does not pick \"" << title
      << "\" alone: choose it in xscreensaver-settings (Mode: Only One Screen Saver), or install it with --select\n";
}

// What a set-up beside a real locker looks like, for desktops without XScreenSaver.
void printLockerSetUp(const fs::path& saver, std::ostream& out) {
  const std::string word = ShellWord(saver.string());
  out << "\nWithout XScreenSaver, let a real screen locker lock. XSecureLock locks and plays the show\n"
         "under its lock (the show is only what it shows; XSecureLock asks for the password):\n"
         "  xset s 600; xss-lock -l -- env XSECURELOCK_SAVER=" << word << " xsecurelock\n"
         "Or play the show for 15 s of idle time before i3lock locks:\n"
         "  xset s 600 15; xss-lock --notifier=\"" << word << " /s\" -- i3lock -n -c 000000\n"
         "Never run the show alone as the locker: any key ends it and opens the desktop.\n";
}

// In a Wayland session XScreenSaver cannot run: an idle daemon starts the show.
void printWaylandSetUp(const fs::path& saver, std::ostream& out) {
  if (!std::getenv("WAYLAND_DISPLAY")) return;
  out << "\nThis is a Wayland session, where XScreenSaver cannot run. On sway and other wlroots\n"
         "compositors swayidle starts the show, for example after 5 minutes of idle time:\n"
         "  swayidle -w timeout 300 \"" << ShellWord(saver.string()) << " /s\"\n"
         "With a locker: the show holds the compositor's idle time off while it runs, so a locker on a\n"
         "later timeout locks once the show has ended (here: a show longer than 5 seconds):\n"
         "  swayidle -w timeout 300 \"" << ShellWord(saver.string()) << " /s\" timeout 305 \"swaylock -f\"\n";
}

}  // namespace

UserPlaces UserPlaces::fromEnvironment() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) throw std::runtime_error("HOME is not set");
  const char* data = std::getenv("XDG_DATA_HOME");
  fs::path dataHome = data && *data ? fs::path(data) : fs::path(home) / ".local/share";
  return {dataHome / "lumagrove/savers", dataHome / "applications", fs::path(home) / ".xscreensaver"};
}

std::string InstalledName(const std::string& file) {
  std::string name = fs::path(file).filename().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') c = '-';
  }
  if (name.empty() || name.front() == '.') name = "saver" + name;
  return name;
}

void Install(const std::string& saver, const UserPlaces& places, std::ostream& out, bool select) {
  FileSource source(saver);
  const Package package = readPackage(source);  // refuses what is not a screen saver
  const std::string title = package.string(kTitle).empty() ? "Screen Saver" : package.string(kTitle).text();
  const std::string name = InstalledName(saver);
  const fs::path installed = places.savers / name;
  fs::path record = installed;
  record += kRecordSuffix;
  if (fs::exists(record)) Uninstall(name, places, out);  // installed again: the old one goes first

  // XScreenSaver's display modes: the new list is written (beside the file)
  // before anything else is done, so that a file that cannot be changed
  // stops the install with nothing done.
  Installed added;
  added.programsCommand = ShellWord(installed.string());
  const fs::path resources = resourcesFile(places.xscreensaver);
  const bool hadResources = fs::exists(resources);
  const std::string before = hadResources ? readText(resources) : std::string();
  std::string after = AddProgram(before, ProgramLine(title, added.programsCommand), added.programsCommand);
  if (select && !ShowsOnly(after, added.programsCommand)) {
    added.previousMode = DisplayModeOf(before);
    after = SelectOnly(after, added.programsCommand);
  }
  std::optional<NewText> listed;
  if (after != before) {
    listed.emplace(resources, after,
                   hadResources ? fs::status(resources).permissions() : fs::perms::owner_read | fs::perms::owner_write);
  }

  fs::create_directories(places.savers);
  fs::copy_file(saver, installed, fs::copy_options::overwrite_existing);
  fs::permissions(installed, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  added.files.push_back(installed);
  out << "lumapack: installed " << installed.string() << "\n";

  if (listed) {
    if (hadResources) {
      fs::path backup = places.xscreensaver;
      backup += ".lumapack-backup";
      fs::copy_file(resources, backup, fs::copy_options::overwrite_existing);
      added.files.push_back(backup);
    }
    listed->commit();
    added.madeResources = !hadResources;
    out << "lumapack: listed \"" << title << "\" in " << places.xscreensaver.string() << "\n";
  }
  sayWhatXScreenSaverShows(after, added.programsCommand, title, out);

  // Launchers for the application menu.
  fs::create_directories(places.applications);
  const std::string base = "lumagrove-" + fs::path(name).stem().string();
  const fs::path settings = places.applications / (base + "-settings.desktop");
  writeAtomically(settings, launcher(title + " Settings", execWord(installed.string()) + " /c",
                                     "Settings of the screen saver", "Settings;DesktopSettings;"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  added.files.push_back(settings);
  if (package.directory.StandaloneAllowed) {
    const fs::path show = places.applications / (base + ".desktop");
    writeAtomically(show, launcher(title, execWord(installed.string()) + " --presentation", "Slide show", "Graphics;Viewer;"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    added.files.push_back(show);
  }
  for (const auto& file : added.files) {
    if (file.extension() == ".desktop") out << "lumapack: wrote " << file.string() << "\n";
  }
  writeRecord(record, added);
  printLockerSetUp(installed, out);
  printWaylandSetUp(installed, out);
}

namespace {

// The title of the installed screen saver `file`; "" when it cannot be read.
std::string titleOf(const fs::path& file) {
  try {
    FileSource source(file.string());
    return readPackage(source).string(kTitle).text();
  } catch (const std::exception&) {
    return {};
  }
}

// The record of the installed screen saver `name` names: by its file's name,
// else by its title, as the user knows it from XScreenSaver's list.
fs::path recordOf(const std::string& name, const UserPlaces& places) {
  fs::path record = places.savers / InstalledName(name);
  record += kRecordSuffix;
  if (fs::exists(record)) return record;
  std::vector<fs::path> titled;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(places.savers, error)) {
    const fs::path path = entry.path();
    if (path.extension() != kRecordSuffix) continue;
    if (titleOf(fs::path(path).replace_extension()) == name) titled.push_back(path);
  }
  if (titled.size() > 1) throw std::runtime_error("several installed screen savers are titled \"" + name + "\": name the file");
  if (titled.empty()) throw std::runtime_error(InstalledName(name) + " is not installed");
  return titled.front();
}

}  // namespace

void Uninstall(const std::string& name, const UserPlaces& places, std::ostream& out) {
  const fs::path record = recordOf(name, places);
  const Installed installed = readRecord(record);
  const fs::path resources = resourcesFile(places.xscreensaver);
  if (!installed.programsCommand.empty() && fs::exists(resources)) {
    const std::string before = readText(resources);
    const std::string cmd = installed.programsCommand;
    // The mode --select changed goes back, unless the user chose another since.
    const bool restore = installed.previousMode && ShowsOnly(before, cmd);
    auto restored = [&](const std::string& text) {
      return restore ? WithDisplayMode(text, *installed.previousMode) : text;
    };
    const std::string after = restored(RemoveProgram(before, cmd));
    const std::string leftOfOurs = restored(RemoveProgram(AddProgram("", ProgramLine("", cmd), cmd), cmd));
    if (installed.madeResources && after == leftOfOurs) {
      fs::remove(resources);  // the install made it, and nothing else came into it
    } else if (after != before) {
      writeAtomically(resources, after, fs::status(resources).permissions());
    }
    out << "lumapack: removed it from " << places.xscreensaver.string() << "\n";
  }
  for (const auto& file : installed.files) {
    if (fs::remove(file)) out << "lumapack: removed " << file.string() << "\n";
  }
  fs::remove(record);
}

}  // namespace lumagrove::lumapack

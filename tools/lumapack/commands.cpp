// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "arguments.h"
#include "base/version.h"
#include "build_warnings.h"
#include "effect_list.h"
#include "extract.h"
#include "folder_manifest.h"
#include "partial_output.h"
#include "picture_check.h"
#include "xscreensaver_programs.h"
#include "install.h"
#include "describe.h"
#include "manifest.h"
#include "package/byte_source.h"
#include "package/package_layout.h"
#include "package/package_reader.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;

// Commands that take no options: a word of the form -x is a mistake, not a file.
void refuseOptions(const std::vector<std::string>& args) {
  // Starts at 1 because args[0] is the command's own name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].starts_with("-")) throw UsageError("unexpected argument " + args[i]);
  }
}

// The engine installed beside this program.
fs::path defaultEngine() {
  // The link leads to the real program file, so the engine is found beside it even when lumapack
  // was started through a symbolic link. If the link cannot be read, the path stays empty and the
  // result is the bare relative name lumasaver, without an exception.
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return self.parent_path() / "lumasaver";
}

// A folder's own manifest, as `init` writes it: `build --from FOLDER` and
// `build FOLDER` follow it when it is there.
fs::path folderManifest(const fs::path& folder) {
  // A symbolic link to a regular file counts as a manifest. A missing file, a directory or a
  // failed lookup gives an empty path, which the callers take as "no manifest".
  std::error_code error;
  const fs::path manifest = folder / "saver.toml";
  return fs::is_regular_file(manifest, error) ? manifest : fs::path();
}

// The plan of `build --from FOLDER`: the folder's own manifest when it has
// one, else the manifest made of its files, read as a file of its own would
// be; what it skips is said on `errors`.
PackagePlan planOfFolder(const FolderRequest& request, bool optionsGiven, std::ostream& errors) {
  if (const fs::path own = folderManifest(request.folder); !own.empty()) {
    if (optionsGiven) {
      throw UsageError(own.string() + " decides the title and the files: --title, --recursive and --follow-links "
                       "do not go with it (edit it, or move it away to build the folder's files)");
    }
    errors << "lumapack: building from " << own.string() << ", the folder's manifest\n";
    return loadManifest(own);
  }
  const FolderManifest folder = ManifestOfFolder(request);
  for (const auto& skipped : folder.skipped) errors << "lumapack: skipped " << skipped << "\n";
  // No regular file exists under this path here; it is the place the text would have if `init` had
  // written it.
  return readManifestText(folder.text, request.folder / "saver.toml");
}

// Settles whether the source is a manifest or a folder, loads the plan, checks its pictures,
// prints the warnings and only then has the program written. Mistakes in the combination of
// arguments are refused before any manifest is read.
int build(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
  std::string manifest, output;
  fs::path engine;
  FolderRequest folder;
  bool titled = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Moves i onto the value, so the loop's own step then goes past it. The value is taken as it
    // stands, even with a leading dash: `-o -x` names the output -x.
    auto next = [&]() -> const std::string& {
      if (i + 1 == args.size()) throw UsageError(args[i] + " needs a value");
      return args[++i];
    };
    if (args[i] == "-o") output = next();
    else if (args[i] == "--engine") engine = next();
    else if (args[i] == "--from") folder.folder = next();
    else if (args[i] == "--title") folder.title = next(), titled = true;
    else if (args[i] == "--recursive") folder.recursive = true;
    else if (args[i] == "--follow-links") folder.followLinks = true;
    else if (manifest.empty() && !args[i].starts_with("-")) manifest = args[i];
    else throw UsageError("unexpected argument " + args[i]);
  }
  std::error_code error;
  // A plain argument that is a directory is treated as if it followed --from, and the exchange
  // empties `manifest` so that only one source remains. When --from was given as well, the plain
  // argument stays in `manifest` and the test for two sources refuses it.
  if (folder.folder.empty() && fs::is_directory(manifest, error)) folder.folder = std::exchange(manifest, {});
  const bool fromFolder = !folder.folder.empty();
  const bool folderOptions = titled || folder.recursive || folder.followLinks;
  // The two sides are equal when both sources are given or neither is, so this one test refuses
  // both cases.
  if (fromFolder == !manifest.empty()) throw UsageError("build needs a manifest or --from FOLDER");
  if (!fromFolder && folderOptions) {
    throw UsageError("--title, --recursive and --follow-links go with --from");
  }
  if (output.empty()) throw UsageError("build needs -o OUT");
  if (engine.empty()) engine = defaultEngine();
  PackagePlan plan = fromFolder ? planOfFolder(folder, folderOptions, errors) : loadManifest(manifest);
  // A manifest made of a folder's files leaves out what no reader takes; one a user wrote names it and stops.
  const bool madeOfFiles = fromFolder && folderManifest(folder.folder).empty();
  // Comes before the warnings and the build, so that pictures left out here are neither warned
  // about nor counted in the closing message.
  CheckPictures(plan, madeOfFiles ? UnreadablePictures::LeaveOut : UnreadablePictures::Refuse,
                fromFolder ? folder.folder / "saver.toml" : fs::path(manifest), errors);
  for (const auto& warning : BuildWarnings(plan)) errors << "lumapack: warning: " << warning << "\n";
  buildProgram(engine, plan, output);
  out << "lumapack: wrote " << output << " (" << plan.items.size() << (plan.items.size() == 1 ? " item" : " items")
      << ")\n";
  // A shell looks up a name without a slash on PATH, not in the current folder: my.scr is
  // therefore shown as ./my.scr, while out/my.scr stays as typed.
  const std::string program = ShellWord(fs::path(output).has_parent_path() ? output : "./" + output);
  out << "try it: " << program << " /s   (a key or the mouse ends it; " << program
      << " alone opens its settings)\n"
      << "install it: lumapack install " << ShellWord(output) << "\n";
  return 0;
}

// Writes FOLDER/saver.toml, the manifest `build --from FOLDER` would use.
int init(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
  FolderRequest request;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // As the last word, --title has no value to take; it then falls through to the final branch
    // and is refused as an unexpected argument.
    if (args[i] == "--title" && i + 1 < args.size()) request.title = args[++i];
    else if (args[i] == "--recursive") request.recursive = true;
    else if (args[i] == "--follow-links") request.followLinks = true;
    else if (request.folder.empty() && !args[i].starts_with("-")) request.folder = args[i];
    else throw UsageError("unexpected argument " + args[i]);
  }
  if (request.folder.empty()) throw UsageError("init needs a folder");
  const fs::path target = request.folder / "saver.toml";
  std::error_code error;
  // symlink_status does not follow links, so even a link that leads nowhere counts as existing and
  // is not replaced.
  if (fs::exists(fs::symlink_status(target, error))) {
    throw std::runtime_error(target.string() + " already exists: it is left as it is");
  }
  const FolderManifest folder = ManifestOfFolder(request);
  for (const auto& skipped : folder.skipped) errors << "lumapack: skipped " << skipped << "\n";
  PartialOutput written(target);
  {
    // The inner block closes the stream before commit() is called.
    std::ofstream file(written.path(), std::ios::binary);
    file << folder.text;
    // A stream keeps its failed state, so this one test catches a failed open, a failed write and
    // a failed flush. Throwing here skips the commit.
    if (!file.flush()) throw std::runtime_error(target.string() + " cannot be written");
  }
  written.commit();
  out << "lumapack: wrote " << target.string() << " (" << folder.items << (folder.items == 1 ? " item, " : " items, ")
      << folder.melodies << (folder.melodies == 1 ? " melody" : " melodies") << "); edit it, then: lumapack build "
      << ShellWord(request.folder.string()) << " -o OUT.scr\n";
  return 0;
}

// Puts the file name in front of the reader's message and keeps the type PackageError. The source
// is opened outside the try, so an error in opening it passes on unchanged.
Package readOrRefuse(const std::string& file) {
  FileSource source(file);
  try {
    return readPackage(source);
  } catch (const PackageError& error) {
    throw PackageError(file + " holds no valid package: " + error.what());
  }
}

// Takes one file, with --json before or after it. A second name is refused because `file` is no
// longer empty by then.
int inspect(const std::vector<std::string>& args, std::ostream& out) {
  bool json = false;
  std::string file;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--json") json = true;
    else if (file.empty() && !args[i].starts_with("-")) file = args[i];
    else throw UsageError("unexpected argument " + args[i]);
  }
  if (file.empty()) throw UsageError("inspect needs a file");
  Report report = describePackage(file, readOrRefuse(file));
  json ? printJson(out, report) : printText(out, report);
  return 0;
}

// Returns 1 when anything was skipped, even though the command ran to its end, so a script can
// tell a partial extraction from a full one, which returns 0.
int extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
  refuseOptions(args);
  if (args.size() != 3) throw UsageError("extract needs a file and a folder");
  Package package = readOrRefuse(args[1]);
  int skipped = extractAll(args[1], package, args[2], errors);
  out << "lumapack: extracted into " << args[2] << (skipped ? ", " + std::to_string(skipped) + " skipped" : "")
      << "\n";
  return skipped ? 1 : 0;
}

// Names are collected first and counted afterwards, so --select may stand before or after the
// file, and no name or two names fail the same test.
int install(const std::vector<std::string>& args, std::ostream& out) {
  std::vector<std::string> saver;
  bool select = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--select") select = true;
    else if (args[i].starts_with("-")) throw UsageError("unexpected argument " + args[i]);
    else saver.push_back(args[i]);
  }
  if (saver.size() != 1) throw UsageError("install needs one screen saver");
  Install(saver.front(), UserPlaces::fromEnvironment(), out, select);
  return 0;
}

// Exactly one word may follow the command, so a title with spaces has to be quoted in the shell.
int uninstall(const std::vector<std::string>& args, std::ostream& out) {
  refuseOptions(args);
  if (args.size() != 2) throw UsageError("uninstall needs the file name or the title of an installed screen saver");
  Uninstall(args[1], UserPlaces::fromEnvironment(), out);
  return 0;
}

// One row of the table that run() chooses from. Each row sets either `run` or `drawing`; rows that
// end after `run` leave `drawing` null, and run() tests that pointer to decide which to call. A
// new row needs one of the two.
struct Command {
  const char* name;
  const char* usage;  // after "usage: "; lines after the first are indented to match
  CommandFunction run;
  CommandFunction DrawingCommands::*drawing;  // in place of `run` for a command that draws
};

// The order here is the order in the full usage text. Names are compared whole, so "effect" and
// "effects" do not clash. The lambdas give functions that take no error stream the signature that
// all rows share.
const Command kCommands[] = {
    {"build",
     "lumapack build MANIFEST.toml -o OUT [--engine PATH]\n"
     "lumapack build [--from] FOLDER -o OUT [--title T] [--recursive] [--follow-links] [--engine PATH]",
     [](const Arguments& args, std::ostream& out, std::ostream& errors) { return build(args, out, errors); }},
    {"init", "lumapack init FOLDER [--title T] [--recursive] [--follow-links]",
     [](const Arguments& args, std::ostream& out, std::ostream& errors) { return init(args, out, errors); }},
    {"inspect", "lumapack inspect FILE [--json]",
     [](const Arguments& args, std::ostream& out, std::ostream&) { return inspect(args, out); }},
    {"effects", "lumapack effects [--json]",
     [](const Arguments& args, std::ostream& out, std::ostream&) { return listEffects(args, out); }},
    {"extract", "lumapack extract FILE DIR",
     [](const Arguments& args, std::ostream& out, std::ostream& errors) { return extract(args, out, errors); }},
    {"effect", "lumapack effect N --size WxH --steps n --out DIR [--old A.png --new B.png]", nullptr,
     &DrawingCommands::effect},
    {"render",
     "lumapack render FILE -o OUT.mp4|OUT.webm [--size WxH] [--fps N] [--items N | --seconds S]\n"
     "         [--order sequential|random|shuffle] [--seed N] [--crf Q] [--preset P] [--mute] [--json]",
     nullptr, &DrawingCommands::render},
    {"install", "lumapack install FILE [--select]",
     [](const Arguments& args, std::ostream& out, std::ostream&) { return install(args, out); }},
    {"uninstall", "lumapack uninstall NAME|TITLE",
     [](const Arguments& args, std::ostream& out, std::ostream&) { return uninstall(args, out); }},
};

bool asksForHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// With `only` null, prints every command and the general line at the end; otherwise just the usage
// of that one command. `only` must point into kCommands, because rows are told apart by address.
void printUsage(std::ostream& out, const Command* only = nullptr) {
  const char* lead = "usage: ";
  for (const Command& command : kCommands) {
    if (only && only != &command) continue;
    std::string usage = command.usage;
    // Seven spaces are the width of "usage: ", so the further lines of a usage text start under
    // its first. The search goes on behind the newline just handled, which keeps it from being
    // found again.
    for (std::size_t line = usage.find('\n'); line != std::string::npos; line = usage.find('\n', line + 1)) {
      usage.insert(line + 1, 7, ' ');
    }
    out << lead << usage << "\n";
    // Only the first command printed carries the word "usage:"; those after it get blanks of the
    // same width.
    lead = "       ";
  }
  if (!only) out << "       lumapack COMMAND --help | lumapack --version\n";
}

}  // namespace

namespace {

// "--name=value" as "--name" "value", for every option that takes a value.
Arguments withOptionValuesSplit(const Arguments& given) {
  Arguments args;
  for (const std::string& arg : given) {
    const std::size_t equals = arg.find('=');
    // Splits at the first equals sign, so "--title=a=b" becomes "--title" and "a=b", and
    // "--title=" gives an empty value. The sign must stand beyond position 2, so "--=x", which has
    // no name, stays whole, as does a word with a single dash such as "-o=x".
    if (arg.starts_with("--") && equals != std::string::npos && equals > 2) {
      args.push_back(arg.substr(0, equals));
      args.push_back(arg.substr(equals + 1));
    } else {
      args.push_back(arg);
    }
  }
  return args;
}

}  // namespace

// Finds the command, calls it and turns exceptions into an exit status: 2 with the usage for a
// UsageError, 1 with the message alone for other standard exceptions. Otherwise the command's own
// status is returned, or 0 for help and the version.
int run(const Arguments& given, std::ostream& out, std::ostream& errors, const DrawingCommands& drawing) {
  // Declared outside the try so that the handler can use it. While it is null, a UsageError prints
  // the whole usage; once the command is known, only that command's.
  const Command* command = nullptr;
  const Arguments args = withOptionValuesSplit(given);
  try {
    if (args.empty()) throw UsageError("no command");
    if (asksForHelp(args[0])) {
      printUsage(out);
      return 0;
    }
    if (args[0] == "--version") {
      out << "lumapack " << kVersion << "\n";
      return 0;
    }
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const Command& c) { return args[0] == c.name; });
    if (found == std::end(kCommands)) throw UsageError("unknown command " + args[0]);
    command = found;
    // Looked for before the command reads its arguments, so `build --help` works without -o. A
    // help word counts in any position, even where an option's value would stand.
    if (std::any_of(args.begin() + 1, args.end(), asksForHelp)) {
      printUsage(out, command);
      return 0;
    }
    // The arrow binds more tightly than .*, so the member pointer is read from the row first and
    // then applied to `drawing`.
    return command->drawing ? (drawing.*command->drawing)(args, out, errors) : command->run(args, out, errors);
  } catch (const UsageError& error) {
    // UsageError is itself a std::exception, so this handler has to stand before the general one;
    // in the other order its status 2 and the usage would be lost.
    errors << "lumapack: " << error.what() << "\n";
    printUsage(errors, command);
    return 2;
  } catch (const std::exception& error) {
    errors << "lumapack: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace lumagrove::lumapack

#include "commands.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "extract.h"
#include "inspect.h"
#include "manifest.h"
#include "package/byte_source.h"
#include "package/package_layout.h"
#include "package/package_reader.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: lumapack build MANIFEST.toml -o OUT [--engine PATH]\n"
    "       lumapack inspect FILE [--json]\n"
    "       lumapack extract FILE DIR\n";

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The engine installed beside this program.
fs::path defaultEngine() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return self.parent_path() / "lumasaver";
}

int build(const std::vector<std::string>& args, std::ostream& out) {
  std::string manifest, output;
  fs::path engine;
  for (std::size_t i = 1; i < args.size(); ++i) {
    auto next = [&]() -> const std::string& {
      if (i + 1 == args.size()) throw UsageError(args[i] + " needs a value");
      return args[++i];
    };
    if (args[i] == "-o") output = next();
    else if (args[i] == "--engine") engine = next();
    else if (manifest.empty() && !args[i].starts_with("-")) manifest = args[i];
    else throw UsageError("unexpected argument " + args[i]);
  }
  if (manifest.empty() || output.empty()) throw UsageError("build needs a manifest and -o OUT");
  if (engine.empty()) engine = defaultEngine();
  PackageSpec spec = loadManifest(manifest);
  buildProgram(engine, spec, output);
  out << "lumapack: wrote " << output << " (" << spec.items.size() << " items)\n";
  return 0;
}

Package readOrRefuse(const std::string& file) {
  FileSource source(file);
  try {
    return readPackage(source);
  } catch (const PackageError& error) {
    throw PackageError(file + " holds no valid package: " + error.what());
  }
}

int inspect(const std::vector<std::string>& args, std::ostream& out) {
  bool json = false;
  std::string file;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--json") json = true;
    else if (file.empty()) file = args[i];
    else throw UsageError("unexpected argument " + args[i]);
  }
  if (file.empty()) throw UsageError("inspect needs a file");
  Report report = describePackage(file, readOrRefuse(file));
  json ? printJson(out, report) : printText(out, report);
  return 0;
}

int extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
  if (args.size() != 3) throw UsageError("extract needs a file and a folder");
  Package package = readOrRefuse(args[1]);
  int skipped = extractAll(args[1], package, args[2], errors);
  out << "lumapack: extracted into " << args[2] << (skipped ? ", " + std::to_string(skipped) + " skipped" : "")
      << "\n";
  return skipped ? 1 : 0;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
  try {
    if (args.empty()) throw UsageError("no command");
    if (args[0] == "build") return build(args, out);
    if (args[0] == "inspect") return inspect(args, out);
    if (args[0] == "extract") return extract(args, out, errors);
    if (args[0] == "--help" || args[0] == "-h") {
      out << kUsage;
      return 0;
    }
    throw UsageError("unknown command " + args[0]);
  } catch (const UsageError& error) {
    errors << "lumapack: " << error.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& error) {
    errors << "lumapack: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace lumagrove::lumapack

#include "commands.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "arguments.h"
#include "build_warnings.h"
#include "effect.h"
#include "transitions/catalogue.h"
#include "extract.h"
#include "install.h"
#include "describe.h"
#include "manifest.h"
#include "render.h"
#include "package/byte_source.h"
#include "package/package_layout.h"
#include "package/package_reader.h"

namespace lumagrove::lumapack {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: lumapack build MANIFEST.toml -o OUT [--engine PATH]\n"
    "       lumapack inspect FILE [--json]\n"
    "       lumapack extract FILE DIR\n"
    "       lumapack effect N --size WxH --steps n --out DIR [--old A.png --new B.png]\n"
    "       lumapack render FILE -o OUT.mp4|OUT.webm [--size WxH] [--fps N] [--items N | --seconds S]\n"
    "                [--order sequential|random|shuffle] [--seed N] [--crf Q] [--preset P] [--mute] [--json]\n"
    "       lumapack install FILE\n"
    "       lumapack uninstall NAME\n";

// The engine installed beside this program.
fs::path defaultEngine() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return self.parent_path() / "lumasaver";
}

int build(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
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
  PackagePlan plan = loadManifest(manifest);
  for (const auto& warning : BuildWarnings(plan)) errors << "lumapack: warning: " << warning << "\n";
  buildProgram(engine, plan, output);
  out << "lumapack: wrote " << output << " (" << plan.items.size() << (plan.items.size() == 1 ? " item" : " items")
      << ")\n";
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

int effect(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() < 2) throw UsageError("effect needs an effect number");
  EffectRequest request;
  request.effect = parseNumber(args[1], "the effect");
  if (request.effect != 0 && !IsEffectNumber(request.effect)) {
    throw UsageError("effects are numbered 0 to " + std::to_string(Catalogue().size()));
  }
  for (std::size_t i = 2; i < args.size(); ++i) {
    auto next = [&]() -> const std::string& {
      if (i + 1 == args.size()) throw UsageError(args[i] + " needs a value");
      return args[++i];
    };
    if (args[i] == "--size") {
      request.size = parseSize(next(), "--size", 8192);
    } else if (args[i] == "--steps") {
      request.steps = parseNumber(next(), "--steps");
      if (request.steps < 1 || request.steps > 4096) throw UsageError("--steps runs from 1 to 4096");
    } else if (args[i] == "--out") {
      request.out = next();
    } else if (args[i] == "--old") {
      request.oldPicture = next();
    } else if (args[i] == "--new") {
      request.newPicture = next();
    } else {
      throw UsageError("unexpected argument " + args[i]);
    }
  }
  if (request.out.empty()) throw UsageError("effect needs --out DIR");
  renderEffect(request, out);
  return 0;
}

int install(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 2) throw UsageError("install needs one screen saver");
  Install(args[1], UserPlaces::fromEnvironment(), out);
  return 0;
}

int uninstall(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 2) throw UsageError("uninstall needs the name of an installed screen saver");
  Uninstall(args[1], UserPlaces::fromEnvironment(), out);
  return 0;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
  try {
    if (args.empty()) throw UsageError("no command");
    if (args[0] == "build") return build(args, out, errors);
    if (args[0] == "inspect") return inspect(args, out);
    if (args[0] == "extract") return extract(args, out, errors);
    if (args[0] == "effect") return effect(args, out);
    if (args[0] == "install") return install(args, out);
    if (args[0] == "uninstall") return uninstall(args, out);
    if (args[0] == "render") return renderShow(parseRenderArguments(args), out, errors);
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

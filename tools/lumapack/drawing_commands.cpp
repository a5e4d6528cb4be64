// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing_commands.h"

#include "arguments.h"
#include "effect.h"
#include "package/effect_codes.h"
#include "render.h"
#include "size_argument.h"

namespace lumagrove::lumapack {
namespace {

// Turns command-line arguments into calls that draw. The effect command fills an EffectRequest and
// checks it before renderEffect writes anything, raising UsageError on bad input, while render
// leaves parsing to parseRenderArguments and hands the result to renderShow. Callers reach both
// through the table that InProcessDrawingCommands returns.
int effect(const Arguments& args, std::ostream& out, std::ostream&) {
  if (args.size() < 2) throw UsageError("effect needs an effect number");
  EffectRequest request;
  request.effect = parseNumber(args[1], "the effect");
  if (request.effect != 0 && !IsEffectNumber(request.effect)) {
    throw UsageError("effects are numbered 0 to " + std::to_string(kEffectCount));
  }
  // Options start at 2, after the command name and the effect number; a repeated option overrides
  // the earlier one.
  for (std::size_t i = 2; i < args.size(); ++i) {
    // Moves i onto the value, so the loop's own increment then passes it: with "--steps" at 2,
    // next returns args[3] and the loop resumes at 4.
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

int render(const Arguments& args, std::ostream& out, std::ostream& errors) {
  return renderShow(parseRenderArguments(args), out, errors);
}

}  // namespace

const DrawingCommands& InProcessDrawingCommands() {
  static const DrawingCommands commands{effect, render};
  return commands;
}

}  // namespace lumagrove::lumapack

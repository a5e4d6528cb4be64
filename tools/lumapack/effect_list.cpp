// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect_list.h"

#include <cstdio>
#include <string>
#include <vector>

#include "arguments.h"
#include "package/effect_names.h"
#include "report.h"

namespace lumagrove::lumapack {
namespace {

// Prints the effects and their families, as an aligned table or as JSON. listEffects checks the
// arguments and chooses between printTable and asReport, which both walk the effect rows first and
// the families second. A row's family is an index into EffectFamilyNames, and this function makes
// the reverse lookup by scanning the rows, keeping their order.
std::vector<int> effectsOfFamily(int family) {
  std::vector<int> effects;
  for (const EffectNameRow& row : EffectNames()) {
    if (row.family == family) effects.push_back(row.effect);
  }
  return effects;
}

// "65-70, 101-102": runs of consecutive numbers.
std::string runsOf(const std::vector<int>& effects) {
  std::string text;
  // The loop has no increment of its own, since i jumps past each run. For 65, 66, 67, 101 the
  // first run ends at index 2 and gives "65-67", i becomes 3, and 101 stands alone: "65-67, 101".
  // Only neighbours are compared, so numbers out of order would split a run.
  for (std::size_t i = 0; i < effects.size();) {
    std::size_t last = i;
    while (last + 1 < effects.size() && effects[last + 1] == effects[last] + 1) ++last;
    text += (text.empty() ? "" : ", ") + std::to_string(effects[i]);
    if (last > i) text += "-" + std::to_string(effects[last]);
    i = last + 1;
  }
  return text;
}

void printTable(std::ostream& out) {
  char line[128];
  for (const EffectNameRow& row : EffectNames()) {
    const std::string name(row.name);
    std::snprintf(line, sizeof line, "%3d  %-36s %s\n", row.effect, name.c_str(),
                  std::string(EffectFamilyNames()[row.family].name).c_str());
    out << line;
  }
  out << "\nFamilies, which a manifest's effects may name as well:\n";
  std::snprintf(line, sizeof line, "  %-10s %s\n", std::string(kAllEffects).c_str(), "every effect");
  out << line;
  for (std::size_t family = 0; family < EffectFamilyNames().size(); ++family) {
    const EffectFamilyName& named = EffectFamilyNames()[family];
    // The description is streamed separately afterwards, so the size of the buffer does not limit
    // it.
    std::snprintf(line, sizeof line, "  %-10s %s: ", std::string(named.name).c_str(),
                  runsOf(effectsOfFamily(static_cast<int>(family))).c_str());
    out << line << named.description << "\n";
  }
}

Report asReport() {
  ReportList effects;
  for (const EffectNameRow& row : EffectNames()) {
    effects.push_back({ReportFields{{"number", {int64_t{row.effect}}},
                                    {"name", {std::string(row.name)}},
                                    {"family", {std::string(EffectFamilyNames()[row.family].name)}}}});
  }
  ReportList families;
  for (std::size_t family = 0; family < EffectFamilyNames().size(); ++family) {
    ReportList numbers;
    // Numbers are listed singly here, so a program reading the JSON need not take apart ranges
    // such as "65-70".
    for (int effect : effectsOfFamily(static_cast<int>(family))) numbers.push_back({int64_t{effect}});
    families.push_back({ReportFields{{"name", {std::string(EffectFamilyNames()[family].name)}},
                                     {"description", {std::string(EffectFamilyNames()[family].description)}},
                                     {"effects", {numbers}}}});
  }
  return {ReportFields{{"effects", {effects}}, {"families", {families}}}};
}

}  // namespace

int listEffects(const std::vector<std::string>& args, std::ostream& out) {
  bool json = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // One test refuses both an unknown argument and a second --json.
    if (args[i] != "--json" || json) throw UsageError("unexpected argument " + args[i]);
    json = true;
  }
  json ? printJson(out, asReport()) : printTable(out);
  return 0;
}

}  // namespace lumagrove::lumapack

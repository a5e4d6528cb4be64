// SPDX-License-Identifier: GPL-3.0-or-later
// A small tree of named values that prints as readable text or as JSON.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lumagrove::lumapack {

struct Report;
struct ReportField;
using ReportList = std::vector<Report>;
using ReportFields = std::vector<ReportField>;

// A number shown with its name: an effect, 115 "Crossfade"; in JSON
// {"number": 115, "name": "Crossfade"}.
struct NamedNumber {
  int64_t number;
  std::string name;
};

struct Report {
  std::variant<int64_t, bool, std::string, ReportList, ReportFields, double, NamedNumber> value;
};

struct ReportField {
  std::string first;  // the name
  Report second;      // its value
};

void printText(std::ostream& out, const Report& report);
void printJson(std::ostream& out, const Report& report);

}  // namespace lumagrove::lumapack

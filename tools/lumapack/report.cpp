// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include <cstdio>

namespace lumagrove::lumapack {
namespace {

// Writes a report, a tree of scalars, lists and named fields, as indented text or as JSON. Each
// printer recurses through the tree with a depth that sets the indentation, and both hand scalars
// and lists made only of scalars to the same helpers, where a flag picks the form of named
// numbers. Strings are quoted and escaped alike in both formats.
void writeQuoted(std::ostream& out, const std::string& text) {
  out << '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"': out << "\\\""; break;
      case '\\': out << "\\\\"; break;
      case '\n': out << "\\n"; break;
      case '\r': out << "\\r"; break;
      case '\t': out << "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out << escaped;
        } else {
          out << c;
        }
    }
  }
  out << '"';
}

bool isScalar(const Report& report) {
  return !std::holds_alternative<ReportList>(report.value) && !std::holds_alternative<ReportFields>(report.value);
}

// True for an empty list as well, so that one is printed inline as [].
bool isListOfScalars(const ReportList& list) {
  for (const auto& entry : list) {
    if (!isScalar(entry)) return false;
  }
  return true;
}

// In JSON a named number is a small object; in text the number and its quoted name.
void writeNamedNumber(std::ostream& out, const NamedNumber& named, bool json) {
  out << (json ? "{\"number\": " : "") << named.number << (json ? ", \"name\": " : " ");
  writeQuoted(out, named.name);
  out << (json ? "}" : "");
}

// The value holds one alternative at a time, so at most one of these tests writes. Reals get three
// decimals: 2.5 is written as 2.500.
void writeScalar(std::ostream& out, const Report& report, bool json) {
  if (const auto* number = std::get_if<int64_t>(&report.value)) out << *number;
  if (const auto* flag = std::get_if<bool>(&report.value)) out << (*flag ? "true" : "false");
  if (const auto* text = std::get_if<std::string>(&report.value)) writeQuoted(out, *text);
  if (const auto* real = std::get_if<double>(&report.value)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", *real);
    out << text;
  }
  if (const auto* named = std::get_if<NamedNumber>(&report.value)) writeNamedNumber(out, *named, json);
}

void writeInlineList(std::ostream& out, const ReportList& list, bool json) {
  out << '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out << ", ";
    writeScalar(out, list[i], json);
  }
  out << ']';
}

// Prints whole lines, each indented by two spaces per depth. A list with any nested entry gets a
// heading with its count, then its entries one level deeper under numbered names: a list "items"
// of two gives "items (2)", "items[0]" and "items[1]".
void printTextAt(std::ostream& out, const std::string& name, const Report& report, int depth) {
  std::string indent(2 * depth, ' ');
  if (isScalar(report)) {
    out << indent << name << ": ";
    writeScalar(out, report, false);
    out << '\n';
  } else if (const auto* list = std::get_if<ReportList>(&report.value)) {
    if (isListOfScalars(*list)) {
      out << indent << name << ": ";
      writeInlineList(out, *list, false);
      out << '\n';
      return;
    }
    out << indent << name << " (" << list->size() << ")\n";
    for (std::size_t i = 0; i < list->size(); ++i) {
      printTextAt(out, name + "[" + std::to_string(i) + "]", (*list)[i], depth + 1);
    }
  } else {
    out << indent << name << '\n';
    for (const auto& [key, value] : std::get<ReportFields>(report.value)) printTextAt(out, key, value, depth + 1);
  }
}

// Writes no indentation before the value and no newline after it, because the value may follow a
// key on the same line; the caller adds both. Entries sit two spaces deeper than the closing
// bracket, which lines up with the line that opened it.
void printJsonAt(std::ostream& out, const Report& report, int depth) {
  std::string indent(2 * depth + 2, ' ');
  std::string closing(2 * depth, ' ');
  if (isScalar(report)) {
    writeScalar(out, report, true);
  } else if (const auto* list = std::get_if<ReportList>(&report.value)) {
    if (isListOfScalars(*list)) {
      writeInlineList(out, *list, true);
      return;
    }
    out << "[\n";
    for (std::size_t i = 0; i < list->size(); ++i) {
      out << indent;
      printJsonAt(out, (*list)[i], depth + 1);
      // JSON allows no comma after the last entry, so that one gets only the newline.
      out << (i + 1 < list->size() ? ",\n" : "\n");
    }
    out << closing << ']';
  } else {
    const auto& fields = std::get<ReportFields>(report.value);
    out << "{\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
      out << indent;
      writeQuoted(out, fields[i].first);
      out << ": ";
      printJsonAt(out, fields[i].second, depth + 1);
      out << (i + 1 < fields.size() ? ",\n" : "\n");
    }
    out << closing << '}';
  }
}

}  // namespace

// Fields at the top are printed from the margin without a heading; any other report has no name of
// its own and is printed as "value".
void printText(std::ostream& out, const Report& report) {
  if (const auto* fields = std::get_if<ReportFields>(&report.value)) {
    for (const auto& [key, value] : *fields) printTextAt(out, key, value, 0);
  } else {
    printTextAt(out, "value", report, 0);
  }
}

void printJson(std::ostream& out, const Report& report) {
  printJsonAt(out, report, 0);
  out << '\n';
}

}  // namespace lumagrove::lumapack

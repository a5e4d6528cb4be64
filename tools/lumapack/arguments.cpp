#include "arguments.h"

namespace lumagrove::lumapack {

int parseNumber(const std::string& text, const char* what) {
  try {
    std::size_t used = 0;
    int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  throw UsageError(std::string(what) + " must be a number, not \"" + text + "\"");
}

QSize parseSize(const std::string& text, const char* what, int largest) {
  auto x = text.find('x');
  if (x == std::string::npos) throw UsageError(std::string(what) + " is WIDTHxHEIGHT");
  QSize size(parseNumber(text.substr(0, x), "the width"), parseNumber(text.substr(x + 1), "the height"));
  if (size.width() < 1 || size.height() < 1 || size.width() > largest || size.height() > largest) {
    throw UsageError(std::string(what) + " must be between 1x1 and " + std::to_string(largest) + "x" +
                     std::to_string(largest));
  }
  return size;
}

}  // namespace lumagrove::lumapack

// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as string 18: parsing and lookups never fail, and the code-page
// conversion gives back the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "package/captions.h"
#include "package/text_table.h"
#include "package/windows1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text = lumagrove::windows1252ToUtf8(bytes);
  if (lumagrove::utf8ToWindows1252(text) != std::string(bytes)) std::abort();
  lumagrove::ParseTextTable(text, "Screen Saver");
  for (const auto& key : lumagrove::captionKeys()) (void)lumagrove::CaptionFor(key.key, key.suffix);
  (void)lumagrove::Translate("first\r\nsecond");
  auto table = lumagrove::TextTable::parse(text, "");
  for (const auto& [key, value] : table.entries()) {
    if (key.find('=') != std::string::npos) std::abort();  // the key ends at the first "="
    (void)lumagrove::Translate(lumagrove::ReplaceAll(key, "#13", "\r\n"));
  }
  lumagrove::ClearTextTable();
  return 0;
}

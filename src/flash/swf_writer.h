// SPDX-License-Identifier: GPL-3.0-or-later
// Writes small Flash movies (SWF): a stage of a given size, rate and
// background; rectangles of a colour; ActionScript 1 actions; frames. The
// show writes the monitor movie with it, which loads the real movie and
// reports how far its timeline has come; the tests write their movies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumagrove {

// ActionScript 1 byte code, as a DoAction tag carries it.
class Avm1 {
 public:
  Avm1& pushString(const std::string& text);
  Avm1& pushInteger(int32_t value);
  Avm1& pushBoolean(bool value);
  Avm1& getVariable();
  Avm1& setVariable();
  Avm1& getProperty();  // target, property index -> value
  Avm1& stringAdd();
  Avm1& trace();
  Avm1& stop();
  Avm1& play();
  Avm1& gotoFrame(int index);  // 0-based
  Avm1& getUrl(const std::string& url, const std::string& target);
  // Skips the actions `body` adds when the value on the stack is true.
  Avm1& unless(const Avm1& body);

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  Avm1& action(uint8_t code, const std::vector<uint8_t>& payload = {});
  std::vector<uint8_t> bytes_;
};

enum class SwfCompression { None, Zlib, Lzma };

class SwfWriter {
 public:
  // A stage of `width` x `height` pixels.
  SwfWriter(int version, int width, int height, double frameRate);

  void fileAttributes(bool actionScript3);
  void background(uint32_t rgb);
  // A rectangle filled with `rgb`, in pixels, placed at `depth`.
  void rectangle(uint32_t rgb, int x, int y, int width, int height, int depth);
  void actions(const Avm1& code);
  void showFrame();
  // The movie with its End tag, in the given form.
  std::vector<uint8_t> finish(SwfCompression compression = SwfCompression::None);

 private:
  void tag(int code, const std::vector<uint8_t>& body);

  int version_;
  int width_, height_;
  double frameRate_;
  int frames_ = 0;
  int nextCharacter_ = 1;
  std::vector<uint8_t> tags_;
};

}  // namespace lumagrove

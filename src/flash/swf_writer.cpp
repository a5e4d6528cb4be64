// SPDX-License-Identifier: GPL-3.0-or-later
#include "flash/swf_writer.h"

#include <lzma.h>
#include <zlib.h>

#include <cmath>
#include <stdexcept>

namespace lumagrove {
namespace {

// Builds a Flash movie in memory: little-endian bytes, with bit-packed rectangles and shapes. Avm1
// calls append byte code and return the same object, so they chain; SwfWriter::actions wraps that
// code in a tag. Tags go into tags_ in the order of the calls, so what is placed shows from the
// next showFrame. finish comes last, since it writes the frame count ahead of the tags and
// compresses only what follows the first 8 bytes.
constexpr int kTwips = 20;  // a pixel

void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

void putRgb(std::vector<uint8_t>& out, uint32_t rgb) {
  out.push_back((rgb >> 16) & 0xFF);
  out.push_back((rgb >> 8) & 0xFF);
  out.push_back(rgb & 0xFF);
}

// Bit fields, most significant bit first, as shapes and rectangles pack them.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  ~BitWriter() { align(); }
  void put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      // A new byte starts as zero, so bits left unwritten are already padding. Nothing else may
      // append to the vector between puts, because bits go into its last byte. The value 5 in 5
      // bits gives 0x28.
      if (used_ == 0) out_.push_back(0);
      out_.back() |= static_cast<uint8_t>(((value >> i) & 1) << (7 - used_));
      used_ = (used_ + 1) % 8;
    }
  }
  void putSigned(int32_t value, int bits) { put(static_cast<uint32_t>(value) & ((1u << bits) - 1), bits); }
  void align() { used_ = 0; }

 private:
  std::vector<uint8_t>& out_;
  int used_ = 0;
};

// Bits a signed field needs to hold every one of `values`.
int signedBits(std::initializer_list<int32_t> values) {
  // One bit holds only -1 and 0; the width grows until v fits and never shrinks, so the widest
  // value decides. 11000 needs 15 bits, which reach 16383.
  int bits = 1;
  for (int32_t v : values) {
    while (v < -(1 << (bits - 1)) || v >= (1 << (bits - 1))) ++bits;
  }
  return bits;
}

void putRect(std::vector<uint8_t>& out, int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax) {
  const int bits = signedBits({xMin, xMax, yMin, yMax});
  BitWriter writer(out);
  writer.put(static_cast<uint32_t>(bits), 5);
  for (int32_t v : {xMin, xMax, yMin, yMax}) writer.putSigned(v, bits);
}

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& in) {
  uLongf size = compressBound(in.size());
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, in.data(), in.size(), 9) != Z_OK) throw std::runtime_error("zlib failed");
  out.resize(size);
  return out;
}

// ZWS: compressed length, the 5 LZMA property bytes, the LZMA data.
std::vector<uint8_t> lzmaCompress(const std::vector<uint8_t>& in) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_encoder(&stream, &options) != LZMA_OK) throw std::runtime_error("liblzma failed");
  std::vector<uint8_t> alone(in.size() + in.size() / 2 + 1024);
  stream.next_in = in.data();
  stream.avail_in = in.size();
  stream.next_out = alone.data();
  stream.avail_out = alone.size();
  // One call must take all the input and finish; if the output buffer ran full, the result would
  // not be LZMA_STREAM_END and the check below would throw.
  const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
  alone.resize(alone.size() - stream.avail_out);
  lzma_end(&stream);
  if (result != LZMA_STREAM_END) throw std::runtime_error("liblzma failed");
  // The classic form: properties (5), uncompressed size (8), data.
  std::vector<uint8_t> out;
  // The length counts the LZMA data alone, without the 13 bytes before it. The 8 size bytes are
  // dropped because the movie's header already gives that size.
  put32(out, static_cast<uint32_t>(alone.size() - 13));
  out.insert(out.end(), alone.begin(), alone.begin() + 5);
  out.insert(out.end(), alone.begin() + 13, alone.end());
  return out;
}

}  // namespace

Avm1& Avm1::action(uint8_t code, const std::vector<uint8_t>& payload) {
  bytes_.push_back(code);
  // Codes from 0x80 up carry a 16-bit length and a payload; lower ones are a single byte.
  if (code >= 0x80) {
    put16(bytes_, static_cast<uint32_t>(payload.size()));
    bytes_.insert(bytes_.end(), payload.begin(), payload.end());
  }
  return *this;
}

Avm1& Avm1::pushString(const std::string& text) {
  // A push payload begins with its value's type: 0 string, 5 boolean, 7 32-bit integer. A string
  // ends at its zero byte, so text must hold none.
  std::vector<uint8_t> payload{0};
  payload.insert(payload.end(), text.begin(), text.end());
  payload.push_back(0);
  return action(0x96, payload);
}

Avm1& Avm1::pushInteger(int32_t value) {
  std::vector<uint8_t> payload{7};
  put32(payload, static_cast<uint32_t>(value));
  return action(0x96, payload);
}

Avm1& Avm1::pushBoolean(bool value) { return action(0x96, {5, static_cast<uint8_t>(value)}); }
Avm1& Avm1::getVariable() { return action(0x1C); }
Avm1& Avm1::setVariable() { return action(0x1D); }
Avm1& Avm1::getProperty() { return action(0x22); }
Avm1& Avm1::stringAdd() { return action(0x21); }
Avm1& Avm1::trace() { return action(0x26); }
Avm1& Avm1::stop() { return action(0x07); }
Avm1& Avm1::play() { return action(0x06); }

Avm1& Avm1::gotoFrame(int index) {
  std::vector<uint8_t> payload;
  put16(payload, static_cast<uint32_t>(index));
  return action(0x81, payload);
}

Avm1& Avm1::getUrl(const std::string& url, const std::string& target) {
  std::vector<uint8_t> payload(url.begin(), url.end());
  payload.push_back(0);
  payload.insert(payload.end(), target.begin(), target.end());
  payload.push_back(0);
  return action(0x83, payload);
}

Avm1& Avm1::unless(const Avm1& body) {
  std::vector<uint8_t> offset;
  // The jump counts from the end of this action, so the size of body lands just behind it. body
  // has no end byte; actions() adds one for the whole code.
  put16(offset, static_cast<uint32_t>(body.bytes().size()));
  action(0x9D, offset);
  bytes_.insert(bytes_.end(), body.bytes().begin(), body.bytes().end());
  return *this;
}

SwfWriter::SwfWriter(int version, int width, int height, double frameRate)
    : version_(version), width_(width), height_(height), frameRate_(frameRate) {}

void SwfWriter::tag(int code, const std::vector<uint8_t>& body) {
  // The low 6 bits hold a short length; 0x3F there says that a 32-bit length follows. Tag 9 with 3
  // bytes becomes 0x243, stored as 43 02.
  if (body.size() < 0x3F) {
    put16(tags_, static_cast<uint32_t>(code << 6 | body.size()));
  } else {
    put16(tags_, static_cast<uint32_t>(code << 6 | 0x3F));
    put32(tags_, static_cast<uint32_t>(body.size()));
  }
  tags_.insert(tags_.end(), body.begin(), body.end());
}

void SwfWriter::fileAttributes(bool actionScript3) { tag(69, {static_cast<uint8_t>(actionScript3 ? 0x08 : 0), 0, 0, 0}); }

void SwfWriter::background(uint32_t rgb) {
  std::vector<uint8_t> body;
  putRgb(body, rgb);
  tag(9, body);
}

void SwfWriter::rectangle(uint32_t rgb, int x, int y, int width, int height, int depth) {
  const int id = nextCharacter_++;
  const int32_t left = x * kTwips, top = y * kTwips, w = width * kTwips, h = height * kTwips;
  std::vector<uint8_t> shape;
  put16(shape, static_cast<uint32_t>(id));
  putRect(shape, left, left + w, top, top + h);
  shape.push_back(1);  // one fill style: solid
  shape.push_back(0);
  putRgb(shape, rgb);
  shape.push_back(0);     // no line styles
  shape.push_back(0x10);  // one fill bit, no line bits
  {
    BitWriter bits(shape);
    // Move to the top left corner with fill style 1 on the right of the edges.
    bits.put(0b000101, 6);
    const int moveBits = signedBits({left, top});
    bits.put(static_cast<uint32_t>(moveBits), 5);
    bits.putSigned(left, moveBits);
    bits.putSigned(top, moveBits);
    bits.put(1, 1);
    // Four straight edges, clockwise.
    const int edgeBits = std::max(signedBits({w, h, -w, -h}), 2);
    // Right, down, left, up: y grows downwards, so the inside lies to the right of each edge,
    // where fill style 1 applies. The deltas sum to zero, which closes the outline.
    const std::pair<bool, int32_t> edges[] = {{false, w}, {true, h}, {false, -w}, {true, -h}};
    for (const auto& [vertical, delta] : edges) {
      bits.put(0b11, 2);
      // The field stores the width less 2, hence the minimum of 2 above. A longest side of 200
      // pixels is 4000 twips, needs 13 bits and stores 11.
      bits.put(static_cast<uint32_t>(edgeBits - 2), 4);
      bits.put(0, 1);  // not a general line
      bits.put(vertical ? 1 : 0, 1);
      bits.putSigned(delta, edgeBits);
    }
    bits.put(0, 6);  // end of shape
  }
  tag(2, shape);
  std::vector<uint8_t> place{0x06};  // a character with a matrix
  put16(place, static_cast<uint32_t>(depth));
  put16(place, static_cast<uint32_t>(id));
  // The position is already in the shape's coordinates, so the matrix has nothing to move.
  place.push_back(0);  // the identity matrix
  tag(26, place);
}

void SwfWriter::actions(const Avm1& code) {
  std::vector<uint8_t> body = code.bytes();
  body.push_back(0);
  tag(12, body);
}

void SwfWriter::showFrame() {
  tag(1, {});
  ++frames_;
}

std::vector<uint8_t> SwfWriter::finish(SwfCompression compression) {
  std::vector<uint8_t> body;
  putRect(body, 0, width_ * kTwips, 0, height_ * kTwips);
  // The rate is 8.8 fixed point: 12.5 becomes 3200, stored as 80 0C.
  put16(body, static_cast<uint32_t>(std::lround(frameRate_ * 256)));
  put16(body, static_cast<uint32_t>(frames_));
  body.insert(body.end(), tags_.begin(), tags_.end());
  put16(body, 0);  // End

  static const char* const kSignatures[] = {"FWS", "CWS", "ZWS"};
  // The enum's value is the index, so kSignatures must keep the order of SwfCompression.
  std::vector<uint8_t> movie(kSignatures[static_cast<int>(compression)], kSignatures[static_cast<int>(compression)] + 3);
  // The LZMA form needs version 13 or later, so a lower one is raised.
  movie.push_back(static_cast<uint8_t>(compression == SwfCompression::Lzma ? std::max(version_, 13) : version_));
  // This is the uncompressed size with the 8 header bytes, whatever the form; inflateLzma takes
  // the 8 off again.
  put32(movie, static_cast<uint32_t>(8 + body.size()));
  const std::vector<uint8_t> stored = compression == SwfCompression::Zlib   ? zlibCompress(body)
                                      : compression == SwfCompression::Lzma ? lzmaCompress(body)
                                                                            : body;
  movie.insert(movie.end(), stored.begin(), stored.end());
  return movie;
}

}  // namespace lumagrove

/*
 * Encodes values into a byte vector owned by the caller, adding at its end. The integer and
 * floating-point writers wider than a byte go through Le, and strings through Bytes, so nothing
 * here depends on the host's byte order.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// Appends the stream's little-endian scalars and length-prefixed strings to a byte vector.
class ByteSink {
 public:
  explicit ByteSink(std::vector<std::uint8_t>& out) : out_(out) {}

  void U8(std::uint8_t v) { out_.push_back(v); }
  void I8(std::int8_t v) { out_.push_back(static_cast<std::uint8_t>(v)); }
  void U16(std::uint16_t v) { Le(v, 2); }
  void I16(std::int16_t v) { Le(static_cast<std::uint16_t>(v), 2); }
  void U32(std::uint32_t v) { Le(v, 4); }
  void I32(std::int32_t v) { Le(static_cast<std::uint32_t>(v), 4); }
  void U64(std::uint64_t v) { Le(v, 8); }
  void I64(std::int64_t v) { Le(static_cast<std::uint64_t>(v), 8); }
  // Copies the bit pattern instead of converting the number, so NaNs and negative zero keep their
  // bits.
  void F32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Le(bits, 4);
  }
  void F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    Le(bits, 8);
  }
  void Bytes(std::string_view bytes) {
    std::size_t at = out_.size();
    out_.resize(at + bytes.size());
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (!bytes.empty()) std::memcpy(out_.data() + at, bytes.data(), bytes.size());
  }
  // The format's string: the byte length in 7-bit groups, low group first, then the UTF-8 bytes.
  void LengthPrefixed(std::string_view text) {
    // A length of 300 is written as 0xAC 0x02: the low seven bits with the continuation bit set,
    // then 300 >> 7 = 2.
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
      out_.push_back(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(length));
    Bytes(text);
  }

 private:
  void Le(std::uint64_t v, int bytes) {
    std::uint8_t le[8];
    for (int i = 0; i < bytes; ++i) le[i] = static_cast<std::uint8_t>(v >> (8 * i));
    std::size_t at = out_.size();
    out_.resize(at + static_cast<std::size_t>(bytes));
    std::memcpy(out_.data() + at, le, static_cast<std::size_t>(bytes));
  }

  // Held by reference, so the vector must outlive the sink.
  std::vector<std::uint8_t>& out_;
};

}  // namespace engine::nrbf

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

// Spells out a stream byte by byte in tests, so expected streams read like the format's tables.
class StreamBuilder {
 public:
  StreamBuilder() = default;
  // Continues an existing stream.
  explicit StreamBuilder(std::vector<std::uint8_t> start) : bytes_(std::move(start)) {}

  StreamBuilder& U8(std::initializer_list<int> bytes) {
    for (int b : bytes) bytes_.push_back(static_cast<std::uint8_t>(b));
    return *this;
  }
  StreamBuilder& I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // A length-prefixed string: the length in 7-bit groups, low group first.
  StreamBuilder& Lps(std::string_view text) {
    std::size_t n = text.size();
    for (; n >= 0x80; n >>= 7) bytes_.push_back(static_cast<std::uint8_t>((n & 0x7F) | 0x80));
    bytes_.push_back(static_cast<std::uint8_t>(n));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // SerializationHeaderRecord: root id, header id -1, version 1.0.
  StreamBuilder& Header(std::int32_t root = 1) { return U8({0}).I32(root).I32(-1).I32(1).I32(0); }
  StreamBuilder& Library(std::int32_t id, std::string_view name) {
    return U8({12}).I32(id).Lps(name);
  }
  StreamBuilder& String(std::int32_t id, std::string_view text) {
    return U8({6}).I32(id).Lps(text);
  }
  StreamBuilder& End() { return U8({11}); }

  std::vector<std::uint8_t> Take() const { return bytes_; }
  operator std::vector<std::uint8_t>() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

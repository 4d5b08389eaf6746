/*
 * Converts float colours to and from bytes and hex text. Both output paths, ToHtml and FromColor,
 * go through ToByte, so they round alike.
 */
#include "engine/math/color.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint8_t ToByte(float channel) {
  // NaN passes through Clamp01 unchanged because both its comparisons fail, and lround has no
  // defined result for it. Ordinary halves round up: 0.5 becomes 127.5, then 128.
  if (std::isnan(channel)) return 0;
  return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Alpha starts opaque; the loop runs three times for seven characters and overwrites alpha only
  // on the fourth pass, for nine.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToHtml() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (float channel : {r, g, b, a}) {
    uint8_t v = ToByte(channel);
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

Color Color::Lerp(Color a, Color b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color32 Color32::FromColor(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace engine

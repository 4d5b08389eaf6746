/*
 * Checks text by bytes and ASCII ranges alone, without regard to locale.
 */
#include "engine/nrbf/text.h"

#include <cstdint>

namespace engine::nrbf {

// 80 to BF are continuation bytes, C0 and C1 could only start overlong forms, and F5 upwards would
// pass U+10FFFF.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = Utf8SequenceLength(lead);
    if (n == 0 || i + n > text.size()) return false;
    // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2 82 AC
    // gives 2, then 130, then 8364, which is U+20AC.
    std::uint32_t cp = lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong three- and four-byte forms, surrogates and values past the last plane.
    if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
    i += n;
  }
  return true;
}

bool IsDecimalText(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  // Advances the shared `i` over a run of digits and fails on an empty run, so "-", ".5" and "12."
  // are refused.
  auto digits = [&] {
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > start;
  };
  if (!digits()) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  ++i;
  return digits() && i == text.size();
}

}  // namespace engine::nrbf

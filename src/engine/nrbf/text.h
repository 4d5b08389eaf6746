#pragma once

#include <cstddef>
#include <string_view>

// Checks on the text forms a stream carries.

namespace engine::nrbf {

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// True when `text` is a decimal number as the stream writes one: an optional minus, digits,
// and optionally a point followed by digits ("12", "-0.50"); at most 64 characters.
bool IsDecimalText(std::string_view text);

// The length of the UTF-8 sequence that starts with `lead`, or 0 when `lead` cannot start one.
std::size_t Utf8SequenceLength(unsigned char lead);

}  // namespace engine::nrbf

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sevenfold {

// UTF-8 helpers for text that comes from devices and players.
namespace Utf8 {

// The code point starting at text[index] and the byte after it; a malformed sequence reads as
// U+FFFD and advances one byte.
char32_t Decode(std::string_view text, std::size_t& index);
// Appends the code point's encoding (U+FFFD for surrogates and values past U+10FFFF).
void Append(std::string& out, char32_t codePoint);
// Code points in the text (each malformed byte counts as one).
std::size_t Count(std::string_view text);
// The text with every malformed sequence replaced by U+FFFD: always valid UTF-8.
std::string Sanitize(std::string_view text);
// Removes the last code point (nothing when empty).
void PopBack(std::string& text);

}  // namespace Utf8

}  // namespace sevenfold

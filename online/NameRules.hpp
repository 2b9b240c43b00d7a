#pragma once

#include <string_view>

namespace sevenfold::NameRules {

// Name inputs hold at most this many characters (the service's own limit is wider).
inline constexpr int kCharacterLimit = 24;
// A typed name may be confirmed from this many UTF-16 units on.
inline constexpr int kMinimumLength = 3;

// The length of UTF-8 text in UTF-16 units (a character beyond U+FFFF counts twice; a byte
// that starts no character counts once).
int Utf16Length(std::string_view text);
// Non-empty and at least kMinimumLength UTF-16 units long.
bool CanConfirm(std::string_view text);

}  // namespace sevenfold::NameRules

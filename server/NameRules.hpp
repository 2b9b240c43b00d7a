#pragma once

#include <string>
#include <string_view>

namespace sevenfold::server {

// The most code points a player name may hold (the game's name inputs hold as many).
inline constexpr int kMaxNameCodePoints = 24;

// 0 when `name` may be a player name; else the refusal code: 106 (ErrorCode::NameEmpty) for a
// name that is empty or only white space, 107 (ErrorCode::NameNotAllowed) for one that is not
// valid UTF-8, longer than kMaxNameCodePoints, or holds a control, invisible or direction
// character (with which one name could pass for another).
int NameRefusal(std::string_view name);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF).
bool IsUtf8(std::string_view text);

// The form under which two names of one game clash: each code point in its lower case.
// `name` must have passed NameRefusal.
std::string FoldName(std::string_view name);

}  // namespace sevenfold::server

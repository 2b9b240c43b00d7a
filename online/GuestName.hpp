#pragma once

#include <string>

namespace sevenfold {

// A name for a player who gave none: "Guest_" followed by the decimal digits of b × a + m and
// then those of c, where a and c are drawn from [1, 9999) and b from [2, 9) by the shared
// generator (in the order a, b, c) and m is the millisecond part (0 to 999) of the device's
// local time (Services::Clock()).
std::string MakeGuestName();

}  // namespace sevenfold

/*
 * Builds a guest name from random draws and the clock, without checking that it is unique.
 */
#include "online/GuestName.hpp"

#include "platform/RND.hpp"
#include "platform/Services.hpp"

namespace sevenfold {

std::string MakeGuestName() {
    const int a = RND::GetInt(1, 9999);
    const int b = RND::GetInt(2, 9);
    const int m = Services::Clock().MillisecondOfSecond();
    const int c = RND::GetInt(1, 9999);
    // With a = 12, b = 3, m = 45 and c = 7 this gives Guest_817.
    return "Guest_" + std::to_string(b * a + m) + std::to_string(c);
}

}  // namespace sevenfold

/*
 * Measures typed names in UTF-16 units from their UTF-8 bytes and decides whether a name is long
 * enough to confirm.
 */
#include "online/NameRules.hpp"

namespace sevenfold::NameRules {

int Utf16Length(std::string_view text) {
    int units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte
        }
        // A four-byte character becomes a surrogate pair: one such character plus "a" gives 3
        // units.
        units += byte >= 0xF0 && byte <= 0xF7 ? 2 : 1;
    }
    return units;
}

bool CanConfirm(std::string_view text) {
    return !text.empty() && Utf16Length(text) >= kMinimumLength;
}

}  // namespace sevenfold::NameRules

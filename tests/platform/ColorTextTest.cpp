/*
 * Runs a table of texts through the colour parser, where an empty optional marks a text that must
 * be refused.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/ColorText.hpp"

namespace sevenfold {
namespace {

// Divides by 255 so that colours compare equal without a tolerance; six-digit texts rely on the
// default alpha of 255.
ColorRgba Bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

TEST(ColorTextTest, ReadsHexColoursAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        std::optional<ColorRgba> color;
    };
    const Case cases[] = {
        {"#FF8000", Bytes(255, 128, 0)},
        {"#ff8000", Bytes(255, 128, 0)},
        {"#00000080", Bytes(0, 0, 0, 128)},
        {"#12345678", Bytes(0x12, 0x34, 0x56, 0x78)},
        {"FF8000", std::nullopt},
        {"#FF80", std::nullopt},
        {"#FF80001", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseColor(c.text), c.color);
        if (c.color) {
            // Compares colours, not texts, so the letter case FormatColor writes does not matter.
            EXPECT_EQ(ParseColor(FormatColor(*c.color)), c.color) << "round trip";
        }
    }
}

}  // namespace
}  // namespace sevenfold

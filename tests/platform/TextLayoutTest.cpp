/*
 * Pins down how text is broken into lines and shrunk to fit a room, using a measurer with fixed
 * character widths so that the expected sizes can be worked out by hand. The table cases call
 * TextLayout::Compute directly and rebuild the lines from the offsets it returns. The last test
 * goes through a Text component instead, where the measurer comes from Services and the layout is
 * kept until the text changes.
 */
#include "platform/TextLayout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/HeadlessRunner.hpp"
#include "platform/HeadlessTextMeasurer.hpp"
#include "platform/Services.hpp"
#include "platform/Text.hpp"

namespace sevenfold {
namespace {

// With the headless measurer at size 20 a narrow character is 10 wide and a line 24 high.
struct LayoutCase {
    const char* name;
    std::string text;
    // A room of {0, 0} sets no limit.
    Float2 room;
    std::vector<std::string> lines;
    // The expected result; every case starts from size 20 and may only shrink.
    float fontSize;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, BreaksAndShrinksByTheOneRule) {
    const LayoutCase& c = GetParam();
    HeadlessTextMeasurer measurer;
    const TextLayout layout = TextLayout::Compute(c.text, 20, false, c.room, measurer);
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines) {
        // A line is a half-open byte range of the source text. The space at a wrap belongs to
        // neither line, so "Top score" comes back without a trailing one.
        lines.push_back(c.text.substr(line.begin, line.end - line.begin));
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_NEAR(layout.fontSize, c.fontSize, 0.01f);
    // The layout's width has to be that of its widest line, not the width of the room.
    float widest = 0;
    for (const TextLine& line : layout.lines) {
        widest = std::max(widest, line.width);
    }
    EXPECT_FLOAT_EQ(layout.size.x, widest);
    EXPECT_FLOAT_EQ(layout.size.y, layout.lineHeight * static_cast<float>(lines.size()));
}

// "Top score" is 9 × 10 = 90 wide and fits 100, while adding "of" would make 120. "Sevenfoldian"
// is 120 wide in 60, so the size halves to 10. Two lines in 40 of height give 20 × 40 / 48 =
// 16.667. Four wide characters measure 80, and 20 × 45 / 80 = 11.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"fits_on_one_line", "Top score", {100, 30}, {"Top score"}, 20},
        LayoutCase{"no_room_limit", "Top score of the week", {0, 0}, {"Top score of the week"}, 20},
        LayoutCase{"wraps_at_spaces",
                   "Top score of the week",
                   {100, 100},
                   {"Top score", "of the", "week"},
                   20},
        LayoutCase{"line_breaks_always_break", "Best\nToday", {0, 0}, {"Best", "Today"}, 20},
        // The long word alone is still too wide: smaller, on its own line.
        LayoutCase{"long_word_keeps_its_own_line",
                   "a Sevenfoldian b",
                   {60, 100},
                   {"a", "Sevenfoldian", "b"},
                   10},
        // 180 wide in a room of 90 with no space: drawn at half the size.
        LayoutCase{"no_space_shrinks_to_fit", "Fortyfour", {45, 30}, {"Fortyfour"}, 10},
        // Two lines need 48 of height where 40 is free: smaller by the missing fraction.
        LayoutCase{"too_many_lines_shrink", "aaa bbb ccc", {70, 40}, {"aaa bbb", "ccc"}, 16.667f},
        LayoutCase{"cjk_is_wide", "山田太郎", {45, 30}, {"山田太郎"}, 11.25f},
        LayoutCase{"empty_text_has_one_line", "", {100, 30}, {""}, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayoutInput, SizesThatAreNotFiniteGiveAnEmptyButWholeLayout) {
    HeadlessTextMeasurer measurer;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One case each for a size that is not a number, a negative size, and a usable size in a room
    // that is not finite. The suffix in -5.0f matters: the pairs in the list must all have the
    // same type.
    for (const auto& [size, room] : {std::pair{nan, Float2{100, 30}}, std::pair{-5.0f, Float2{}},
                                     std::pair{20.0f, Float2{nan, inf}}}) {
        const TextLayout layout = TextLayout::Compute("  two  words ", size, true, room, measurer);
        ASSERT_FALSE(layout.lines.empty());
        EXPECT_TRUE(std::isfinite(layout.size.x) && std::isfinite(layout.size.y));
        EXPECT_TRUE(std::isfinite(layout.fontSize));
    }
}

// Counts how often it is asked.
class CountingMeasurer : public HeadlessTextMeasurer {
public:
    int asked = 0;
    // Counts first and then defers to the base, so the layout below keeps the known widths.
    float LineWidth(std::string_view text, float fontSize, bool bold) override {
        ++asked;
        return HeadlessTextMeasurer::LineWidth(text, fontSize, bold);
    }
};

TEST(TextMeasure, ALabelIsMeasuredInItsRectangleWithTheInstalledMeasurerOnceUntilItChanges) {
    CountingMeasurer measurer;
    // The measurer is a local, so it must be taken out of Services before the test returns. Use
    // EXPECT rather than ASSERT in here: a failing ASSERT would leave the function before the
    // reset at the end.
    Services::SetTextMeasure(&measurer);
    HeadlessRunner runner;
    Element& e = runner.GetEngine().ActiveScreen().CreateCanvas("Canvas").CreateChild("Label");
    e.Rect().SetSizeDelta({100, 100});
    Text& text = e.AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("Top score of the week");
    EXPECT_EQ(text.Measure().lines.size(), 3u);
    const int asked = measurer.asked;
    text.Measure();
    // Measuring again without a change must reuse the kept layout, so the count stands still.
    EXPECT_EQ(measurer.asked, asked);
    // The preferred size ignores the rectangle's width of 100: 21 characters at 10 each on a
    // single line of 24.
    EXPECT_EQ(text.PreferredSize(), (Float2{210, 24}));
    text.SetText("Top");
    EXPECT_EQ(text.Measure().lines.size(), 1u);
    EXPECT_GT(measurer.asked, asked);
    Services::SetTextMeasure(nullptr);
}

}  // namespace
}  // namespace sevenfold

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Float2.hpp"

namespace sevenfold {

class TextMeasurer;

// One line of a laid-out text: a byte range of the text (without the space or line break that
// ended it) and its width.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0;
};

// Where a label's text goes in its rectangle: its lines and the font size it is drawn at. The
// one rule for every label, used by layout code and the renderer alike:
// - line breaks in the text always break;
// - a line wider than the room wraps at spaces (greedily; a word longer than the room keeps
//   a line of its own), unless wrapping is off;
// - what still does not fit (too wide, or more lines than the room's height holds) is tried
//   smaller, at most kShrinkTries times, each time by the missing fraction and at least by 10 %,
//   never below kSmallestSize. A single line always counts as fitting the height.
// Lengths are in the unit of the font size and room (canvas units for layout code); a room of
// 0 along an axis sets no limit along it.
struct TextLayout {
    static constexpr int kShrinkTries = 8;
    static constexpr float kSmallestSize = 4;
    // Widths within this much of the room still fit (rounding of measured glyphs).
    static constexpr float kTolerance = 0.5f;

    float fontSize = 0;
    float lineHeight = 0;
    // At least one (an empty text has one empty line).
    std::vector<TextLine> lines;
    // The widest line × all the lines' heights.
    Float2 size;

    static TextLayout Compute(std::string_view text, float fontSize, bool bold, Float2 room,
                              TextMeasurer& measurer, bool wrap = true);
    // The text with a line break at every line's end: what a renderer that breaks only at line
    // breaks draws.
    std::string Broken(std::string_view text) const;
};

}  // namespace sevenfold

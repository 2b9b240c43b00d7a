/*
 * Breaks a text into lines and looks for a font size at which they fit. Compute lays out the whole
 * text at one size, compares the result with the room and repeats with a smaller size if needed;
 * each pass splits at line breaks first and then wraps each paragraph at spaces. Lines are byte
 * offsets into the caller's text, which is not stored.
 */
#include "platform/TextLayout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/TextMeasurer.hpp"

namespace sevenfold {
namespace {

// Lines of one paragraph (no line breaks inside), wrapped at spaces to the room's width.
void WrapParagraph(std::string_view text, std::size_t begin, std::size_t end, float fontSize,
                   bool bold, float roomWidth, TextMeasurer& measurer,
                   std::vector<TextLine>& lines) {
    auto width = [&](std::size_t from, std::size_t to) {
        return measurer.LineWidth(text.substr(from, to - from), fontSize, bold);
    };
    const float whole = width(begin, end);
    const std::string_view paragraph = text.substr(begin, end - begin);
    if (roomWidth <= 0 || whole <= roomWidth + TextLayout::kTolerance ||
        paragraph.find(' ') == std::string_view::npos) {
        lines.push_back({begin, end, whole});
        return;
    }
    // With characters 10 wide and a room of 50, "aa bb cc" gives bytes 0 to 5 ("aa bb") and then 6
    // to 8 ("cc"); the space at 5 belongs to neither line.
    std::size_t lineStart = begin;
    while (lineStart < end) {
        // The longest run of whole words from lineStart that fits; at least one word.
        std::size_t lineEnd = lineStart;
        float lineWidth = 0;
        std::size_t cursor = lineStart;
        while (cursor < end) {
            std::size_t wordEnd = text.find(' ', cursor);
            // The search covers the whole text, so it can find a space in a later paragraph; the
            // word is then cut at this paragraph's end.
            if (wordEnd == std::string_view::npos || wordEnd > end) {
                wordEnd = end;
            }
            // Measured from the start of the line, so the spaces between its words count towards
            // the width.
            const float candidate = width(lineStart, wordEnd);
            // The first test accepts a line's first word however wide it is; without it the loop
            // would never get past a word wider than the room.
            if (lineEnd > lineStart && candidate > roomWidth + TextLayout::kTolerance) {
                break;
            }
            lineEnd = wordEnd;
            lineWidth = candidate;
            cursor = wordEnd;
            while (cursor < end && text[cursor] == ' ') {
                ++cursor;
            }
            if (lineWidth > roomWidth + TextLayout::kTolerance) {
                break;  // one word wider than the room: alone on its line
            }
        }
        lines.push_back({lineStart, lineEnd, lineWidth});
        lineStart = cursor;
        // Spaces at the start of a following line are the break's.
        while (lineStart < end && text[lineStart] == ' ') {
            ++lineStart;
        }
    }
}

TextLayout LayOutAt(std::string_view text, float fontSize, bool bold, float roomWidth,
                    TextMeasurer& measurer) {
    TextLayout layout;
    layout.fontSize = fontSize;
    layout.lineHeight = measurer.LineHeight(fontSize, bold);
    std::size_t begin = 0;
    while (true) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        WrapParagraph(text, begin, end, fontSize, bold, roomWidth, measurer, layout.lines);
        // A final line break leads to one more turn with an empty range, so "a\n" yields two
        // lines, the second empty.
        if (end == text.size()) {
            break;
        }
        begin = end + 1;
    }
    float widest = 0;
    for (const TextLine& line : layout.lines) {
        widest = std::max(widest, line.width);
    }
    layout.size = {widest, layout.lineHeight * static_cast<float>(layout.lines.size())};
    return layout;
}

}  // namespace

TextLayout TextLayout::Compute(std::string_view text, float fontSize, bool bold, Float2 room,
                               TextMeasurer& measurer, bool wrap) {
    // Sizes from content may be anything: nothing drawn rather than nothing finite.
    float size = std::isfinite(fontSize) && fontSize > 0 ? fontSize : 0;
    // An infinite or NaN side becomes 0, which means no limit along that axis.
    if (!std::isfinite(room.x) || !std::isfinite(room.y)) {
        room = {std::isfinite(room.x) ? room.x : 0, std::isfinite(room.y) ? room.y : 0};
    }
    TextLayout layout;
    for (int attempt = 0; attempt < kShrinkTries; ++attempt) {
        // Without wrapping, lines break only where the text does and shrink to fit.
        layout = LayOutAt(text, size, bold, wrap ? room.x : 0, measurer);
        const bool fitsWidth = room.x <= 0 || layout.size.x <= room.x + kTolerance;
        const bool fitsHeight =
            room.y <= 0 || layout.size.y <= room.y + kTolerance || layout.lines.size() <= 1;
        // Tested after laying out, so the returned lines and font size belong together. A size
        // that starts at or below kSmallestSize, 0 included, is laid out once and kept.
        if ((fitsWidth && fitsHeight) || size <= kSmallestSize) {
            break;
        }
        const float byWidth = fitsWidth ? 1.0f : room.x / layout.size.x;
        const float byHeight = fitsHeight ? 1.0f : room.y / layout.size.y;
        // In a room 100 wide, a line of 200 at size 40 goes to 20. A line of 105 would need about
        // 38.1, but the 10 % step takes it to 36.
        size = std::max(kSmallestSize, std::min(size * std::min(byWidth, byHeight), size * 0.9f));
    }
    return layout;
}

std::string TextLayout::Broken(std::string_view text) const {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += '\n';
        }
        // Needs the same text that was given to Compute, since the offsets mean nothing in another
        // one and substr throws when begin lies past its end.
        out.append(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
    }
    return out;
}

}  // namespace sevenfold

#pragma once

#include <string_view>

namespace sevenfold {

// Measures text in a font, for layout (TextLayout) in platform/ and for the renderer, so that
// both agree on a label's size and where it wraps or shrinks. Sizes go in and come out in one
// unit, whichever the caller works in (canvas units for layout code). Main thread only.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The advance width of one line of UTF-8 text (no line breaks in it).
    virtual float LineWidth(std::string_view text, float fontSize, bool bold) = 0;
    // The distance from one line's top to the next line's top.
    virtual float LineHeight(float fontSize, bool bold) = 0;
};

}  // namespace sevenfold

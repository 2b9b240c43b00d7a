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

// A deterministic stand-in for tests and headless runs: every code point advances
// kNarrowAdvance × the font size, East Asian wide ones (CJK, kana, Hangul, full-width forms)
// kWideAdvance ×, combining marks nothing; bold adds kBoldExtra; lines are kLineHeight × the
// font size apart.
class HeadlessTextMeasurer : public TextMeasurer {
public:
    static constexpr float kNarrowAdvance = 0.5f;
    static constexpr float kWideAdvance = 1.0f;
    static constexpr float kBoldExtra = 0.05f;
    static constexpr float kLineHeight = 1.2f;

    float LineWidth(std::string_view text, float fontSize, bool bold) override;
    float LineHeight(float fontSize, bool) override { return fontSize * kLineHeight; }
};

}  // namespace sevenfold

#pragma once

#include "platform/TextMeasurer.hpp"

namespace sevenfold {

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

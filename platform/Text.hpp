#pragma once

#include <string>

#include "platform/Graphic.hpp"
#include "platform/TextLayout.hpp"

namespace sevenfold {

class TextMeasurer;

enum class TextAlign { Left, Center, Right };
enum class FontWeight { Regular, Bold };

// A text label: UTF-8 text drawn in its rectangle in the graphic's colour, vertically
// centred, each line aligned by Align. Sizes are canvas units. Where the text wraps and how far
// it shrinks is TextLayout's rule, the same for layout code (Measure) and the renderer.
class Text : public Graphic {
public:
    const std::string& Value() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlign Align() const { return align_; }
    void SetAlign(TextAlign align) { align_ = align; }
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    void SetWeight(FontWeight weight) { bold_ = weight == FontWeight::Bold; }
    // Whether a line too wide for the rectangle breaks at its spaces (else it only shrinks).
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }

    // A text input's caret, drawn by the renderer after the last character while set (the
    // input blinks it).
    bool CaretVisible() const { return caretVisible_; }
    void SetCaretVisible(bool visible) { caretVisible_ = visible; }

    // The text laid out in a room of this size with this measurer; the last answer is kept,
    // so asking again with the same inputs costs a comparison.
    const TextLayout& Layout(TextMeasurer& measurer, Float2 room) const;
    // Laid out in the element's rectangle with the installed measurer (Services::TextMeasure).
    const TextLayout& Measure() const;
    // The size the text takes on its own lines at its font size, with no room to fit.
    Float2 PreferredSize() const;

private:
    struct Cached {
        bool valid = false;
        std::string text;
        float fontSize = 0;
        bool bold = false;
        bool wrap = true;
        Float2 room;
        const TextMeasurer* measurer = nullptr;
        TextLayout layout;
    };

    std::string text_;
    float fontSize_ = 40;
    TextAlign align_ = TextAlign::Center;
    bool bold_ = false;
    bool wrap_ = true;
    bool caretVisible_ = false;
    mutable Cached cached_;
};

}  // namespace sevenfold

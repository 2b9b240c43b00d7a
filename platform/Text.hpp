#pragma once

#include <string>

#include "platform/Graphic.hpp"

namespace sevenfold {

enum class TextAlign { Left, Center, Right };
enum class FontWeight { Regular, Bold };

// A text label: UTF-8 text drawn in its rectangle in the graphic's colour, vertically
// centred. Sizes are canvas units. Drawing is the renderer's business.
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

private:
    std::string text_;
    float fontSize_ = 40;
    TextAlign align_ = TextAlign::Center;
    bool bold_ = false;
    bool wrap_ = true;
};

}  // namespace sevenfold

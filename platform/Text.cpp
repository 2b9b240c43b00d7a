/*
 * Lays out a label's text through TextLayout and remembers the last result together with the
 * inputs that produced it.
 */
#include "platform/Text.hpp"

#include "platform/Services.hpp"
#include "platform/TextMeasurer.hpp"
#include "platform/UiRect.hpp"

namespace sevenfold {

const TextLayout& Text::Layout(TextMeasurer& measurer, Float2 room) const {
    // Setters need not invalidate anything, because each input is compared here. A new layout
    // input must be added both to this test and to the assignments below.
    if (!cached_.valid || cached_.measurer != &measurer || !(cached_.room == room) ||
        cached_.fontSize != fontSize_ || cached_.bold != bold_ || cached_.wrap != wrap_ ||
        cached_.text != text_) {
        cached_.layout = TextLayout::Compute(text_, fontSize_, bold_, room, measurer, wrap_);
        cached_.valid = true;
        cached_.measurer = &measurer;
        cached_.room = room;
        cached_.fontSize = fontSize_;
        cached_.bold = bold_;
        cached_.wrap = wrap_;
        cached_.text = text_;
    }
    // Refers into the cache, so a later call with other inputs overwrites what the caller sees.
    return cached_.layout;
}

const TextLayout& Text::Measure() const {
    return Layout(Services::TextMeasure(), Rect().Size());
}

Float2 Text::PreferredSize() const {
    // A room of 0 by 0 sets no limits, so nothing wraps or shrinks. The cache is bypassed and
    // keeps the result of the last Layout.
    return TextLayout::Compute(text_, fontSize_, bold_, {0, 0}, Services::TextMeasure()).size;
}

}  // namespace sevenfold

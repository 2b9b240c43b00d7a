/*
 * Reads, writes and repairs UTF-8 one code point at a time. Decode is the base: Count and Sanitize
 * loop over it and rely on it moving the index forward by at least one byte, even on malformed
 * input. Append does the reverse, and PopBack works from the end of the text by byte pattern
 * alone.
 */
#include "platform/Utf8.hpp"

namespace sevenfold::Utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

// The index must be below text.size(), since the lead byte is read unchecked. The lead gives the
// length and the top bits, and each further byte adds six: E2 82 AC goes 0x2, 0x82, 0x20AC.
char32_t Decode(std::string_view text, std::size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        // The smallest value that needs this length; C0 80 decodes to 0, below 0x80, and is
        // rejected as overlong.
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        ++index;
        return kReplacement;
    }
    if (index + length > text.size()) {
        ++index;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[index + i]);
        if (!IsContinuation(c)) {
            // Skipping only the lead keeps what follows: C3 41 reads as U+FFFD and then 'A'.
            ++index;
            return kReplacement;
        }
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are malformed.
    if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        ++index;
        return kReplacement;
    }
    index += length;
    return value;
}

// Example: 0xE9 takes the two-byte branch and becomes C3 A9.
void Append(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = kReplacement;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t Count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        Decode(text, i);
    }
    return count;
}

std::string Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = Decode(text, i);
        // A U+FFFD really present in the text spans three bytes, while a malformed one advances by
        // one, so the former is copied as it is.
        if (c == kReplacement && !(i - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD")) {
            Append(out, kReplacement);
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

// Expects valid UTF-8: trailing continuation bytes go first, then the lead byte or single ASCII
// byte before them.
void PopBack(std::string& text) {
    while (!text.empty() && IsContinuation(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

}  // namespace sevenfold::Utf8

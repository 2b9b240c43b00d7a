/*
 * Decides which player names are allowed and which of them clash. Decode turns UTF-8 into code
 * points and refuses malformed text, and IsUtf8, NameRefusal and FoldName all build on it.
 * NameRefusal judges the code points, while FoldName lowers each one and encodes it again, so
 * names that differ only in case share one key. The only state kept between calls is the locale
 * handle.
 */
#include "server/NameRules.hpp"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "leaderboard/ErrorCode.hpp"

namespace sevenfold::server {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        // The lead byte gives the length, the first payload bits and the smallest value that
        // length may carry: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        const auto b0 = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (b0 < 0x80) {
            length = 1;
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
            minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
            minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
            minimum = 0x10000;
        } else {
            // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
            return std::nullopt;
        }
        // A sequence cut off by the end of the text is refused before the loop below could read
        // past it.
        if (i + length > text.size()) {
            return std::nullopt;
        }
        for (int k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) {
                return std::nullopt;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused as
        // overlong.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

// The inverse of Decode for one code point. It checks nothing, so `cp` must already be valid.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsForbidden(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)  // control characters
           || cp == 0x00AD                          // soft hyphen
           || (cp >= 0x200B && cp <= 0x200F)        // zero-width and direction marks
           || (cp >= 0x2028 && cp <= 0x202E)        // separators and direction overrides
           || (cp >= 0x2060 && cp <= 0x206F)        // invisible operators, direction isolates
           || cp == 0xFEFF                          // byte-order mark
           || (cp >= 0xFFF9 && cp <= 0xFFFB);       // interlinear annotations
}

// Tabs, line breaks and U+2028 are absent because NameRefusal has refused them through IsForbidden
// before it asks here.
bool IsWhiteSpace(char32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) ||
           cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// glibc's C.UTF-8 locale carries the Unicode case tables; without it only ASCII is folded.
locale_t CaseLocale() {
    // Made once, on the first call, and kept for the life of the process.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

char32_t Lower(char32_t cp) {
    if (cp < 0x80) {
        return cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp;
    }
    const locale_t locale = CaseLocale();
    if (locale == static_cast<locale_t>(0)) {
        return cp;
    }
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale));
}

}  // namespace

bool IsUtf8(std::string_view text) {
    return Decode(text).has_value();
}

int NameRefusal(std::string_view name) {
    const auto codePoints = Decode(name);
    if (!codePoints) {
        return static_cast<int>(ErrorCode::NameNotAllowed);
    }
    // Stays true for an empty name, which therefore answers NameEmpty too.
    bool onlySpace = true;
    for (const char32_t cp : *codePoints) {
        if (IsForbidden(cp)) {
            return static_cast<int>(ErrorCode::NameNotAllowed);
        }
        onlySpace = onlySpace && IsWhiteSpace(cp);
    }
    // Tested before the length, so 30 spaces answer NameEmpty and not NameNotAllowed.
    if (onlySpace) {
        return static_cast<int>(ErrorCode::NameEmpty);
    }
    // Counts code points, not bytes: 24 characters of three bytes each still pass.
    if (codePoints->size() > static_cast<std::size_t>(kMaxNameCodePoints)) {
        return static_cast<int>(ErrorCode::NameNotAllowed);
    }
    return 0;
}

std::string FoldName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char32_t cp : Decode(name).value_or(std::vector<char32_t>{})) {
        Encode(Lower(cp), out);
    }
    return out;
}

}  // namespace sevenfold::server

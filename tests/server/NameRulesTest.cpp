/*
 * Checks which player names are refused, with which code, and which names count as the same.
 * NameRefusal is given UTF-8 text and answers 0 for a name that may be used; FoldName yields the
 * form in which two spellings are compared. Both are called directly, without a server or a
 * database.
 */
#include "server/NameRules.hpp"

#include <gtest/gtest.h>

namespace sevenfold::server {
namespace {

// Length is counted in code points: 24 times "é" is 48 bytes and passes, 25 times is refused.
// Names of nothing but white space, Unicode spaces included, give 106 like an empty one, while
// control characters, invisible marks and broken UTF-8 give 107.
TEST(NameRulesTest, RefusalsByCase) {
    const std::pair<std::string, int> cases[] = {
        {"Anna", 0},
        {std::string(24, 'x'), 0},
        {"ÄÖÜäöüßéèñçøåÆŒ☃日本語🙂", 0},
        {"a b", 0},
        {"", 106},
        {" \u3000\u00A0", 106},
        {std::string(25, 'x'), 107},
        {[] {
             std::string s;
             for (int i = 0; i < 24; ++i)
                 s += "é";
             return s;
         }(),
         0},
        {[] {
             std::string s;
             for (int i = 0; i < 25; ++i)
                 s += "é";
             return s;
         }(),
         107},
        {"tab\there", 107},
        {"del\x7F", 107},
        {"c1\u0085", 107},
        {"\xC0\xAF", 107},          // overlong '/'
        {"\xED\xA0\x80", 107},      // a surrogate
        {"\xF4\x90\x80\x80", 107},  // above U+10FFFF
        {"cut\xE2\x98", 107},
        {"rtl\u202Eevil", 107},
        {"bom\uFEFF", 107},
    };
    for (const auto& [name, refusal] : cases) {
        EXPECT_EQ(NameRefusal(name), refusal) << name;
    }
}

// Text without letter case, such as Japanese or an emoji, must come out of the folding unchanged.
TEST(NameRulesTest, FoldingIgnoresLetterCaseBeyondAscii) {
    EXPECT_EQ(FoldName("Anna"), FoldName("aNNA"));
    EXPECT_EQ(FoldName("ÉMILE Ø"), FoldName("émile ø"));
    EXPECT_EQ(FoldName("ΣΟΦΙΑ"), FoldName("σοφια"));
    EXPECT_NE(FoldName("Anna"), FoldName("Anne"));
    EXPECT_EQ(FoldName("日本 🙂"), "日本 🙂");
}

}  // namespace
}  // namespace sevenfold::server

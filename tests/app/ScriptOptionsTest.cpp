/*
 * Checks how command-line arguments turn into script options or into an error text. Both tests
 * call ParseScriptOptions through Parse with a fresh argument list per case, so nothing carries
 * over from one case to the next. The first test covers accepted arguments and the defaults, the
 * second the refusals and their wording.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/cli/ScriptOptions.hpp"

namespace sevenfold {
namespace {

// Takes the list by value so that a test can write it in braces; the views point at string
// literals, which outlive the parsed result.
ParsedScriptOptions Parse(std::vector<std::string_view> args) {
    return ParseScriptOptions(args);
}

TEST(ScriptOptions, ReadsEveryOptionInEitherSpelling) {
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {"--store", "/tmp/s.sqlite3", "--seed", "42", "--frame-dt", "0.05", "--ads", "fail",
              "--preview", "play.txt"},
             {"play.txt", "--store=/tmp/s.sqlite3", "--seed=42", "--frame-dt=0.05", "--ads=fail",
              "--preview"},
         }) {
        const ParsedScriptOptions parsed = Parse(args);
        // The error is dereferenced only when the assertion fails, which is exactly when there is
        // one.
        ASSERT_FALSE(parsed.error) << *parsed.error;
        EXPECT_EQ(parsed.options.store, "/tmp/s.sqlite3");
        EXPECT_EQ(parsed.options.seed, 42u);
        EXPECT_FLOAT_EQ(parsed.options.frameSeconds, 0.05f);
        EXPECT_EQ(parsed.options.file, "play.txt");
        EXPECT_EQ(parsed.options.ads, AdMode::Fail);
        EXPECT_TRUE(parsed.options.preview);
    }
    // A lone "-" counts as the script file although it starts with a dash, and the other options
    // then show their defaults.
    const ParsedScriptOptions defaults = Parse({"-"});
    ASSERT_FALSE(defaults.error);
    EXPECT_FALSE(defaults.options.store);
    EXPECT_FALSE(defaults.options.seed);
    EXPECT_FLOAT_EQ(defaults.options.frameSeconds, 1.0f / 60.0f);
    EXPECT_EQ(defaults.options.file, "-");
    EXPECT_EQ(defaults.options.ads, AdMode::Ready);
    EXPECT_FALSE(defaults.options.preview);
    EXPECT_TRUE(Parse({"--help"}).options.help);
}

TEST(ScriptOptions, RefusesUnusableArguments) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    const Case cases[] = {
        {{}, "no script file"},
        {{"--seed", "7"}, "no script file"},
        {{"a.txt", "b.txt"}, "only one script file"},
        {{"--verbose", "a.txt"}, "unknown option"},
        {{"a.txt", "--store"}, "--store needs a value"},
        {{"--store=", "a.txt"}, "--store needs a path"},
        {{"--seed", "-1", "a.txt"}, "--seed needs a whole number"},
        {{"--seed", "12x", "a.txt"}, "--seed needs a whole number"},
        {{"--frame-dt", "0", "a.txt"}, "--frame-dt needs seconds"},
        {{"--frame-dt", "2", "a.txt"}, "--frame-dt needs seconds"},
        {{"--frame-dt", "nan", "a.txt"}, "--frame-dt needs seconds"},
        {{"--ads", "sometimes", "a.txt"}, "--ads needs ready, none or fail"},
        {{"a.txt", "--ads"}, "--ads needs a value"},
    };
    for (const Case& c : cases) {
        const ParsedScriptOptions parsed = Parse(c.args);
        ASSERT_TRUE(parsed.error) << c.error;
        // Looks for a fragment, so the wording around it can change freely.
        EXPECT_NE(parsed.error->find(c.error), std::string::npos) << *parsed.error;
    }
}

}  // namespace
}  // namespace sevenfold

/*
 * Checks how the simulate command's arguments become options or an error text, without running a
 * game. Both tests pass argument lists through Parse: one checks the values read and the defaults,
 * the other the refusals. The number of games is the one argument that must be present, so the
 * cases about other options supply it first to get past that check.
 */
#include "app/cli/SimulateOptions.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace sevenfold {
namespace {

ParsedSimulateOptions Parse(std::vector<std::string_view> args) {
    return ParseSimulateOptions(args);
}

TEST(SimulateOptions, ReadsEveryOptionInEitherSpelling) {
    // Both lists hold the same values, once as separate words and once joined by "=", in a
    // different order, so one set of checks serves both.
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {"--games", "50", "--seed", "7", "--preset", "Tall", "--policy", "random", "--store",
              "/tmp/s.sqlite3"},
             {"--store=/tmp/s.sqlite3", "--policy=random", "--preset=Tall", "--seed=7",
              "--games=50"},
         }) {
        const ParsedSimulateOptions parsed = Parse(args);
        ASSERT_FALSE(parsed.error) << *parsed.error;
        EXPECT_EQ(parsed.options.games, 50);
        EXPECT_EQ(parsed.options.seed, 7u);
        EXPECT_EQ(parsed.options.preset, "Tall");
        EXPECT_EQ(parsed.options.policy, AutoplayPolicy::Kind::Random);
        EXPECT_EQ(parsed.options.store, "/tmp/s.sqlite3");
    }
    const ParsedSimulateOptions defaults = Parse({"--games", "1"});
    ASSERT_FALSE(defaults.error);
    EXPECT_FALSE(defaults.options.seed);
    EXPECT_EQ(defaults.options.preset, "");
    EXPECT_EQ(defaults.options.policy, AutoplayPolicy::Kind::Greedy);
    EXPECT_FALSE(defaults.options.store);
    // Order decides here: a bad value before --help is still an error, while --help placed first
    // is honoured although a bad value follows.
    EXPECT_TRUE(Parse({"--games", "x", "--help"}).error);
    EXPECT_TRUE(Parse({"--help", "--games", "x"}).options.help);
}

TEST(SimulateOptions, RefusesUnusableArguments) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    // The games limits are tried one step outside, with 0 and 100000001. A trailing space also
    // spoils a number, and the message quotes it so that the space can be seen. A missing value
    // and an empty one differ: --games at the end "needs a value", while an empty --store "needs a
    // path".
    const Case cases[] = {
        {{}, "--games N is needed"},
        {{"--seed", "3"}, "--games N is needed"},
        {{"--games", "0"}, "from 1 to 100000000"},
        {{"--games", "100000001"}, "from 1 to 100000000"},
        {{"--games=-5"}, "from 1 to 100000000"},
        {{"--games", "12 "}, "(got \"12 \")"},
        {{"--games"}, "--games needs a value"},
        {{"--games", "3", "--seed", "-1"}, "--seed needs a whole number"},
        {{"--games", "3", "--policy", "smart"}, "--policy needs random or greedy"},
        {{"--games", "3", "--preset="}, "--preset needs a game name"},
        {{"--games", "3", "--store", ""}, "--store needs a path"},
        {{"--games", "3", "Classic"}, "unknown argument \"Classic\""},
        {{"--games", "3", "--gmaes=4"}, "unknown argument \"--gmaes=4\""},
    };
    for (const Case& c : cases) {
        const ParsedSimulateOptions parsed = Parse(c.args);
        // Stops the test when nothing was refused, as the next line dereferences the error.
        ASSERT_TRUE(parsed.error) << c.error;
        EXPECT_NE(parsed.error->find(c.error), std::string::npos) << *parsed.error;
    }
}

}  // namespace
}  // namespace sevenfold

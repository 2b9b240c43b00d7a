/*
 * Checks the saved state of one game: its JSON form, its score rules and its change event. ToJson
 * writes a fixed key order, and its output is compared both with literal text and with the general
 * JSON writer. FromJson is tolerant key by key but gives no state when the text as a whole is not
 * an object. Setting the score raises StateUpdate, while the plain properties change silently.
 */
#include "progress/GameState.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ProgressFixture.hpp"
#include "platform/Json.hpp"

namespace sevenfold {
namespace {

// The exact text of a state nobody has changed, also expected wherever each stored key is absent
// or refused.
constexpr const char* kFresh =
    R"({"score":0,"topScore":0,"field":[],"nextBricks":[],"isGameOver":false,"themeId":""})";

TEST(GameState, WritesCompactJsonInFieldOrder) {
    GameState fresh;
    EXPECT_EQ(fresh.ToJson(), kFresh);

    GameState state;
    // Scoring 40 and then 6 leaves the top score at 40, which the text below shows beside the
    // lower score.
    state.SetScore(40);
    state.SetScore(6);
    state.SetField({0, 3, 0, 0});
    state.SetNextBricks({2, 5});
    EXPECT_EQ(state.ToJson(), R"({"score":6,"topScore":40,"field":[0,3,0,0],"nextBricks":[2,5],)"
                              R"("isGameOver":false,"themeId":""})");

    state.SetIsGameOver(true);
    state.SetThemeId("Night");
    EXPECT_EQ(state.ToJson(), R"({"score":6,"topScore":40,"field":[0,3,0,0],"nextBricks":[2,5],)"
                              R"("isGameOver":true,"themeId":"Night"})");

    // Odd values come out as the general writer puts them: names with characters to escape,
    // at the edges of printable ASCII, and numbers at the ends of int.
    state.SetField({-3, 2147483647, -2147483647 - 1});
    // Space and ~ are the first and last printable ASCII characters, and \x1f and \x7f lie just
    // outside them. The first name mixes a quote, a backslash, a line break and a byte that is
    // never valid in UTF-8.
    for (const char* theme : {"q\"b\\\n\xff\xc3\xa7", " ~Dawn", "\x7f", "\x1f"}) {
        SCOPED_TRACE(theme);
        state.SetThemeId(theme);
        // The comparison is by text, so the keys must be added in the order in which ToJson writes
        // them.
        json::Json object;
        object["score"] = 6;
        object["topScore"] = 40;
        object["field"] = state.GetField();
        object["nextBricks"] = state.GetNextBricks();
        object["isGameOver"] = true;
        object["themeId"] = *state.ThemeId();
        EXPECT_EQ(state.ToJson(), json::Write(object));
    }
}

TEST(GameState, ScoreRaisesTopScoreOnlyUpwardAndAnnouncesOnce) {
    struct Case {
        int storedTop;
        int score;
        int expectedTop;
    };
    // From a top of 40, a score of 10 leaves it, 50 raises it to 50 and an equal 40 changes
    // nothing. A stored top of -5 is taken as it is, so even a score of 0 raises it.
    const Case cases[] = {{40, 10, 40}, {40, 50, 50}, {40, 40, 40}, {-5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedTop);
        SCOPED_TRACE(c.score);
        const auto state =
            GameState::FromJson(R"({"topScore":)" + std::to_string(c.storedTop) + "}", "test");
        ASSERT_TRUE(state);
        std::vector<std::pair<int, int>> seen;
        // The handler reads both values at the moment of the event, so it would catch a top score
        // updated too late. It captures the pointer by reference; a copy would make the state own
        // a handler that owns the state.
        state->StateUpdate.Subscribe([&] { seen.emplace_back(state->Score(), state->TopScore()); });
        state->SetScore(c.score);
        EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{c.score, c.expectedTop}}));
    }
}

// A listener on StateUpdate does not hear of these four setters, so code that changes them must
// tell others itself.
TEST(GameState, PlainPropertiesAnnounceNothing) {
    GameState state;
    int updates = 0;
    state.StateUpdate.Subscribe([&] { ++updates; });
    state.SetIsGameOver(true);
    state.SetThemeId("Night");
    state.SetField({1});
    state.SetNextBricks({2});
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(state.IsGameOver());
    EXPECT_EQ(state.ThemeId(), "Night");
}

TEST(GameState, ArraysAreCopiedInAndOut) {
    GameState state;
    std::vector<int> field = {1, 2, 3};
    std::vector<int> next = {4, 5};
    state.SetField(field);
    state.SetNextBricks(next);
    field[0] = 7;
    next[0] = 7;
    // This writes into a temporary copy that is gone at the end of the statement, so the state
    // must not change.
    state.GetField()[1] = 7;
    state.GetNextBricks()[1] = 7;
    EXPECT_EQ(state.GetField(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(state.GetNextBricks(), (std::vector<int>{4, 5}));
}

// The index is the first coordinate times the column height plus the second: {2, 1} with height 5
// gives 2 * 5 + 1 = 11.
TEST(GameState, FieldIndexRunsColumnByColumnFromTheBottom) {
    EXPECT_EQ(GameState::FieldIndex({0, 0}, 5), 0);
    EXPECT_EQ(GameState::FieldIndex({0, 1}, 5), 1);
    EXPECT_EQ(GameState::FieldIndex({1, 0}, 5), 5);
    EXPECT_EQ(GameState::FieldIndex({2, 1}, 5), 11);
}

TEST(GameState, ReadsByKeyKeepingInitialValuesForMissingOrWrongKeys) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
        std::vector<std::string> warnedKeys;
    };
    const std::string full = R"({"score":6,"topScore":40,"field":[0,3,0,0],"nextBricks":[2,5],)"
                             R"("isGameOver":true,"themeId":"Night"})";
    // A value of the wrong type is refused whole: 1.5 is not cut to 1, 1 is not taken as true, and
    // [1,"a"] does not keep its first element. A score of 3000000000 exceeds the int maximum of
    // 2147483647 and reads as 0, not as a wrapped number, while the top score beside it is kept.
    const Case cases[] = {
        {"written record", full, full, {}},
        {"keys in another order",
         R"({"themeId":"Night","isGameOver":true,"nextBricks":[2,5],"field":[0,3,0,0],)"
         R"("topScore":40,"score":6})",
         full,
         {}},
        {"empty object", "{}", kFresh, {}},
        {"missing keys",
         R"({"score":3})",
         R"({"score":3,"topScore":0,"field":[],"nextBricks":[],"isGameOver":false,"themeId":""})",
         {}},
        {"unknown keys", R"({"level":9,"score":0,"extra":{"a":1}})", kFresh, {}},
        {"null theme", R"({"themeId":null})", kFresh, {}},
        {"wrong types",
         R"({"score":"6","topScore":1.5,"field":[1,"a"],"nextBricks":{},"isGameOver":1,)"
         R"("themeId":7})",
         kFresh,
         {"score", "topScore", "field", "nextBricks", "isGameOver", "themeId"}},
        {"score beyond 32 bits",
         R"({"score":3000000000,"topScore":2})",
         R"({"score":0,"topScore":2,"field":[],"nextBricks":[],"isGameOver":false,"themeId":""})",
         {"score"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto state = GameState::FromJson(c.text, "Saved game \"Classic\"");
        ASSERT_TRUE(state);
        EXPECT_EQ(state->ToJson(), c.expected);
        // Comparing the total as well shows that missing keys, unknown keys and a null theme cause
        // no warning.
        EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(c.warnedKeys.size()));
        for (const std::string& key : c.warnedKeys) {
            EXPECT_EQ(log.Count(LogLevel::Warning, {"Saved game \"Classic\"", '"' + key + '"'}), 1)
                << key;
        }
    }
}

// The writer puts an empty text where no theme is set, so reading it back as nullopt keeps the
// round trip exact.
TEST(GameState, EmptyThemeReadsAsNoTheme) {
    EXPECT_EQ(GameState::FromJson(R"({"themeId":""})", "test")->ThemeId(), std::nullopt);
    EXPECT_EQ(GameState::FromJson(R"({"themeId":"Night"})", "test")->ThemeId(), "Night");
}

TEST(GameState, TextThatIsNoObjectReadsAsAbsentWithAWarning) {
    // The list holds broken JSON as well as valid JSON of another kind, such as 42 and null.
    // Callers get a null pointer for both and must check it before use.
    for (const char* text : {"", "not json", R"({"score":1)", "[1,2]", "42", "null"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_EQ(GameState::FromJson(text, "Saved game \"Classic\""), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"Saved game \"Classic\""}), 1);
    }
}

}  // namespace
}  // namespace sevenfold

/*
 * Exercises JSON writing, parsing and typed field reading. Parsing answers with an optional and
 * reading with a bool, and the outcome variable is left alone on failure. The tests that expect
 * warnings open a LogCapture before the calls and count matching messages afterwards.
 */
#include "platform/Json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ProgressFixture.hpp"

namespace sevenfold {
namespace {

TEST(Json, WritesCompactlyInInsertionOrder) {
    json::Json record;
    record["zeta"] = 1;
    record["alpha"] = std::vector<int>{1, 2};
    record["name"] = "x";
    EXPECT_EQ(json::Write(record), R"({"zeta":1,"alpha":[1,2],"name":"x"})");
}

TEST(Json, InvalidTextIsAbsentWithAWarning) {
    LogCapture log;
    for (const char* text : {"", "{", "{\"a\":}", "nul", "{} trailing"}) {
        EXPECT_FALSE(json::Parse(text, "Sample").has_value()) << text;
    }
    // One warning for each of the five texts, and "Sample" must appear in it so that the log tells
    // which source was bad.
    EXPECT_EQ(log.Count(LogLevel::Warning, {"Sample"}), 5);
}

TEST(Json, ReadKeepsDefaultsForMissingAndMistypedKeys) {
    LogCapture log;
    const auto parsed = json::Parse(
        R"({"n":"5","big":4294967296,"list":[1,"2"],"ok":7,"names":["a","b"],"flag":true})",
        "Sample");
    ASSERT_TRUE(parsed.has_value());
    // The starting values differ from the text's, so an overwritten default shows up; 4294967296
    // is 2^32 and would turn into 0 if cut to 32 bits.
    int n = 3, big = 3, ok = 0, missing = 9;
    std::vector<int> list{4};
    std::vector<std::string> names;
    bool flag = false;
    EXPECT_FALSE(json::Read(*parsed, "n", n, "Sample"));
    EXPECT_FALSE(json::Read(*parsed, "big", big, "Sample"));  // beyond 32 bits
    // The first entry is a valid int and the second a string: the read is all or nothing, so list
    // stays {4} rather than becoming {1}.
    EXPECT_FALSE(json::Read(*parsed, "list", list, "Sample"));
    EXPECT_FALSE(json::Read(*parsed, "missing", missing, "Sample"));
    EXPECT_TRUE(json::Read(*parsed, "ok", ok, "Sample"));
    EXPECT_TRUE(json::Read(*parsed, "names", names, "Sample"));
    EXPECT_TRUE(json::Read(*parsed, "flag", flag, "Sample"));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(big, 3);
    EXPECT_EQ(list, std::vector<int>{4});
    EXPECT_EQ(missing, 9);
    EXPECT_EQ(ok, 7);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(flag);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"n\""}), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"list\""}), 1);
    // An absent key is not worth a warning, unlike one of the wrong type.
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"missing\""}), 0);
}

TEST(Json, InvalidUtf8IsWrittenNotThrown) {
    json::Json record;
    // The byte 0xff cannot occur in valid UTF-8.
    record["s"] = std::string("a\xff");
    EXPECT_NO_THROW(json::Write(record));
}

}  // namespace
}  // namespace sevenfold

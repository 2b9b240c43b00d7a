/*
 * Checks how booster presets and prices are read from JSON. The preset tests go from complete
 * content, through content with wrong types, to the files that ship with the game, all by way of
 * BoosterPreset::FromJson. The price test goes both ways, from value to text and back, and also
 * fixes which prices count as free.
 */
#include "progress/BoosterPreset.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/ProgressFixture.hpp"
#include "common/ReadText.hpp"

namespace sevenfold {
namespace {

TEST(BoosterPreset, ReadsContentByFieldName) {
    const auto preset = BoosterPreset::FromJson(json::Json::parse(R"({
        "name": "Hammer", "Type": 1, "Icon": "hammer", "Description": "Clears one brick",
        "Price": {"type": 1, "value": 3}, "CountToBuy": 5, "Note": "ignored"
    })"),
                                                "Classic boosters");
    EXPECT_EQ(preset.name, "Hammer");
    EXPECT_EQ(preset.Type, BoosterType::ClearBrick);
    EXPECT_EQ(preset.Icon, "hammer");
    EXPECT_EQ(preset.Description, "Clears one brick");
    EXPECT_EQ(preset.Price, (Price{PriceType::Ads, 3}));
    EXPECT_FALSE(preset.Price.IsFree());
    EXPECT_EQ(preset.CountToBuy, 5);
}

TEST(BoosterPreset, BadContentKeepsDefaultsAndWarnsByKey) {
    LogCapture log;
    const auto preset = BoosterPreset::FromJson(
        json::Json::parse(
            R"({"Type":"ClearBrick","Price":{"type":0,"value":"10"},"CountToBuy":2.5})"),
        "Classic boosters");

    // The text "ClearBrick" is refused as a type. The default is the same enumerator, so only the
    // "Type" warning below shows that the text was not accepted.
    EXPECT_EQ(preset.Type, BoosterType::ClearBrick);
    EXPECT_EQ(preset.Price, Price{});
    EXPECT_TRUE(preset.Price.IsFree());
    EXPECT_EQ(preset.CountToBuy, 1);
    // One fragment for each problem: three values of the wrong type and the missing name. The
    // total must be 4 and each fragment must match one line, so a doubled or merged warning fails.
    const std::vector<std::string> expected = {"\"Type\"", "\"value\"", "\"CountToBuy\"",
                                               "no name"};
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(expected.size()));
    for (const std::string& fragment : expected) {
        EXPECT_EQ(log.Count(LogLevel::Warning, {"Classic boosters", fragment}), 1) << fragment;
    }
}

TEST(BoosterPreset, ShippedContentReadsCleanly) {
    const std::filesystem::path folder =
        std::filesystem::path(SEVENFOLD_SOURCE_DIR) / "content/Boosters";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        const auto object = json::Parse(test::ReadText(entry.path()), entry.path().string());
        // The next lines dereference the result, so an unreadable file has to end the test here.
        ASSERT_TRUE(object);
        // Created anew for each file, after parsing, so it holds only what reading this preset
        // logs.
        LogCapture log;
        const BoosterPreset preset = BoosterPreset::FromJson(*object, entry.path().string());
        EXPECT_TRUE(log.lines.empty());
        // The name is part of stored item names, and content finds a preset by its file.
        EXPECT_EQ(preset.name, entry.path().stem().string());
        EXPECT_EQ(preset.Type, BoosterType::ClearBrick);
        ++files;
    }
    // An empty folder would otherwise pass, since the loop body would never run.
    EXPECT_GT(files, 0);
}

TEST(Price, RoundTripsThroughContentJsonAndIsFreeBelowOne) {
    struct Case {
        Price price;
        const char* json;
        bool free;
    };
    // Only the amount decides whether a price is free: 0 and -1 are free for either type shown,
    // while 1 is not.
    const Case cases[] = {
        {{PriceType::Coins, 100}, R"({"type":0,"value":100})", false},
        {{PriceType::Ads, 1}, R"({"type":1,"value":1})", false},
        {{PriceType::Coins, 0}, R"({"type":0,"value":0})", true},
        {{PriceType::Ads, -1}, R"({"type":1,"value":-1})", true},
        // Content may carry a type the purchase control cannot pay; it is kept as it is.
        {{static_cast<PriceType>(7), 5}, R"({"type":7,"value":5})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(json::Write(c.price.ToJson()), c.json);
        EXPECT_EQ(Price::FromJson(json::Json::parse(c.json), "test"), c.price);
        EXPECT_EQ(c.price.IsFree(), c.free);
    }
}

}  // namespace
}  // namespace sevenfold

/*
 * Checks the data side of themes: the names of colour types, the JSON form of a preset, its
 * clamped list reads and the repair of its empty lists. Expected colours come from Bytes, so
 * parsed channels have to agree with byte values divided by 255. Reading and repairing are tested
 * as separate steps: FromJson fills the fields from content, while Repair is handed a fallback
 * preset and returns one entry for each thing it mended.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "themes/ColorJson.hpp"
#include "themes/ThemeColor.hpp"
#include "themes/ThemePreset.hpp"

namespace sevenfold {
namespace {

// Scales channels from 0..255 to 0..1, so 0x40 becomes 64 / 255, about 0.251. Alpha defaults to
// opaque, which is what a six-digit colour is expected to read as.
ColorRgba Bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

TEST(ThemeColorTest, NamesEveryColourTypeAndNothingElse) {
    // Each listed name finds its own number; near-misses (case, prefixes, a shared first
    // letter, lengths of another name) find none.
    const std::vector<std::string>& names = ThemeColor::Names();
    // Stops the test on a mismatch, because the loop casts each position to a ColorType and a
    // longer list would run past the enumeration.
    ASSERT_EQ(names.size(), ThemeColor::kCount);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(ThemeColor::Named(names[i]), static_cast<ColorType>(i));
    }
    // "Buttonxxxx" has the ten letters of "Background" but starts like "Button", and "Bottom"
    // matches "Button" in length and first letter, so a lookup must compare the whole name.
    for (const char* wrong : {"", "text", "Tex", "Texts", "B", "Backgroun", "Buttons", "Bottom",
                              "Buttonxxxx", "Fiel", "Lable", "Sprit", "Emptyy", "Color", "T"}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(ThemeColor::Named(wrong), std::nullopt);
    }
}

TEST(ThemePresetTest, ReadsEveryFieldOfTheContentForm) {
    const json::Json object = json::Json::parse(R"({
        "name": "Fruit",
        "price": {"type": 1, "value": 3},
        "label": {"labelType": 1,
                  "collection": {"name": "Fruit", "sprites": ["Pictures/Fruit/1", "Pictures/Fruit/2"]}},
        "labelColors": ["#FFFFFF"],
        "spriteColors": ["#E69F00", "#56B4E9"],
        "buttonColors": ["#009E73"],
        "emptyColor": "#10203040",
        "fieldColor": "#202020",
        "text": "#F0F0F0",
        "backgroundColor": "#000000",
        "backgroundSprite": "Backgrounds/Orchard",
        "diceSound": "Dice/Pop",
        "diceSprite": ["Pictures/Fruit/1"]
    })");
    const ThemePreset theme = ThemePreset::FromJson(object, "test");

    EXPECT_EQ(theme.name, "Fruit");
    EXPECT_EQ(theme.price, (Price{PriceType::Ads, 3}));
    EXPECT_EQ(theme.label.labelType, LabelType::Sprite);
    // The next check dereferences the optional, which is undefined when it is empty.
    ASSERT_TRUE(theme.label.collection.has_value());
    EXPECT_EQ(theme.label.collection->sprites,
              (std::vector<std::string>{"Pictures/Fruit/1", "Pictures/Fruit/2"}));
    EXPECT_EQ(theme.labelColors, (std::vector<ColorRgba>{Bytes(255, 255, 255)}));
    EXPECT_EQ(theme.spriteColors,
              (std::vector<ColorRgba>{Bytes(0xE6, 0x9F, 0), Bytes(0x56, 0xB4, 0xE9)}));
    EXPECT_EQ(theme.buttonColors, (std::vector<ColorRgba>{Bytes(0, 0x9E, 0x73)}));
    // The fourth pair is alpha: 0x40 is 64 of 255.
    EXPECT_EQ(theme.emptyColor, Bytes(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(theme.fieldColor, Bytes(0x20, 0x20, 0x20));
    EXPECT_EQ(theme.text, Bytes(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(theme.backgroundColor, Bytes(0, 0, 0));
    EXPECT_EQ(theme.backgroundSprite, "Backgrounds/Orchard");
    EXPECT_EQ(theme.diceSound, "Dice/Pop");
    EXPECT_EQ(theme.diceSprite, (std::vector<std::string>{"Pictures/Fruit/1"}));
}

TEST(ThemePresetTest, ClampedReadsStayInsideTheList) {
    ThemePreset theme;
    // The red channel tells the entries apart: index -2 must give the first, 1 the second and 7
    // the third.
    theme.buttonColors = {Bytes(1, 0, 0), Bytes(2, 0, 0), Bytes(3, 0, 0)};
    EXPECT_EQ(theme.ButtonColor(-2), Bytes(1, 0, 0));
    EXPECT_EQ(theme.ButtonColor(1), Bytes(2, 0, 0));
    EXPECT_EQ(theme.ButtonColor(7), Bytes(3, 0, 0));
    EXPECT_EQ(theme.LabelColor(3), ColorRgba{}) << "an unrepaired empty list reads a default";
}

TEST(ThemePresetTest, RepairFillsEveryListAReaderIndexes) {
    const ThemePreset& fallback = ThemePreset::BuiltInDefault();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(ThemePreset&);
        std::size_t repairs;
    };
    const Case cases[] = {
        {"intact theme", [](ThemePreset&) {}, 0},
        {"no label colours", [](ThemePreset& t) { t.labelColors.clear(); }, 1},
        {"no body colours", [](ThemePreset& t) { t.spriteColors.clear(); }, 1},
        {"no button colours", [](ThemePreset& t) { t.buttonColors.clear(); }, 1},
        {"no preview pictures", [](ThemePreset& t) { t.diceSprite.clear(); }, 1},
        {"picture label without collection",
         [](ThemePreset& t) {
             t.label = Label{LabelType::Sprite, std::nullopt};
         },
         1},
        {"picture label with no pictures",
         [](ThemePreset& t) {
             t.label = Label{LabelType::Sprite, SpritesCollection{"Fruit", {}}};
         },
         1},
        {"everything empty",
         [](ThemePreset& t) {
             // A fresh preset has four empty lists, and a Sprite label without a collection adds
             // the fifth repair. Left as Text, the label would need no pictures.
             t = ThemePreset{};
             t.label.labelType = LabelType::Sprite;
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils its own copy, so damage does not carry over to the next one.
        ThemePreset theme = fallback;
        c.spoil(theme);
        EXPECT_EQ(theme.Repair(fallback).size(), c.repairs);
        EXPECT_FALSE(theme.labelColors.empty());
        EXPECT_FALSE(theme.spriteColors.empty());
        EXPECT_FALSE(theme.buttonColors.empty());
        EXPECT_FALSE(theme.diceSprite.empty());
        // A repaired label may be of either type; pictures are demanded only if it is still a
        // Sprite label.
        if (theme.label.labelType == LabelType::Sprite) {
            ASSERT_TRUE(theme.label.collection.has_value());
            EXPECT_FALSE(theme.label.collection->sprites.empty());
        }
    }
}

}  // namespace
}  // namespace sevenfold

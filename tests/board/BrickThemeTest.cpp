/*
 * Checks that live bricks follow the current theme in colours, digits and pictures. One test
 * collects the bricks once and switches themes under them, so they have to be repainted in place;
 * ExpectLook then compares each with the theme. The other sets number and colour index separately
 * to show which part of the look depends on which.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/BoardFixture.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold::testing {
namespace {

using BrickTheme = BoardFixture;

// Gives null for an unknown name. The caller copies Daylight without a check, so that theme has to
// exist.
std::shared_ptr<const ThemePreset> ThemeNamed(std::string_view name) {
    for (const auto& theme : ThemeController::Instance().GetThemes()) {
        if (theme->name == name) {
            return theme;
        }
    }
    return nullptr;
}

// The look the theme gives a brick of this number.
void ExpectLook(const MergedBrick& brick, const ThemePreset& theme) {
    SCOPED_TRACE(brick.Number());
    const Text& label = *brick.label;
    const Image& picture = *brick.labelImage;
    // The highest number shows the XBrick picture instead of a label and takes the last colour of
    // both lists, whatever their length.
    if (brick.IsMaxNumber()) {
        EXPECT_FALSE(label.GetElement().ActiveSelf());
        EXPECT_TRUE(picture.GetElement().ActiveSelf());
        EXPECT_EQ(picture.Picture(), "XBrick");
        EXPECT_EQ(picture.Color(), theme.labelColors.back());
        EXPECT_EQ(brick.sprite->Color(), theme.spriteColors.back());
        return;
    }
    const int index = brick.ColorIndex();
    const bool digits = theme.label.labelType == LabelType::Text;
    EXPECT_EQ(label.GetElement().ActiveSelf(), digits);
    EXPECT_EQ(picture.GetElement().ActiveSelf(), !digits);
    // The digits are kept up to date even when the theme hides them behind a picture.
    EXPECT_EQ(label.Value(), std::to_string(brick.Number()));
    if (digits) {
        EXPECT_EQ(label.Color(), theme.LabelColor(index));
    } else {
        EXPECT_EQ(picture.Picture(), ThemePreset::Clamped(theme.label.collection->sprites, index));
        EXPECT_EQ(picture.Color(), theme.LabelColor(index));
    }
    EXPECT_EQ(brick.sprite->Color(), theme.SpriteColor(index));
}

TEST_F(BrickTheme, EveryLiveBrickTakesTheColoursOfTheThemeInForce) {
    BoardSetup s;
    s.board = {".....", ".....", ".....", "67...", "12345"};
    s.piece = {3, 7};
    Start(s);
    Advance(0.1f);
    std::vector<const MergedBrick*> bricks;
    for (int x = 0; x < 5; ++x) {
        // Rows 0 and 1 hold five and two bricks; with the two of the piece that makes the nine
        // asserted below.
        for (int y = 0; y < 2; ++y) {
            if (const auto* brick = dynamic_cast<const MergedBrick*>(Board().BrickAt({x, y}))) {
                bricks.push_back(brick);
            }
        }
    }
    for (const auto& brick : Piece().bricks) {
        bricks.push_back(&dynamic_cast<const MergedBrick&>(*brick));
    }
    ASSERT_EQ(bricks.size(), 9u);

    // A theme of three colours clamps the higher indices to its last colour.
    auto few = std::make_shared<ThemePreset>(*ThemeNamed("Daylight"));
    few->name = "Few";
    few->spriteColors.resize(3);
    few->labelColors.resize(3);
    // Starts with the theme already in force, so setting the same theme again is covered too. In
    // the three-colour copy an index of 4 reads colour 2.
    for (const auto& theme : {ThemeController::Instance().CurrentThemeShared(), ThemeNamed("Fruit"),
                              ThemeNamed("Night"), std::shared_ptr<const ThemePreset>(few)}) {
        ASSERT_TRUE(theme);
        SCOPED_TRACE(theme->name);
        ThemeController::Instance().SetCurrentTheme(theme);
        for (const MergedBrick* brick : bricks) {
            ExpectLook(*brick, *theme);
        }
    }
}

TEST_F(BrickTheme, TheNumberAloneChangesTheDigitsAndTheColourIndexRecolours) {
    Start({});
    Advance(0.1f);
    auto& brick = dynamic_cast<MergedBrick&>(*Piece().bricks.front());
    const ThemePreset& theme = ThemeController::Instance().CurrentTheme();
    brick.SetNumber(6);
    brick.SetColorIndex(5);
    // Reaching 7 without a new index changes the text but leaves the colour of index 5. A caller
    // that raises a number has to set both.
    brick.SetNumber(7);
    EXPECT_EQ(brick.label->Value(), "7");
    EXPECT_EQ(brick.sprite->Color(), theme.SpriteColor(5));  // not yet the maximum's look
    brick.SetColorIndex(6);
    ExpectLook(brick, theme);
    brick.SetNumber(3);
    // Indices below zero clamp to the first colour, just as those past the end clamp to the last.
    brick.SetColorIndex(-4);
    EXPECT_EQ(brick.sprite->Color(), theme.spriteColors.front());
}

}  // namespace
}  // namespace sevenfold::testing

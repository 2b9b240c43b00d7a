/*
 * Checks how theme collections are loaded and reported on. CheckAll takes short names such as
 * "Broken", looks at Themes/ThemesCollectionBroken and returns false when something had to be
 * reported; Load takes the same short name and returns themes whose lists can be indexed. Content
 * comes either from Resources::RegisterData or from real files under a temporary root. Each test
 * captures the log before calling CheckAll, since the messages are as much under test as the
 * result.
 */
#include "themes/ThemesCollection.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/ContentScope.hpp"
#include "common/ProgressFixture.hpp"
#include "common/TempDir.hpp"
#include "platform/Resources.hpp"

namespace sevenfold {
namespace {

// A theme that should draw no complaint: a name and one entry in each of the four lists that must
// not be empty. The label is left out, so it stays Text and needs no pictures.
json::Json GoodTheme(const std::string& name) {
    return {{"name", name},
            {"labelColors", {"#FFFFFF"}},
            {"spriteColors", {"#000000"}},
            {"buttonColors", {"#808080"}},
            {"diceSprite", {"Dice/1"}}};
}

// Works on its own copy of the theme; an existing key is replaced and a new one is added.
json::Json With(json::Json theme, const std::string& key, json::Json value) {
    theme[key] = std::move(value);
    return theme;
}

json::Json NineThemes() {
    json::Json themes = json::Json::array();
    // The numbered names are all different, so the duplicate-name error cannot add to the one
    // expected for nine themes against a limit of eight.
    for (int i = 1; i <= 9; ++i) {
        themes.push_back(GoodTheme("Theme" + std::to_string(i)));
    }
    return {{"themes", themes}};
}

// Every collection loads into themes that are safe to draw, whatever the file holds; what was
// wrong is reported once per problem, naming the file.
TEST(ThemesCollectionTest, FaultyContentIsReportedByFileAndStillPlays) {
    struct Case {
        const char* name;
        json::Json content;
        // One fragment per expected error; the length of this list is also the expected number of
        // errors.
        std::vector<std::string> reported;
        // Themes present after loading. It is 1 even where the content has no usable theme.
        std::size_t themes;
    };
    // Lacks all four lists but has a Text label by default, so four errors are expected and none
    // about pictures.
    const json::Json noLists = {{"name", "Bare"}};
    const Case cases[] = {
        {"no themes", {{"themes", json::Json::array()}}, {"lists no themes"}, 1},
        {"themes is no list", {{"themes", "Night"}}, {"no \"themes\" list"}, 1},
        {"not an object", json::Json::array({1}), {"no \"themes\" list"}, 1},
        {"empty label colours",
         {{"themes", {With(GoodTheme("Night"), "labelColors", json::Json::array())}}},
         {"\"Night\": \"labelColors\" is empty"},
         1},
        {"empty body colours",
         {{"themes",
           {GoodTheme("Day"), With(GoodTheme("Night"), "spriteColors", json::Json::array())}}},
         {"\"Night\": \"spriteColors\" is empty"},
         2},
        {"picture label without pictures",
         {{"themes",
           {With(GoodTheme("Fruit"), "label",
                 {{"labelType", 1},
                  {"collection", {{"name", "Fruit"}, {"sprites", json::Json::array()}}}})}}},
         {"\"Fruit\": picture label has no pictures"},
         1},
        {"nothing but a name",
         {{"themes", {noLists}}},
         {"labelColors", "spriteColors", "buttonColors", "diceSprite"},
         1},
        {"a theme that is no object",
         {{"themes", {GoodTheme("Day"), 7}}},
         {"theme 2 is not an object"},
         1},
        {"a theme without a name",
         {{"themes", {With(GoodTheme(""), "name", "")}}},
         {"theme 1 has no name"},
         1},
        {"only themes that are no objects",
         {{"themes", {7, "Day"}}},
         {"theme 1 is not", "theme 2 is not", "no usable theme"},
         1},
        {"more themes than the panel shows", NineThemes(), {"9 themes; only the first 8"}, 9},
        {"the same name twice",
         {{"themes", {GoodTheme("Day"), GoodTheme("Day")}}},
         {"\"Day\" is listed twice"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ContentScope content;
        // Created anew for each case, so the counts cover that case alone.
        LogCapture log;
        Resources::RegisterData("Themes/ThemesCollectionBroken", c.content);

        EXPECT_FALSE(ThemesCollection::CheckAll({"Broken"}));
        // The total and the fragments work together: with three fragments, exactly three errors
        // are allowed and each fragment must occur in exactly one, so no unexpected error slips
        // through.
        EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(c.reported.size()));
        for (const std::string& fragment : c.reported) {
            EXPECT_EQ(log.Count(LogLevel::Error, {"Themes/ThemesCollectionBroken.json", fragment}),
                      1)
                << fragment;
        }

        // Loaded after the counting, so messages from Load do not enter the totals above. All nine
        // themes of the oversized list are kept, although the report speaks of the first 8.
        const ThemesCollection loaded = ThemesCollection::Load("Broken");
        ASSERT_EQ(loaded.themes.size(), c.themes);
        for (const auto& theme : loaded.themes) {
            EXPECT_FALSE(theme->labelColors.empty());
            EXPECT_FALSE(theme->spriteColors.empty());
            EXPECT_FALSE(theme->buttonColors.empty());
            EXPECT_FALSE(theme->diceSprite.empty());
            // The collection is dereferenced only when the label is not Text, as a Text label may
            // have none.
            EXPECT_TRUE(theme->label.labelType == LabelType::Text ||
                        !theme->label.collection->sprites.empty());
        }
    }
}

TEST(ThemesCollectionTest, AMissingOrUnreadableFileIsReportedAndGivesTheDefaultTheme) {
    test::TempDir root;
    // Opening an output file does not create its folder, so the folder has to exist first.
    std::filesystem::create_directories(root.Path() / "Themes");
    // The stream is a temporary that closes at the end of this statement, so the cut-off JSON is
    // on disk before anything reads it. "Lost" gets no file at all.
    std::ofstream(root.Path() / "Themes/ThemesCollectionTorn.json") << R"({"themes": [)";
    // Declared after root and therefore destroyed first, while the folder still exists.
    test::ContentScope content(root.Path());
    LogCapture log;

    EXPECT_FALSE(ThemesCollection::CheckAll({"Torn", "Lost"}));
    EXPECT_EQ(log.Count(LogLevel::Error, {"ThemesCollectionTorn.json", "not JSON"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, {"ThemesCollectionLost.json", "missing"}), 1);
    const ThemesCollection loaded = ThemesCollection::Load("Torn");
    ASSERT_EQ(loaded.themes.size(), 1u);
    // Compares the presets by value, not by pointer.
    EXPECT_EQ(*loaded.themes.front(), ThemePreset::BuiltInDefault());
}

TEST(ThemesCollectionTest, AWellFormedCollectionIsReadInOrderWithoutComplaint) {
    test::ContentScope content;
    LogCapture log;
    Resources::RegisterData(
        "Themes/ThemesCollectionFine",
        {{"themes", {GoodTheme("Day"), GoodTheme("Night"), GoodTheme("Dusk")}}});

    EXPECT_TRUE(ThemesCollection::CheckAll({"Fine"}));
    const ThemesCollection loaded = ThemesCollection::Load("Fine");
    ASSERT_EQ(loaded.themes.size(), 3u);
    EXPECT_EQ(loaded.themes[0]->name, "Day");
    EXPECT_EQ(loaded.themes[2]->name, "Dusk");
    // Covers CheckAll and Load together: neither may have logged a line.
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace sevenfold

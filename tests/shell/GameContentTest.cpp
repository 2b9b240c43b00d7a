#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "common/ProgressFixture.hpp"
#include "common/TempDir.hpp"
#include "platform/Resources.hpp"
#include "shell/GameContent.hpp"

namespace sevenfold {
namespace {

namespace fs = std::filesystem;

class GameContentTest : public ProgressFixture {
protected:
    ~GameContentTest() override { Resources::Clear(); }

    static std::string ReadShipped(const std::string& relative) {
        std::ifstream in(fs::path(SEVENFOLD_SOURCE_DIR) / "content" / relative);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A content folder holding one free game "Solo" with the shipped booster and a copy of the
    // shipped Classic themes, with the given files replaced ("" removes a file).
    GameContent LoadWith(const std::map<std::string, std::string>& changes) {
        std::map<std::string, std::string> files = {
            {"Games.json", R"({"gamePresets":["Solo"]})"},
            {"Games/Solo.json", R"({"price":{"type":0,"value":0},
                 "gameTemplate":{"columns":5,"rows":5},
                 "lastChance":{"LastChanceType":2,"LinesCount":2},
                 "boosters":["ClearBrick"]})"},
            {"Boosters/ClearBrick.json", ReadShipped("Boosters/ClearBrick.json")},
            {"Themes/ThemesCollectionSolo.json",
             ReadShipped("Themes/ThemesCollectionClassic.json")},
        };
        for (const auto& [name, text] : changes) {
            files[name] = text;
        }
        for (const auto& [name, text] : files) {
            if (text.empty()) {
                continue;
            }
            fs::create_directories((dir / name).parent_path());
            std::ofstream(dir / name) << text;
        }
        Resources::SetContentRoot(dir.Path());
        return GameContent::Load();
    }

    // Whether an error line names the file and says what is wrong.
    bool Reported(const std::string& file, const std::string& reason) const {
        return log.Count(LogLevel::Error, {(dir / file).string(), reason}) > 0;
    }

    test::TempDir dir;
};

TEST_F(GameContentTest, ShippedGamesAreCleanWithClassicFirst) {
    Resources::SetContentRoot(fs::path(SEVENFOLD_SOURCE_DIR) / "content");
    const GameContent content = GameContent::Load();
    EXPECT_TRUE(content.IsClean()) << content.problems.front();
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    ASSERT_GE(content.presets.size(), 3u);

    const GamePreset& classic = content.presets.front();
    EXPECT_EQ(classic.name, "Classic");
    EXPECT_TRUE(classic.price.IsFree());
    EXPECT_EQ(classic.gameTemplate.bricksCount, (Int2{5, 5}));
    EXPECT_EQ(classic.gameTemplate.bricksToMerge, 3);
    EXPECT_EQ(classic.gameTemplate.nextBrickMaxCount, 2);
    EXPECT_EQ(classic.lastChance.LastChanceType, LastChanceType::Numbers);
    EXPECT_EQ(classic.lastChance.MaxNumber, 4);
    ASSERT_EQ(classic.boosters.size(), 1u);
    EXPECT_EQ(classic.boosters[0]->Type, BoosterType::ClearBrick);

    // Something to sell: a game for coins and one for advertisements.
    bool coins = false;
    bool ads = false;
    for (const GamePreset& preset : content.presets) {
        coins = coins || (!preset.price.IsFree() && preset.price.type == PriceType::Coins);
        ads = ads || (!preset.price.IsFree() && preset.price.type == PriceType::Ads);
    }
    EXPECT_TRUE(coins && ads);
}

TEST_F(GameContentTest, ProblemsAreReportedAtStartNamingTheFile) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> changes;
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {"no theme collection",
         {{"Themes/ThemesCollectionSolo.json", ""}},
         "Themes/ThemesCollectionSolo.json",
         "missing"},
        {"an empty colour list",
         {{"Themes/ThemesCollectionSolo.json",
           R"({"themes":[{"name":"Bare","labelColors":[],"spriteColors":["#FF0000"],
               "buttonColors":["#00FF00"],"diceSprite":["Dice/1"]}]})"}},
         "Themes/ThemesCollectionSolo.json",
         "labelColors"},
        {"a listed game without its file",
         {{"Games.json", R"({"gamePresets":["Solo","Gone"]})"}},
         "Games/Gone.json",
         "no readable content"},
        {"a missing booster",
         {{"Games/Solo.json", R"({"gameTemplate":{},"boosters":["ClearBrick","Nope"]})"}},
         "Games/Solo.json",
         "\"Nope\""},
        {"a booster without a picture",
         {{"Boosters/Plain.json", R"({"name":"Plain","Price":{"type":0,"value":5}})"},
          {"Games/Solo.json", R"({"gameTemplate":{},"boosters":["Plain"]})"}},
         "Games/Solo.json",
         "\"Icon\"; using \"BoosterClearBrick\""},
        {"more lines than the board has",
         {{"Games/Solo.json",
           R"({"gameTemplate":{"rows":5},"lastChance":{"LastChanceType":2,"LinesCount":9}})"}},
         "Games/Solo.json",
         "LinesCount 9"},
        {"a board wider than the screen",
         {{"Games/Solo.json", R"({"gameTemplate":{"columns":9,"cellSize":180}})"}},
         "Games/Solo.json",
         "1620"},
        {"no list of games", {{"Games.json", "[]"}}, "Games.json", "gamePresets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.lines.clear();
        fs::remove_all(dir.Path() / "Games");
        fs::remove_all(dir.Path() / "Themes");
        const GameContent content = LoadWith(c.changes);
        EXPECT_FALSE(content.IsClean());
        EXPECT_TRUE(Reported(c.file, c.reason));
        // Play can still start: there is always a game, and it is safe to build.
        ASSERT_FALSE(content.presets.empty());
        const GamePreset& first = content.presets.front();
        const LastChance& lastChance = first.lastChance;
        if (lastChance.LastChanceType == LastChanceType::LinesHorizontal) {
            EXPECT_LE(lastChance.LinesCount, first.gameTemplate.bricksCount.y);
        }
    }
}

TEST_F(GameContentTest, CleanContentReportsNothing) {
    const GameContent content = LoadWith({});
    EXPECT_TRUE(content.IsClean());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(content.GameIds(), std::vector<std::string>{"Solo"});
    EXPECT_EQ(content.presets[0].boosters.size(), 1u);
}

}  // namespace
}  // namespace sevenfold

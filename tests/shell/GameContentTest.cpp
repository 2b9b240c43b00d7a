/*
 * Checks how the game's content folder is read and how faults in it are reported. Most tests lay
 * out a small folder in a temporary directory, swap in damaged files, load it and look for log
 * lines that name the file and the field. Two outcomes are kept apart: an error makes the content
 * unclean, a warning does not. In both cases at least one game must remain to play. The shipped
 * folder is loaded as well and must give neither errors nor warnings.
 */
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

// The fixture's log collects the lines that loading writes, and dir holds the folder a test
// builds. Both last for one test, so a test with several cases has to clear what the earlier ones
// left behind.
class GameContentTest : public ProgressFixture {
protected:
    // Resources is shared by the whole program, so it is cleared here to keep one test's content
    // out of the next.
    ~GameContentTest() override { Resources::Clear(); }

    // Gives an empty string when the file cannot be opened, and LoadWith takes an empty text as a
    // file to leave out.
    static std::string ReadShipped(const std::string& relative) {
        std::ifstream in(fs::path(SEVENFOLD_SOURCE_DIR) / "content" / relative);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A content folder holding one free game "Solo" with the shipped booster and a copy of the
    // shipped Classic themes, with the given files replaced ("" removes a file).
    GameContent LoadWith(const std::map<std::string, std::string>& changes) {
        // The smallest set that loads without errors. A case then only has to state the one file
        // it damages, and an error in the log can be put down to that change.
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
        // These are needed whichever games are listed, so they are taken unchanged from the
        // shipped content.
        for (const char* shared :
             {"Animations/Brick.json", "Animations/Board.json", "Animations/CoinVFX.json",
              "Animations/DestroyVFX.json", "Sounds/SoundCollection.json", "Sounds/Mixer.json"}) {
            files[shared] = ReadShipped(shared);
        }
        // Applied last so that a change wins over the base file of the same name; a new name, such
        // as a second booster, is simply added.
        for (const auto& [name, text] : changes) {
            files[name] = text;
        }
        // An empty text only skips the writing. A file left by an earlier call in the same test
        // stays on disk, so a caller that wants it gone must remove it first.
        for (const auto& [name, text] : files) {
            if (text.empty()) {
                continue;
            }
            fs::create_directories((dir / name).parent_path());
            std::ofstream(dir / name) << text;
        }
        // The root is set once all files are written, as Load reads them from there straight away.
        Resources::SetContentRoot(dir.Path());
        return GameContent::Load();
    }

    // Whether an error line names the file and says what is wrong.
    bool Reported(const std::string& file, const std::string& reason) const {
        // Both parts must stand in the same line, so an error about the right file for another
        // reason does not count.
        return log.Count(LogLevel::Error, {(dir / file).string(), reason}) > 0;
    }

    test::TempDir dir;
};

TEST_F(GameContentTest, ShippedGamesAreCleanWithClassicFirst) {
    Resources::SetContentRoot(fs::path(SEVENFOLD_SOURCE_DIR) / "content");
    const GameContent content = GameContent::Load();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list of problems.
    EXPECT_TRUE(content.IsClean()) << content.problems.front();
    // Stricter than IsClean, which stays true when there are only warnings: shipped content may
    // not lean on defaults either.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    ASSERT_GE(content.presets.size(), 3u);

    const GamePreset& classic = content.presets.front();
    EXPECT_EQ(classic.name, "Classic");
    EXPECT_TRUE(classic.price.IsFree());
    // The pair is columns, then rows.
    EXPECT_EQ(classic.gameTemplate.bricksCount, (Int2{5, 5}));
    EXPECT_EQ(classic.gameTemplate.bricksToMerge, 3);
    EXPECT_EQ(classic.gameTemplate.nextBrickMaxCount, 2);
    EXPECT_EQ(classic.lastChance.LastChanceType, LastChanceType::Numbers);
    EXPECT_EQ(classic.lastChance.MaxNumber, 4);
    ASSERT_EQ(classic.boosters.size(), 1u);
    EXPECT_EQ(classic.boosters[0]->Type, BoosterType::ClearBrick);

    // Something to sell: a game for coins and one for advertisements.
    bool coins = false;
    // Two flags gathered over all games, since no single game can be sold both ways. Free games
    // also carry a price type, so they are ruled out first and cannot stand in for one that is for
    // sale.
    bool ads = false;
    for (const GamePreset& preset : content.presets) {
        coins = coins || (!preset.price.IsFree() && preset.price.type == PriceType::Coins);
        ads = ads || (!preset.price.IsFree() && preset.price.type == PriceType::Ads);
    }
    EXPECT_TRUE(coins && ads);
}

TEST_F(GameContentTest, ProblemsAreReportedAtStartNamingTheFile) {
    // A case replaces some files and names the file and a piece of the reason that one error line
    // has to hold.
    struct Case {
        const char* what;
        std::map<std::string, std::string> changes;
        std::string file;
        std::string reason;
    };
    // Where a number is wrong, the expected text contains it. Nine columns of 180 make a board
    // 1620 wide, so the line must say 1620; LinesCount 9 is more than the 5 rows of its board.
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
        // Without this an error from an earlier case could satisfy the check of a later one.
        log.lines.clear();
        // Takes away what earlier cases wrote, so a file that a case leaves out is really absent.
        // LoadWith creates the folders again.
        fs::remove_all(dir.Path() / "Games");
        fs::remove_all(dir.Path() / "Themes");
        const GameContent content = LoadWith(c.changes);
        EXPECT_FALSE(content.IsClean());
        EXPECT_TRUE(Reported(c.file, c.reason));
        // Play can still start: there is always a game, and it is safe to build.
        ASSERT_FALSE(content.presets.empty());
        const GamePreset& first = content.presets.front();
        const LastChance& lastChance = first.lastChance;
        // A count too large for the board must be corrected and not only reported: the case with 9
        // lines on 5 rows has to come out with 5 or fewer. The y of bricksCount is the number of
        // rows.
        if (lastChance.LastChanceType == LastChanceType::LinesHorizontal) {
            EXPECT_LE(lastChance.LinesCount, first.gameTemplate.bricksCount.y);
        }
    }
}

// A brick animator holding every trigger the game sets, with `clip` as its only clip.
std::string BrickAnimator(const std::string& clip) {
    // Every transition leads to "Idle", which is also the default, so the clip passed in must have
    // that name. With all five triggers present, the only fault left is the one inside the clip.
    return R"({"default":"Idle","clips":[)" + clip + R"(],"transitions":[)" +
           R"({"trigger":"Land","to":"Idle"},{"trigger":"Merge","to":"Idle"},)" +
           R"({"trigger":"Destroy","to":"Idle"},{"trigger":"Blink","to":"Idle"},)" +
           R"({"trigger":"Default","to":"Idle"}]})";
}

// The rule of content/README.md, file by file: a value written wrong is an error naming the
// file and the field (the commands refuse to start); a missing value with a documented
// default is a warning naming them, and the game plays.
TEST_F(GameContentTest, EveryDamagedValueIsAnErrorAndEveryMissingOneAWarning) {
    const std::string solo = "Games/Solo.json";
    // Puts a whole game file together from JSON fragments. The default last chance is valid, so a
    // case about the board passes only its board.
    const auto game = [](const std::string& board,
                         const std::string& lastChance = R"({"LastChanceType":0,"MaxNumber":4})") {
        return R"({"price":{"type":0,"value":0},"gameTemplate":)" + board + R"(,"lastChance":)" +
               lastChance + R"(,"boosters":["ClearBrick"]})";
    };
    // A board with all five values written and in range, for cases whose fault lies elsewhere.
    const std::string board =
        R"({"columns":5,"rows":5,"bricksToMerge":3,"nextBrickMaxCount":2,"coinProbability":0.1})";
    // Price and count are passed as raw JSON text, so a case can write values that a typed
    // parameter might not hold, such as a batch of -5.
    const auto booster = [](const std::string& price, const std::string& count) {
        return R"({"name":"ClearBrick","Type":1,"Icon":"BoosterClearBrick","Description":"",)"
               R"("Price":)" +
               price + R"(,"CountToBuy":)" + count + "}";
    };
    // Left open after the start of the track list: each case adds its track and then closes the
    // list and the clip with "]}".
    const std::string idle = R"({"name":"Idle","duration":0.5,"tracks":[)";
    // The flag error says which side of the rule a case is on: a value written wrong is an error,
    // a missing one a warning.
    struct Case {
        const char* what;
        std::map<std::string, std::string> changes;
        bool error;
        std::string file;
        std::string field;
    };
    // Each case has one fault and gives the path of its field, with list positions counted from 0.
    // A merge of 26 is out of reach because 5 × 5 gives 25 cells. The scale key [0,1] holds a time
    // and one value, which is too few for scale. In the keys at 0.4 and then 0.1 it is the second
    // that goes back, so keys[1] is named.
    const Case cases[] = {
        {"a merge threshold no board of 5 × 5 reaches",
         {{solo, game(R"({"columns":5,"rows":5,"bricksToMerge":26,"nextBrickMaxCount":2,)"
                      R"("coinProbability":0.1})")}},
         true,
         solo,
         "gameTemplate.bricksToMerge"},
        {"a piece of three",
         {{solo, game(R"({"columns":5,"rows":5,"bricksToMerge":3,"nextBrickMaxCount":3,)"
                      R"("coinProbability":0.1})")}},
         true,
         solo,
         "gameTemplate.nextBrickMaxCount"},
        {"a coin chance above 1",
         {{solo, game(R"({"columns":5,"rows":5,"bricksToMerge":3,"nextBrickMaxCount":2,)"
                      R"("coinProbability":2})")}},
         true,
         solo,
         "gameTemplate.coinProbability"},
        {"rows written as text",
         {{solo, game(R"({"columns":5,"rows":"5","bricksToMerge":3,"nextBrickMaxCount":2,)"
                      R"("coinProbability":0.1})")}},
         true,
         solo,
         "gameTemplate.rows"},
        {"a negative LinesCount",
         {{solo, game(board, R"({"LastChanceType":2,"LinesCount":-1})")}},
         true,
         solo,
         "lastChance.LinesCount"},
        {"a last chance of no kind",
         {{solo, game(board, R"({"LastChanceType":9})")}},
         true,
         solo,
         "lastChance.LastChanceType"},
        {"a game priced in a currency that does not exist",
         {{solo, R"({"price":{"type":7,"value":5},"gameTemplate":)" + board +
                     R"(,"lastChance":{"LastChanceType":0,"MaxNumber":4},"boosters":[]})"}},
         true,
         solo,
         "price.type"},
        {"a batch of -5 boosters",
         {{"Boosters/ClearBrick.json", booster(R"({"type":0,"value":30})", "-5")}},
         true,
         "Boosters/ClearBrick.json",
         "CountToBuy"},
        {"a booster price of type 7",
         {{"Boosters/ClearBrick.json", booster(R"({"type":7,"value":30})", "3")}},
         true,
         "Boosters/ClearBrick.json",
         "Price.type"},
        {"a clip of negative duration",
         {{"Animations/Brick.json", BrickAnimator(R"({"name":"Idle","duration":-1})")}},
         true,
         "Animations/Brick.json",
         "clips[0].duration"},
        {"a track with no keys",
         {{"Animations/Brick.json", BrickAnimator(idle + R"({"property":"scale","keys":[]}]})")}},
         true,
         "Animations/Brick.json",
         "clips[0].tracks[0].keys"},
        {"a scale key with one value",
         {{"Animations/Brick.json",
           BrickAnimator(idle + R"({"property":"scale","keys":[[0,1]]}]})")}},
         true,
         "Animations/Brick.json",
         "clips[0].tracks[0].keys[0]"},
        {"keys going back in time",
         {{"Animations/Brick.json",
           BrickAnimator(idle + R"({"property":"alpha","keys":[[0.4,1],[0.1,0]]}]})")}},
         true,
         "Animations/Brick.json",
         "clips[0].tracks[0].keys[1]"},
        {"a board animator without the trigger Big",
         {{"Animations/Board.json",
           R"({"default":"A","clips":[{"name":"A","duration":0}],"transitions":[)"
           R"({"trigger":"Middle","to":"A"},{"trigger":"Small","to":"A"}]})"}},
         true,
         "Animations/Board.json",
         "transitions: no transition starts on the trigger \"Big\""},
        {"a transition to no clip",
         {{"Animations/CoinVFX.json",
           R"({"clips":[{"name":"A","duration":1}],"transitions":[{"trigger":"T","to":"B"}]})"}},
         true,
         "Animations/CoinVFX.json",
         "transitions[0].to"},
        {"a mixer volume below 0",
         {{"Sounds/Mixer.json",
           R"({"snapshots":[{"name":"SfxOn","volume":-1},{"name":"SfxOff","volume":0}],)"
           R"("sfxOn":{"snapshot":"SfxOn","sprite":"Icons/SoundOn"},)"
           R"("sfxOff":{"snapshot":"SfxOff","sprite":"Icons/SoundOff"}})"}},
         true,
         "Sounds/Mixer.json",
         "snapshots[0].volume"},
        {"a pitch of 0",
         {{"Sounds/SoundCollection.json",
           R"({"collection":[{"soundId":0,"clip":"Sfx/Click","minPitch":0,"maxPitch":1},)"
           R"({"soundId":1,"clip":"Sfx/Landing","minPitch":1,"maxPitch":1},)"
           R"({"soundId":2,"clip":"Sfx/Merging","minPitch":1,"maxPitch":1},)"
           R"({"soundId":3,"clip":"Sfx/Destroying","minPitch":1,"maxPitch":1}]})"}},
         true,
         "Sounds/SoundCollection.json",
         "collection[0].minPitch"},
        {"a board with no columns given",
         {{solo, game(R"({"rows":5,"bricksToMerge":3,"nextBrickMaxCount":2,)"
                      R"("coinProbability":0.1})")}},
         false,
         solo,
         "gameTemplate.columns"},
        {"a booster with no batch size",
         {{"Boosters/ClearBrick.json", R"({"name":"ClearBrick","Type":1,"Icon":"I",)"
                                       R"("Description":"","Price":{"type":0,"value":3}})"}},
         false,
         "Boosters/ClearBrick.json",
         "CountToBuy"},
        {"a mute state naming no snapshot",
         {{"Sounds/Mixer.json",
           R"({"snapshots":[{"name":"SfxOn","volume":1},{"name":"SfxOff","volume":0}],)"
           R"("sfxOn":{"snapshot":"Loud","sprite":"Icons/SoundOn"},)"
           R"("sfxOff":{"snapshot":"SfxOff","sprite":"Icons/SoundOff"}})"}},
         false,
         "Sounds/Mixer.json",
         "sfxOn.snapshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the log is cleared here. The folder may stay, because each call writes every base
        // file again and so undoes the damage of the case before.
        log.lines.clear();
        std::map<std::string, std::string> changes = c.changes;
        // The base Solo file leaves out values such as bricksToMerge. A case about another file
        // gets a fully written game instead, so that gaps in the game file do not mix with the
        // fault being tested.
        if (!changes.contains(solo)) {
            changes[solo] = game(board);
        }
        const GameContent content = LoadWith(changes);
        const std::string file = (dir / c.file).string();
        // File and field are joined as they stand in the log line, so the two have to appear side
        // by side and not just somewhere in the same line.
        const std::string named = file + ": " + c.field;
        if (c.error) {
            EXPECT_FALSE(content.IsClean());
            // Exactly one line: a fault reported twice fails as much as one not reported.
            EXPECT_EQ(log.Count(LogLevel::Error, {named}), 1);
        } else {
            // A missing value must leave the content clean, with its warning given once and no
            // error beside it.
            EXPECT_TRUE(content.IsClean()) << content.problems.front();
            EXPECT_EQ(log.Count(LogLevel::Warning, {named}), 1);
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
        }
        // Play can still be built from what was read.
        ASSERT_FALSE(content.presets.empty());
    }
}

TEST_F(GameContentTest, CleanContentReportsNothing) {
    // No changes, so this tests the base set itself: the cases above prove something only if it
    // loads without errors. Warnings are not counted, as the base Solo file leaves several values
    // to their defaults.
    const GameContent content = LoadWith({});
    EXPECT_TRUE(content.IsClean());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // An assertion that stops the test, because the next check reads the first preset.
    ASSERT_EQ(content.GameIds(), std::vector<std::string>{"Solo"});
    EXPECT_EQ(content.presets[0].boosters.size(), 1u);
}

}  // namespace
}  // namespace sevenfold

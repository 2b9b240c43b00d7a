// The score list as the handler builds it: which row leads (and is stored for the best-player
// caption) and which rows are the player's own.
#include "online/OtherOptions.hpp"

#include <gtest/gtest.h>

#include "common/LeaderboardKit.hpp"
#include "common/ProgressFixture.hpp"
#include "online/GuestName.hpp"
#include "online/NameRules.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

// Feeds hand-made score rows to the list handler and reads back the rows on the screen, the panels
// it switches and the two stored keys for the leading player. Row fills only the fields the list
// shows, and Build passes the rows on and returns the screen's lines as text. A separate test
// covers the length rule for names and the form of guest names.
GameData Row(const char* name, int total, int order) {
    GameData row;
    row.userName = name;
    row.total = total;
    row.order = order;
    return row;
}

class OtherOptionsTest : public ProgressFixture {
protected:
    std::vector<std::string> Build(const std::vector<GameData>& data) {
        OtherOptions().LeaderboardGetData(screen.retry, screen.changeName, screen.list, screen.rows,
                                          test::TestRow(), data);
        return screen.Rows();
    }
    // Declared before the screen, which is constructed from it.
    HeadlessRunner runner;
    test::ClientScreen screen{runner};
};

TEST_F(OtherOptionsTest, TheLeadingRowIsRowZeroOnlyWhenItsTotalIsAboveRowOnes) {
    struct Case {
        const char* what;
        std::vector<GameData> rows;
        std::string name;
        int total;
    };
    // Row 0 leads with 60 against 50, but at 50 against 50 the lead goes to row 1. A single row
    // has no rival and leads.
    const Case cases[] = {
        {"a tie", {Row("Ann", 50, 1), Row("Bea", 50, 2)}, "Bea", 50},
        {"row 0 ahead", {Row("Ann", 60, 1), Row("Bea", 50, 2)}, "Ann", 60},
        {"one row", {Row("Cid", 5, 1)}, "Cid", 5},
        {"no row: the keys stay", {}, "Old", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Old values are put back for each case, so the empty list can show that it leaves them
        // alone.
        store.SetString(StoreKeys::DisplayName, "Old");
        store.SetInt(StoreKeys::DisplayScore, 99);
        // Both panels start opposite to the expected result, so the handler has to switch them.
        screen.list->SetActive(false);
        screen.retry->SetActive(true);
        Build(c.rows);
        EXPECT_EQ(store.GetString(StoreKeys::DisplayName), c.name);
        EXPECT_EQ(store.GetInt(StoreKeys::DisplayScore), c.total);
        EXPECT_TRUE(screen.list->ActiveSelf()) << "the panels are switched in every case";
        EXPECT_FALSE(screen.retry->ActiveSelf());
    }
}

TEST_F(OtherOptionsTest, OnlyAnExactNameMatchMarksARowRedAndANewListReplacesTheOld) {
    store.SetString(StoreKeys::PlayerName, "Zoë");
    // Three earlier rows; if they were not removed, the next list would show six.
    Build({Row("x", 1, 1), Row("y", 1, 2), Row("z", 1, 3)});
    // "zoë" differs in case and "Zoë " by its trailing space, which also explains the two blanks
    // before 10.
    EXPECT_EQ(
        Build({Row("zoë", 30, 1), Row("Zoë", 20, 2), Row("Zoë ", 10, 3)}),
        (std::vector<std::string>{"Row0: 1 zoë 30", "Row1: 2 Zoë 20 (red)", "Row2: 3 Zoë  10"}));
}

TEST(NameRules, ConfirmNeedsThreeUtf16UnitsAndGuestNamesAreDigitsAfterThePrefix) {
    EXPECT_FALSE(NameRules::CanConfirm(""));
    EXPECT_FALSE(NameRules::CanConfirm("ab"));
    EXPECT_TRUE(NameRules::CanConfirm("abc"));
    // Four bytes but only two UTF-16 units, so counting bytes would wrongly accept it.
    EXPECT_FALSE(NameRules::CanConfirm("öü")) << "two letters of two bytes each";
    // 1 + 2 = 3 units, just enough.
    EXPECT_TRUE(NameRules::CanConfirm("a\U0001F600")) << "a character beyond U+FFFF counts twice";
    FixedLocalClock clock(56);
    Services::SetClock(&clock);
    for (int i = 0; i < 50; ++i) {
        const std::string name = MakeGuestName();
        ASSERT_EQ(name.rfind("Guest_", 0), 0u) << name;
        // The prefix takes positions 0 to 5, so the search for anything but a digit starts at 6. A
        // size above 7 then means at least two digits.
        EXPECT_EQ(name.find_first_not_of("0123456789", 6), std::string::npos) << name;
        EXPECT_GT(name.size(), 7u);
    }
    // The clock is a local handed over by pointer, so it is withdrawn before it goes out of scope.
    Services::SetClock(nullptr);
}

}  // namespace
}  // namespace sevenfold

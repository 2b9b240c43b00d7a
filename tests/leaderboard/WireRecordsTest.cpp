// The leaderboard records in their wire form, as both the game and the service read and write
// them.
#include <gtest/gtest.h>

#include "leaderboard/ApiResponse.hpp"
#include "leaderboard/ErrorCode.hpp"
#include "leaderboard/GameData.hpp"
#include "leaderboard/UserData.hpp"
#include "leaderboard/WebData.hpp"

namespace sevenfold {
namespace {

// Checks the JSON text of the leaderboard records in both directions. ToJson and wire::Write are
// compared with exact strings, which fixes field order, spacing and escapes; wire::Parse and
// FromJson are then given odd and faulty bodies. Reading reports a fault through its return value
// and still fills in what it can. The table of error texts is checked last.
TEST(WireRecordsTest, WritingIsCompactInFieldOrderWithOnlyRequiredEscapes) {
    EXPECT_EQ(wire::Write(ToJson(GameData{0, "Zoë \"1\" \\ /\n\x01☃", 2, 50, false, 0})),
              R"({"id":0,"userName":"Zoë \"1\" \\ /\n\u0001☃","gameType":2,"total":50,)"
              R"("crudState":false,"order":0})");
    EXPECT_EQ(wire::Write(ToJson(GameData{7, std::nullopt, 2, -3, true, 4})),
              R"({"id":7,"userName":null,"gameType":2,"total":-3,"crudState":true,"order":4})");
    EXPECT_EQ(wire::Write(ToJson(UserData{5, "old", std::nullopt, 2})),
              R"({"id":5,"oldUserName":"old","newUserName":null,"gameType":2})");
    // code and message are left unset and still appear in the output, as 0 and null.
    ApiResponse<WebData> list;
    list.state = true;
    list.data = WebData{{GameData{1, "a", 2, 9, false, 1}}, 0, 50, 1, 1, false, false};
    EXPECT_EQ(wire::Write(ToJson(list)),
              R"({"state":true,"code":0,"message":null,"data":{"items":[{"id":1,"userName":"a",)"
              R"("gameType":2,"total":9,"crudState":false,"order":1}],"index":0,"size":50,)"
              R"("count":1,"pages":1,"hasPrevious":false,"hasNext":false}})");
}

TEST(WireRecordsTest, ReadingMatchesKeysIgnoringCaseAndKeepsDefaultsForTheRest) {
    ApiResponse<GameData> response;
    // "extra" has no matching field and is passed over. gameType, total and crudState are missing
    // and keep 0, 0 and false.
    ASSERT_TRUE(FromJson(*wire::Parse(R"({"State":true,"CODE":104,"extra":{},)"
                                      R"("DATA":{"ID":3,"username":"Anna","Order":2}})"),
                         response));
    EXPECT_TRUE(response.state);
    EXPECT_EQ(response.code, 104);
    EXPECT_FALSE(response.message);
    ASSERT_TRUE(response.data);
    EXPECT_EQ(*response.data, (GameData{3, "Anna", 0, 0, false, 2}));

    ApiResponse<GameData> empty;
    // A null for an optional field is no error and leaves it empty, so the result equals a fresh
    // response.
    EXPECT_TRUE(FromJson(*wire::Parse(R"({"data":null,"message":null})"), empty));
    EXPECT_EQ(empty, ApiResponse<GameData>{});
}

TEST(WireRecordsTest, AValueOfTheWrongTypeIsReportedAndLeavesItsDefault) {
    // 2147483648 and -2147483649 lie one step outside the signed 32-bit range. 1.0 is refused
    // although its value is whole, and [] is not an object.
    const char* bodies[] = {R"({"id":"3"})",           R"({"total":2147483648})",
                            R"({"total":1.0})",        R"({"crudState":1})",
                            R"({"userName":false})",   R"([])",
                            R"({"order":-2147483649})"};
    for (const char* body : bodies) {
        GameData data;
        EXPECT_FALSE(FromJson(*wire::Parse(body), data)) << body;
        EXPECT_EQ(data, GameData{}) << body;
    }
    WebData list;
    // Reading goes on after the bad id: the call returns false, yet both items are kept and the
    // count behind them is read.
    EXPECT_FALSE(FromJson(*wire::Parse(R"({"items":[{"id":1},{"id":"x"}],"count":2})"), list));
    EXPECT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.count, 2);
    // Text cut off in the middle gives no value at all, unlike the bodies above, which parse and
    // then fail as records.
    EXPECT_FALSE(wire::Parse("{\"id\":"));
}

TEST(WireRecordsTest, ErrorTableTexts) {
    // Only 101 to 106 have texts of their own. Their neighbours 100 and 107, zero and a negated
    // known code fall back to the general one.
    const std::pair<int, const char*> table[] = {
        {101, "NO USER FOUND!"},     {102, "GAME ID NOT FOUND!"},
        {103, "USER ID NOT FOUND!"}, {104, "THERE IS SUCH A USER!"},
        {105, "NO SCORE FOUND!"},    {106, "USERNAME CANNOT BE EMPTY!"},
        {100, "SERVER ERROR!"},      {107, "SERVER ERROR!"},
        {0, "SERVER ERROR!"},        {-104, "SERVER ERROR!"},
    };
    for (const auto& [code, text] : table) {
        EXPECT_EQ(ErrorMessagesReturns(code), text) << code;
    }
}

}  // namespace
}  // namespace sevenfold

// The four requests on the real server over HTTP, against each storage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leaderboard/ApiResponse.hpp"
#include "leaderboard/ErrorCode.hpp"
#include "leaderboard/WebData.hpp"
#include "tests/server/ServerFixture.hpp"

namespace sevenfold::test {
namespace {

// Runs every test once for each storage type. SetUp starts a server with the usual settings, and a
// test may call Start again to change them or to restart. Tests send requests through Client and
// read the answers with Row or List. They write "this->" because members of a base class that
// depends on a template parameter are not found without it.
template <typename Backend>
class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        SEVENFOLD_REQUIRE_BACKEND(Backend);
        Start(TestSettings());
    }
    // The database address is taken from the backend only once, so a second Start serves the same
    // data. The old server is gone before the new one opens the database, and the client is
    // rebuilt because the port belongs to the server.
    void Start(server::ServerSettings settings) {
        server_.reset();
        if (database_.empty()) {
            database_ = backend_.Database();
        }
        server_ = std::make_unique<RunningServer>(database_, settings);
        client_ = std::make_unique<LeaderboardClient>(server_->Port());
    }
    LeaderboardClient& Client() { return *client_; }

    // Expects HTTP 200 even for a refusal, since the protocol reports those in the body. An
    // unreadable body marks the test as failed but does not stop it: the caller gets the response
    // as far as it was filled.
    static ApiResponse<GameData> Row(const Answer& answer) {
        ApiResponse<GameData> response;
        EXPECT_EQ(answer.status, 200) << answer.body;
        const auto json = wire::Parse(answer.body);
        EXPECT_TRUE(json && FromJson(*json, response)) << answer.body;
        return response;
    }
    static ApiResponse<WebData> List(const Answer& answer) {
        ApiResponse<WebData> response;
        EXPECT_EQ(answer.status, 200) << answer.body;
        const auto json = wire::Parse(answer.body);
        EXPECT_TRUE(json && FromJson(*json, response)) << answer.body;
        return response;
    }
    // Returns the new player's id, or 0 when the answer carries no row; the failure is recorded
    // here, so callers don't check again.
    int RegisteredId(const std::string& name, int total) {
        const ApiResponse<GameData> answer = Row(Client().Register(name, total));
        EXPECT_TRUE(answer.state) << name;
        return answer.data ? answer.data->id : 0;
    }
    // (userName, total, order) of every row of a list answer.
    static std::vector<std::tuple<std::string, int, int>> Rows(const ApiResponse<WebData>& list) {
        std::vector<std::tuple<std::string, int, int>> rows;
        if (list.data) {
            for (const GameData& row : list.data->items) {
                rows.emplace_back(row.userName.value_or("(null)"), row.total, row.order);
            }
        }
        return rows;
    }

    Backend backend_;
    std::string database_;
    std::unique_ptr<RunningServer> server_;
    std::unique_ptr<LeaderboardClient> client_;
};

using Backends = ::testing::Types<SqliteBackend, PostgresBackend>;
// Gives the test names the storage's own name instead of GoogleTest's running index.
struct BackendNames {
    template <typename T>
    static std::string GetName(int) {
        return T::kName;
    }
};
TYPED_TEST_SUITE(ProtocolTest, Backends, BackendNames);

// Whole bodies are compared as text, so field order, spacing and escaping all count. The id 1
// holds only because each test begins with an empty database. The second name differs from the
// first in letter case alone and is refused.
TYPED_TEST(ProtocolTest, AnswersAreCompactJsonInFieldOrderWithUtf8AsItIs) {
    EXPECT_EQ(this->Client().Register("Zoë \"Z\" \\ ☃", 50).body,
              R"({"state":true,"code":0,"message":"OK","data":{"id":1,"userName":"Zoë \"Z\" \\ ☃",)"
              R"("gameType":2,"total":50,"crudState":false,"order":1}})");
    EXPECT_EQ(this->Client().Register("zoë \"z\" \\ ☃", 10).body,
              R"({"state":false,"code":104,"message":"THERE IS SUCH A USER!","data":null})");
    EXPECT_EQ(this->Client().List(1).body,
              R"({"state":true,"code":0,"message":"OK","data":{"items":[{"id":1,)"
              R"("userName":"Zoë \"Z\" \\ ☃","gameType":2,"total":50,"crudState":false,)"
              R"("order":1}],"index":0,"size":50,"count":1,"pages":1,"hasPrevious":false,)"
              R"("hasNext":false}})");
}

TYPED_TEST(ProtocolTest, EveryRefusalOfTheErrorTableInItsSituation) {
    // Before anyone registers, the list has no rows.
    EXPECT_EQ(this->Row(this->Client().List(0)).code, 105);
    const int anna = this->RegisteredId("Anna", 10);
    this->RegisteredId("Bob", 20);
    this->RegisteredId("Émile", 20);
    // Kept to be compared, at the end, with the list after all the refused requests.
    const std::string before = this->Client().List(anna).body;

    struct Case {
        const char* what;
        Answer answer;
        int code;
    };
    LeaderboardClient& c = this->Client();
    // The requests are sent while this array is being built, from top to bottom, so all of them
    // have been answered before the first check. The name of 25 code points is 26 bytes long. The
    // old name of a rename must match exactly, "anna" for "Anna" being wrong, while a new name
    // counts as taken even in another letter case.
    const Case cases[] = {
        {"name taken, other letter case", c.Register("ANNA", 5), 104},
        {"name taken, non-ASCII case", c.Register("éMILE", 5), 104},
        {"empty name", c.Register("", 5), 106},
        {"white space only", c.Register("   ", 5), 106},
        {"no name at all", c.Post("/score", R"({"gameType":2,"total":1})"), 106},
        {"25 code points", c.Register(std::string(24, 'a') + "é", 5), 107},
        {"control character", c.Post("/score", R"({"userName":"An\nna","gameType":2,"total":5})"),
         107},
        {"escaped NUL", c.Post("/score", R"({"userName":"An\u0000","gameType":2})"), 107},
        {"not UTF-8", c.Register("An\xC3na", 5), 107},
        {"zero-width space", c.Register("An\u200Bna", 5), 107},
        {"negative total", c.Register("Carl", -1), 100},
        {"unknown game, registration",
         c.Post("/score", R"({"userName":"Dora","gameType":3,"total":1})"), 102},
        {"unknown game, upload",
         c.Post("/score", R"({"id":1,"gameType":7,"total":1,"crudState":true})"), 102},
        {"unknown game, rename",
         c.Post("/user", R"({"id":1,"oldUserName":"Anna","newUserName":"A","gameType":0})"), 102},
        {"unknown game, list", c.List(anna, 3), 102},
        {"upload for an unknown id", c.Upload(999, 100), 103},
        {"rename of an unknown id", c.Rename(999, "Anna", "Eve"), 103},
        {"rename from a wrong old name", c.Rename(anna, "anna", "Eve"), 101},
        {"rename to an empty name", c.Rename(anna, "Anna", ""), 106},
        {"rename to a taken name", c.Rename(anna, "Anna", "bob"), 104},
        {"rename to a too long name", c.Rename(anna, "Anna", std::string(25, 'x')), 107},
    };
    for (const Case& test : cases) {
        const ApiResponse<GameData> response = this->Row(test.answer);
        EXPECT_FALSE(response.state) << test.what;
        EXPECT_EQ(response.code, test.code) << test.what;
        // The text must be the one the shared error table holds for the expected code, so code and
        // message cannot drift apart.
        EXPECT_EQ(response.message, ErrorMessagesReturns(test.code)) << test.what;
        EXPECT_FALSE(response.data) << test.what;
    }
    EXPECT_EQ(this->Client().List(anna).body, before) << "a refusal changed the table";
}

// An upload answers with the stored total, which may differ from the one sent, and with the place
// the player holds after it.
TYPED_TEST(ProtocolTest, UploadsKeepTheBestScoreAndAnswerTheCurrentOrder) {
    const int anna = this->RegisteredId("Anna", 100);
    const int bob = this->RegisteredId("Bob", 50);
    struct Step {
        int id;
        int total;
        int storedTotal;
        int order;
    };
    // Anna starts with 100 and Bob with 50. Bob's 40 leaves his 50, and his 150 puts him first.
    // Anna's 0 leaves her 100 in second place, until the largest int takes her back to the top.
    // The steps build on each other, so their order matters.
    const Step steps[] = {
        {bob, 40, 50, 2},    // lower: kept
        {bob, 150, 150, 1},  // higher: raised, now first
        {anna, 0, 100, 2},
        {bob, 150, 150, 1},  // equal: unchanged
        {anna, 2147483647, 2147483647, 1},
    };
    for (const Step& step : steps) {
        const ApiResponse<GameData> response =
            this->Row(this->Client().Upload(step.id, step.total));
        ASSERT_TRUE(response.state && response.data) << step.total;
        EXPECT_EQ(response.data->id, step.id);
        EXPECT_EQ(response.data->total, step.storedTotal);
        EXPECT_EQ(response.data->order, step.order);
        EXPECT_EQ(response.data->userName, step.id == anna ? "Anna" : "Bob");
    }
}

// A player's order is one more than the number of players with a strictly higher total. Here b has
// 90, the three players with 80 share order 2, and d with 60 has four above and gets 5. Within a
// tie, whoever reached the total first is listed first.
TYPED_TEST(ProtocolTest, CompetitionRankingTiesByWhoReachedFirstAndOwnRowBelowThePage) {
    server::ServerSettings settings = TestSettings();
    // Five players on pages of three give two pages, the second one partly filled.
    settings.pageSize = 3;
    this->Start(settings);
    const int a = this->RegisteredId("a", 70);
    const int b = this->RegisteredId("b", 90);
    const int c = this->RegisteredId("c", 10);
    const int d = this->RegisteredId("d", 60);
    this->RegisteredId("e", 80);
    // c reaches 80 after e did: e is listed first; a reaches 80 last.
    this->Row(this->Client().Upload(c, 80));
    // Coming last to 80 puts a in fourth place of the list, just off the first page, though still
    // with order 2.
    this->Row(this->Client().Upload(a, 80));
    using R = std::tuple<std::string, int, int>;
    const std::vector<R> top{{"b", 90, 1}, {"e", 80, 2}, {"c", 80, 2}};

    const ApiResponse<WebData> forB = this->List(this->Client().List(b));
    EXPECT_EQ(this->Rows(forB), top) << "a player on the page gets no extra row";
    ASSERT_TRUE(forB.data);
    EXPECT_EQ(forB.data->index, 0);
    EXPECT_EQ(forB.data->size, 3);
    EXPECT_EQ(forB.data->count, 5);
    EXPECT_EQ(forB.data->pages, 2);
    EXPECT_FALSE(forB.data->hasPrevious);
    EXPECT_TRUE(forB.data->hasNext);

    // The player's own row is appended after the three of the page, with the order from the whole
    // table and not from its place in the answer.
    std::vector<R> withA = top;
    withA.emplace_back("a", 80, 2);
    EXPECT_EQ(this->Rows(this->List(this->Client().List(a))), withA);
    std::vector<R> withD = top;
    withD.emplace_back("d", 60, 5);
    EXPECT_EQ(this->Rows(this->List(this->Client().List(d))), withD);
    EXPECT_EQ(this->Rows(this->List(this->Client().List(0))), top) << "no player, no extra row";

    // Pages are counted from 0, so page=1 is the second. Player b asks and stands above this page,
    // and no extra row is added.
    const ApiResponse<WebData> second =
        this->List(this->Client().Get("/scorelist/" + std::to_string(b) + "/2?page=1"));
    EXPECT_EQ(this->Rows(second), (std::vector<R>{{"a", 80, 2}, {"d", 60, 5}}));
    ASSERT_TRUE(second.data);
    EXPECT_TRUE(second.data->hasPrevious);
    EXPECT_FALSE(second.data->hasNext);
}

TYPED_TEST(ProtocolTest, RenamesAnswerTheRenamedRowAndFreeTheOldName) {
    const int anna = this->RegisteredId("Anna", 30);
    // The new name folds to the same form as the old one, so the check for taken names must not
    // count the player's own row.
    const ApiResponse<GameData> renamed = this->Row(this->Client().Rename(anna, "Anna", "ANNA"));
    ASSERT_TRUE(renamed.state && renamed.data) << "a player may change the case of their own name";
    EXPECT_EQ(*renamed.data, (GameData{anna, "ANNA", 2, 30, false, 1}));
    EXPECT_TRUE(this->Row(this->Client().Rename(anna, "ANNA", "Hanna")).state);
    // "anna" can be registered again only because the player has moved on to "Hanna"; the newcomer
    // gets another id.
    const int other = this->RegisteredId("anna", 40);
    EXPECT_NE(other, anna);
    EXPECT_EQ(this->Rows(this->List(this->Client().List(anna))),
              (std::vector<std::tuple<std::string, int, int>>{{"anna", 40, 1}, {"Hanna", 30, 2}}));
}

// The list is fetched after each change, so an answer kept from before a registration, rename or
// upload would show up as old rows.
TYPED_TEST(ProtocolTest, TheListFollowsEveryChangeAtOnce) {
    using R = std::vector<std::tuple<std::string, int, int>>;
    const int anna = this->RegisteredId("Anna", 10);
    EXPECT_EQ(this->Rows(this->List(this->Client().List(anna))), (R{{"Anna", 10, 1}}));
    const int bob = this->RegisteredId("Bob", 20);
    EXPECT_EQ(this->Rows(this->List(this->Client().List(anna))),
              (R{{"Bob", 20, 1}, {"Anna", 10, 2}}));
    this->Row(this->Client().Rename(bob, "Bob", "Robert"));
    EXPECT_EQ(this->Rows(this->List(this->Client().List(anna))),
              (R{{"Robert", 20, 1}, {"Anna", 10, 2}}));
    // Anna draws level at 20 but got there later, so she is listed second although both have order
    // 1. One point more puts her first alone and Robert at order 2.
    this->Row(this->Client().Upload(anna, 20));
    EXPECT_EQ(this->Rows(this->List(this->Client().List(anna))),
              (R{{"Robert", 20, 1}, {"Anna", 20, 1}}));
    this->Row(this->Client().Upload(anna, 21));
    EXPECT_EQ(this->Rows(this->List(this->Client().List(anna))),
              (R{{"Anna", 21, 1}, {"Robert", 20, 2}}));
}

TYPED_TEST(ProtocolTest, SqlLookingNamesAreStoredAndReturnedVerbatim) {
    // The names hold quotes, comment marks, LIKE wildcards and placeholder forms; any of them
    // would break or change a statement into which it was pasted as text.
    const std::vector<std::string> names{"'; DROP TABLE players;--", "\" OR 1=1 --", "%_\\",
                                         "$1 ?1 :a"};
    for (const std::string& name : names) {
        const ApiResponse<GameData> response = this->Row(this->Client().Register(name, 5));
        ASSERT_TRUE(response.state && response.data) << name;
        EXPECT_EQ(response.data->userName, name);
    }
    const ApiResponse<WebData> list = this->List(this->Client().List(0));
    ASSERT_TRUE(list.data);
    ASSERT_EQ(list.data->items.size(), names.size());
    // All names have the total 5, so the list must come in the order of registration, which lets
    // the index match the two lists.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(list.data->items[i].userName, names[i]) << "ties listed by who came first";
    }
}

// Ids need only grow: a refused registration may leave a gap, so the checks compare with "greater
// than" and not with the next number.
TYPED_TEST(ProtocolTest, IdsAreNeverReusedAndSurviveARestart) {
    const int first = this->RegisteredId("first", 1);
    EXPECT_FALSE(this->Row(this->Client().Register("FIRST", 1)).state);
    const int second = this->RegisteredId("second", 2);
    EXPECT_GT(second, first);
    this->Start(TestSettings());  // the same database, a new server
    const int third = this->RegisteredId("third", 3);
    EXPECT_GT(third, second);
    // The first player's id still finds its row after the restart, and the stored total rises from
    // 1 to 5.
    EXPECT_EQ(this->Row(this->Client().Upload(first, 5)).data->total, 5);
}

}  // namespace
}  // namespace sevenfold::test

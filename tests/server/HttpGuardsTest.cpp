// What the server refuses before the protocol sees a request: keys, sizes, shapes, floods and
// slow clients. Storage plays no part here, so SQLite serves.
#include <gtest/gtest.h>

#include <string>

#include "leaderboard/ApiResponse.hpp"
#include "tests/server/RawHttp.hpp"
#include "tests/server/ServerFixture.hpp"

namespace sevenfold::test {
namespace {

// Each test calls Start itself, since some need settings of their own; Port and Stored may be used
// only after that. The backend is declared before the server, so the server is destroyed first,
// while its database still exists.
class HttpGuardsTest : public ::testing::Test {
protected:
    void Start(server::ServerSettings settings = TestSettings()) {
        // An earlier server is destroyed before the next is built; with the assignment alone, both
        // would be alive on one database for a moment.
        server_.reset();
        server_ = std::make_unique<RunningServer>(backend_.Database(), settings);
    }
    int Port() const { return server_->Port(); }
    // The list as the right key sees it: proof of what is stored.
    std::string Stored() { return LeaderboardClient(Port()).List(0).body; }

    SqliteBackend backend_;
    std::unique_ptr<RunningServer> server_;
};

// The complete answer for an empty list. Comparing against it shows that no row was stored for the
// game, whatever its name.
const std::string kNoRows = R"({"state":false,"code":105,"message":"NO SCORE FOUND!","data":null})";

TEST_F(HttpGuardsTest, AWrongOrMissingKeyGets401AndTouchesNothing) {
    Start();
    const std::string key = kTestKey;
    // The wrong keys are an empty one, one a character short, one a character long and one of the
    // right length with other content. A check of only the length or only a common prefix would
    // accept one of them.
    const std::string wrongKeys[] = {"", key.substr(0, key.size() - 1), key + "x",
                                     std::string(key.size(), 'a')};
    for (const std::string& wrong : wrongKeys) {
        LeaderboardClient client(Port(), wrong);
        const Answer answer = client.Register("Anna", 5);
        EXPECT_EQ(answer.status, 401) << wrong;
        EXPECT_EQ(answer.body, "") << wrong;
        EXPECT_EQ(client.List(0).status, 401) << wrong;
    }
    // The right key is sent too, but as the second of two headers, and the request must still be
    // refused.
    httplib::Client twice("127.0.0.1", Port());
    EXPECT_EQ(twice
                  .Post("/api/score", {{"brisko-api-key", "nope"}, {"brisko-api-key", key}},
                        R"({"userName":"Anna","gameType":2})", "application/json")
                  ->status,
              401)
        << "only one key header counts";
    EXPECT_EQ(httplib::Client("127.0.0.1", Port()).Get("/healthz")->status, 200)
        << "the health request needs no key";
    // Read with the right key, so an empty list means that none of the refused registrations above
    // was stored.
    EXPECT_EQ(Stored(), kNoRows);
}

TEST_F(HttpGuardsTest, BodiesAbove4KiBAreRefusedBeforeTheyAreRead) {
    Start();
    const std::string key = kTestKey;
    std::string justFits = R"({"userName":"Anna","gameType":2,"total":1})";
    // Trailing spaces are valid after a JSON value, so the body grows to exactly 4096 bytes
    // without changing its meaning. One more space, sent further down, makes 4097 and is refused.
    justFits += std::string(4096 - justFits.size(), ' ');
    EXPECT_TRUE(LeaderboardClient(Port()).Post("/score", justFits).body.find(R"("state":true)") !=
                std::string::npos);

    EXPECT_EQ(LeaderboardClient(Port()).Post("/score", justFits + " ").status, 413);
    {
        // A length of a gigabyte and no body: answered at once, not after a read timeout.
        RawConnection raw(Port());
        raw.Send("POST /api/score HTTP/1.1\r\nHost: x\r\nbrisko-api-key: " + key +
                 "\r\nContent-Length: 1000000000\r\nConnection: close\r\n\r\n{");
        EXPECT_EQ(RawConnection::Status(raw.ReadToClose()), 413);
    }
    {
        // A chunked request announces no length, so its size cannot be judged before reading. It
        // is refused with 411 for that reason.
        RawConnection raw(Port());
        raw.Send("POST /api/score HTTP/1.1\r\nHost: x\r\nbrisko-api-key: " + key +
                 "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n2a\r\n"
                 R"({"userName":"Bob","gameType":2,"total":1})"
                 "\r\n0\r\n\r\n");
        EXPECT_EQ(RawConnection::Status(raw.ReadToClose()), 411);
    }
    const std::string stored = Stored();
    EXPECT_NE(stored.find("Anna"), std::string::npos);
    EXPECT_EQ(stored.find("Bob"), std::string::npos);
}

// The bytes sent after each refusal form a complete registration with the right key. If the server
// kept the connection and took them for the next request, Carl would appear in the list and a
// second status line in the answer.
TEST_F(HttpGuardsTest, TheUnreadBodyOfARefusedRequestIsNeverReadAsARequest) {
    Start();
    const std::string key = kTestKey;
    const std::string body = R"({"userName":"Carl","gameType":2,"total":1})";
    const std::string inner = "POST /api/score HTTP/1.1\r\nHost: x\r\nbrisko-api-key: " + key +
                              "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                              body;
    struct Case {
        std::string head;
        int status;
    };
    // Each case is refused for its own reason: a length of 5000 is above the 4096 limit, a wrong
    // key comes with a length that matches the inner request exactly, and a chunked body has no
    // length at all.
    const Case cases[] = {
        {"brisko-api-key: " + key + "\r\nContent-Length: 5000", 413},
        {"brisko-api-key: wrong\r\nContent-Length: " + std::to_string(inner.size()), 401},
        {"brisko-api-key: " + key + "\r\nTransfer-Encoding: chunked", 411},
    };
    for (const Case& c : cases) {
        RawConnection raw(Port());
        raw.Send("POST /api/score HTTP/1.1\r\nHost: x\r\n" + c.head + "\r\n\r\n");
        // The body follows the answer, as from a client that streams it without waiting.
        std::string answer = raw.ReadSome();
        // The result of this Send is not checked, because the server may already have closed the
        // connection, which is an acceptable end.
        raw.Send(inner);
        answer += raw.ReadToClose();
        EXPECT_EQ(RawConnection::Status(answer), c.status) << answer;
        // The search starts at offset 1 to pass over the status line of the first answer, which
        // begins at offset 0.
        EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << "a second answer: " << answer;
    }
    EXPECT_EQ(Stored().find("Carl"), std::string::npos);
}

// Each body breaks one rule: 2147483648 is one more than an int holds, 1.5 is no integer, and 0 is
// not accepted for a boolean. The page in the last list request starts at 42949672 * 50 =
// 2147483600, which still fits an int, but would end at 2147483650, above the maximum of
// 2147483647.
TEST_F(HttpGuardsTest, MalformedJsonOrWrongTypesAnswer400AndStoreNothing) {
    Start();
    LeaderboardClient client(Port());
    const std::pair<const char*, const char*> bodies[] = {
        {"/score", "not json"},
        {"/score", ""},
        {"/score", R"([{"userName":"Anna","gameType":2}])"},
        {"/score", R"({"userName":"Anna","gameType":2,"total":"5"})"},
        {"/score", R"({"userName":"Anna","gameType":2,"total":2147483648})"},
        {"/score", R"({"userName":"Anna","gameType":2,"total":1.5})"},
        {"/score", R"({"userName":"Anna","gameType":2,"crudState":0})"},
        {"/score", R"({"userName":["Anna"],"gameType":2})"},
        {"/score", R"({"userName":"Anna","gameType":2,"total":1)"},
        {"/user", R"({"id":"1","oldUserName":"a","newUserName":"b","gameType":2})"},
        {"/user", R"({"id":1,"oldUserName":"a","newUserName":{},"gameType":2})"},
    };
    for (const auto& [path, body] : bodies) {
        const Answer answer = client.Post(path, body);
        EXPECT_EQ(answer.status, 400) << body;
    }
    EXPECT_EQ(client.Get("/scorelist/abc/2").status, 400);
    EXPECT_EQ(client.Get("/scorelist/1/2?page=x").status, 400);
    // 50 rows a page: this page starts within the positions an int holds but ends past them.
    EXPECT_EQ(client.Get("/scorelist/1/2?page=42949672").status, 400);
    EXPECT_EQ(Stored(), kNoRows);
}

// The answer spells the field names in their usual form whatever the request used, and leaves the
// total sent as "tOtAl" in its place.
TEST_F(HttpGuardsTest, KeysAreReadWhateverTheirLetterCaseAndUnknownKeysIgnored) {
    Start();
    LeaderboardClient client(Port());
    const Answer answer =
        client.Post("/score", R"({"USERNAME":"Anna","GameType":2,"tOtAl":7,"extra":[1]})");
    EXPECT_EQ(answer.body,
              R"({"state":true,"code":0,"message":"OK","data":{"id":1,"userName":"Anna",)"
              R"("gameType":2,"total":7,"crudState":false,"order":1}})");
}

TEST_F(HttpGuardsTest, EachClientAddressHasItsOwnTokenBucket) {
    server::ServerSettings settings = TestSettings();
    settings.rateLimitPerSecond = 0.001;  // nothing refills during the test
    settings.rateLimitBurst = 3;
    // The test's own connections come from this address, so the server takes the client's address
    // from their X-Forwarded-For header.
    settings.trustedProxies = {"127.0.0.1"};
    Start(settings);
    // Makes one list request as the proxy would forward it and returns the HTTP status. An empty
    // argument sends no header, so the request counts for the proxy's own address.
    const auto listFrom = [this](const std::string& forwardedFor) {
        httplib::Client client("127.0.0.1", Port());
        httplib::Headers headers{{"brisko-api-key", kTestKey}};
        if (!forwardedFor.empty()) {
            headers.emplace("X-Forwarded-For", forwardedFor);
        }
        return client.Get("/api/scorelist/0/2", headers)->status;
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(listFrom("203.0.113.9, 10.0.0.1"), 200) << i;
    }
    EXPECT_EQ(listFrom("10.0.0.1"), 429);
    EXPECT_EQ(listFrom("10.0.0.2"), 200) << "another client behind the proxy";
    EXPECT_EQ(listFrom(""), 200) << "the proxy itself";
    EXPECT_EQ(httplib::Client("127.0.0.1", Port()).Get("/healthz")->status, 200);
}

TEST_F(HttpGuardsTest, ASlowClientIsCutOffAndOthersAreServed) {
    server::ServerSettings settings = TestSettings();
    settings.readTimeoutSeconds = 1;
    settings.idleTimeoutSeconds = 1;
    // With two threads, one may be held by the half request while the other serves the list.
    settings.threads = 2;
    Start(settings);
    RawConnection slow(Port());
    // The header block lacks its closing blank line, so the server has to go on waiting for the
    // rest.
    ASSERT_TRUE(slow.Send("POST /api/score HTTP/1.1\r\nHost: x\r\n"));
    // Asked while the slow connection is still open: this answer must not depend on the other
    // request ending.
    EXPECT_EQ(LeaderboardClient(Port()).List(0).body, kNoRows);
    // The half request never completes: the server gives up on it and closes the connection.
    const std::string answer = slow.ReadToClose();
    // Both a silent close and a 400 are accepted; what counts is that ReadToClose comes to an end.
    EXPECT_TRUE(answer.empty() || RawConnection::Status(answer) == 400) << answer;
}

}  // namespace
}  // namespace sevenfold::test

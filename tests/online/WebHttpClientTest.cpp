// The leaderboard's web client over the real HTTP client: the bytes each request puts on the
// wire, and how every answer and fault switches the screen and the stored keys. Honest answers
// come from the real service; faults no honest server makes from small servers of the test's
// own.
#include "online/WebHttpClient.hpp"

#include <gtest/gtest.h>

#include <mutex>

#include "app/backends/CurlHttpClient.hpp"
#include "common/LeaderboardKit.hpp"
#include "common/LoopbackHttpServer.hpp"
#include "common/ProgressFixture.hpp"
#include "common/RawHttpServer.hpp"
#include "online/JsonSerializationOption.hpp"
#include "online/OtherOptions.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

using namespace std::chrono_literals;
using test::ClientScreen;
using test::RawHttpServer;

// Sends leaderboard requests through the real HTTP client to servers on the local machine and
// checks the bytes sent, the panels switched and the keys stored. The fixture installs the client,
// the network state and the settings as services; Upload, List, Register and Rename each make a
// fresh client here and run one request to its end, so a test can check right after the call. Use
// has to name a server first, as the settings have no address of their own. Scripted servers
// supply chosen answers and faults, and the last test runs against the real service with two
// stores playing two devices.
WebHttpClient NewClient() {
    return WebHttpClient(std::make_shared<JsonSerializationOption>(),
                         std::make_shared<OtherOptions>());
}

// A server that answers every leaderboard request with what the test scripted.
class ScriptedService {
public:
    ScriptedService() {
        const auto answer = [this](const httplib::Request&, httplib::Response& response) {
            // The server answers on a thread of its own while the test changes the script through
            // Answer, so both sides take the lock and a status is not paired with another answer's
            // body.
            std::lock_guard lock(mutex_);
            response.status = status_;
            // Kept-alive connections would hold the server's stop for seconds.
            response.set_header("Connection", "close");
            response.set_content(body_, "application/json");
        };
        server_.Server().Post("/api/score", answer);
        server_.Server().Post("/api/user", answer);
        // The two numbers in the target are the player's id and the game type, as in
        // /scorelist/7/2.
        server_.Server().Get(R"(/api/scorelist/\d+/\d+)", answer);
    }
    // Replaces the script for the requests that follow; it stays in force until the next call.
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    std::string BaseUrl() const { return server_.Url("/api"); }

private:
    test::LoopbackHttpServer server_;
    // Guards status_ and body_.
    std::mutex mutex_;
    int status_ = 200;
    std::string body_;
};

class WebHttpClientTest : public ProgressFixture {
protected:
    void Use(const std::string& url) {
        // Kept in a member because only its address is handed over.
        settings = {url, test::kServiceKey};
        Services::SetLeaderboard(&settings);
    }
    ~WebHttpClientTest() override {
        // These services point at members of this fixture and are withdrawn before the members are
        // destroyed.
        Services::SetLeaderboard(nullptr);
        Services::SetHttp(nullptr);
        Services::SetNetwork(nullptr);
    }

    // Sends fixed values, name "Ann", total 30 and id 7, which come back in the expected request
    // body further down.
    void Upload() {
        screen.Run(NewClient().UpdateScore("Ann", 30, 7, screen.error, screen.loading));
    }
    void List() {
        screen.Run(NewClient().LeaderboardData(screen.retry, screen.noConnection, screen.changeName,
                                               screen.list, screen.rows, test::TestRow(),
                                               screen.error, screen.errorPanel));
    }
    void Register(const std::string& name) {
        // The empty braces stand where the registration test passes its login button, so here
        // there is no button to switch.
        screen.Run(NewClient().Registration(name, screen.error, screen.login, {}, name,
                                            screen.loginWaiting));
    }
    void Rename(int id, const std::string& from, const std::string& to) {
        screen.Run(NewClient().UpdateName(screen.panels, id, from, to, screen.error, screen.loading,
                                          screen.changeName));
    }

    HeadlessRunner runner;
    // Short limits keep the fault cases quick: a server that holds the connection without
    // answering costs 600 ms.
    CurlHttpClient http{{.connect = 300ms, .total = 600ms}};
    // Built from the runner, which therefore has to be declared before it.
    ClientScreen screen{runner};
    LeaderboardSettings settings;
    FixedReachability network;

    // The settings are not installed here, since each test points them at a server of its own.
    void SetUp() override {
        Services::SetHttp(&http);
        Services::SetNetwork(&network);
    }
};

// The head's lines after the request line, and the body, of one raw request.
struct RawRequest {
    std::string line;
    std::vector<std::string> headers;
    std::string body;
};

// Cuts a recorded request at the blank line that ends its head. The text must contain that blank
// line, because the head and the body are both measured from it.
RawRequest Split(const std::string& raw) {
    RawRequest out;
    const std::size_t end = raw.find("\r\n\r\n");
    std::istringstream head(raw.substr(0, end));
    // getline splits at the line feed and leaves the carriage return behind. The last header was
    // cut off before its own, hence the check before removing one.
    const auto trimmed = [](std::string line) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return line;
    };
    std::getline(head, out.line);
    out.line = trimmed(out.line);
    for (std::string header; std::getline(head, header);) {
        out.headers.push_back(trimmed(header));
    }
    // Skips the four characters of the blank line.
    out.body = raw.substr(end + 4);
    return out;
}

TEST_F(WebHttpClientTest, EveryRequestCarriesItsMethodTargetTwoHeadersInOrderAndItsBodyBytes) {
    // One answer that suits all five requests: data carries the fields of a single record and an
    // items list as well, so neither kind of reader rejects it.
    const std::string accepted =
        R"({"state":true,"code":0,"data":{"id":7,"userName":"x","gameType":2,"total":0,"crudState":true,"order":0,"items":[]}})";
    RawHttpServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string(accepted.size()) + "\r\nConnection: close\r\n\r\n" +
                         accepted);
    Use("http://127.0.0.1:" + std::to_string(server.Port()) + "/api");
    // Both registrations send the best score as their total, hence 42 in the first two expected
    // bodies.
    store.SetInt(StoreKeys::BestScore, 42);
    // The list request takes the id in its target from here. The scripted answer carries 7 too, so
    // the registrations before it do not change the number.
    store.SetInt(StoreKeys::PlayerId, 7);
    const std::string name = "Zoë \"李\"";  // raw UTF-8 on the wire; only the quotes escaped

    Register(name);
    // An empty name goes out as null, not as an empty string.
    Register("");
    Upload();
    Rename(7, name, "Ana");
    List();

    struct Expected {
        std::string line;
        std::string body;
    };
    const Expected expected[] = {
        {"POST /api/score HTTP/1.1",
         R"({"id":0,"userName":"Zoë \"李\"","gameType":2,"total":42,"crudState":false,"order":0})"},
        {"POST /api/score HTTP/1.1",
         R"({"id":0,"userName":null,"gameType":2,"total":42,"crudState":false,"order":0})"},
        {"POST /api/score HTTP/1.1",
         R"({"id":7,"userName":"Ann","gameType":2,"total":30,"crudState":true,"order":0})"},
        {"POST /api/user HTTP/1.1",
         R"({"id":7,"oldUserName":"Zoë \"李\"","newUserName":"Ana","gameType":2})"},
        {"GET /api/scorelist/7/2 HTTP/1.1", ""},
    };
    const std::vector<std::string> requests = server.Requests();
    // An assertion, because the loop uses the position of a request as an index into the expected
    // table.
    ASSERT_EQ(requests.size(), std::size(expected));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(expected[i].line);
        const RawRequest request = Split(requests[i]);
        EXPECT_EQ(request.line, expected[i].line);
        EXPECT_EQ(request.body, expected[i].body);
        // Besides the transport's own (host, accept, length), exactly the two, in this order.
        std::vector<std::string> own;
        for (const std::string& header : request.headers) {
            // Any header not begun by one of these three is kept, so an additional one of the
            // client's own would show up in the comparison.
            const bool transports = header.starts_with("Host: ") ||
                                    header.starts_with("Accept: ") ||
                                    header.starts_with("Content-Length: ");
            if (!transports) {
                own.push_back(header);
            }
        }
        EXPECT_EQ(own,
                  (std::vector<std::string>{"Content-Type: application/json",
                                            std::string("brisko-api-key: ") + test::kServiceKey}));
    }
}

TEST_F(WebHttpClientTest, ScoreUploadAnswersAndFaultsEndWithTheLoadingPanelHidden) {
    ScriptedService service;
    // Has no bytes to send back, so the client sees the connection end without an answer.
    RawHttpServer dropping("");
    // Takes the request and keeps the connection open, so only the client's own time limit ends
    // it.
    RawHttpServer silent("", RawHttpServer::Mode::Hold);
    const auto at = [](const RawHttpServer& server) {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + "/api";
    };
    struct Case {
        const char* what;
        std::string url;
        int status;
        std::string body;
        std::string shown;  // the error line afterwards
    };
    // With state true the code is ignored, even 104. Refusals show the text for their code, while
    // a missing state, missing data or unreadable text gives the general one. Faults of the
    // transport and HTTP 500 leave the error line empty, even when the body holds a readable
    // refusal.
    const Case cases[] = {
        {"accepted", service.BaseUrl(), 200, R"({"state":true,"data":{"id":7}})", ""},
        {"accepted though code 104", service.BaseUrl(), 200,
         R"({"state":true,"code":104,"data":{"id":7}})", ""},
        {"keys in other letter cases", service.BaseUrl(), 200, R"({"STATE":false,"Code":103})",
         "USER ID NOT FOUND!"},
        {"refused 101", service.BaseUrl(), 200, R"({"state":false,"code":101})", "NO USER FOUND!"},
        {"refused 106", service.BaseUrl(), 200, R"({"state":false,"code":106})",
         "USERNAME CANNOT BE EMPTY!"},
        {"refused 100", service.BaseUrl(), 200, R"({"state":false,"code":100})", "SERVER ERROR!"},
        {"refused 107", service.BaseUrl(), 200, R"({"state":false,"code":107})", "SERVER ERROR!"},
        {"no state", service.BaseUrl(), 200, R"({"code":104,"data":{"id":7}})", "SERVER ERROR!"},
        {"accepted without data", service.BaseUrl(), 200, R"({"state":true})", "SERVER ERROR!"},
        {"not JSON", service.BaseUrl(), 200, "<html>garbage", "SERVER ERROR!"},
        {"HTTP 500 with a JSON body", service.BaseUrl(), 500, R"({"state":false,"code":104})", ""},
        {"dropped connection", at(dropping), 0, "", ""},
        {"no answer within the time limit", at(silent), 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also runs for the two raw servers, where it has no effect because the request goes
        // elsewhere.
        service.Answer(c.status, c.body);
        Use(c.url);
        // Several cases expect an empty line, which a text left by the case before would spoil.
        screen.error->SetText("");
        Upload();
        EXPECT_FALSE(screen.loading->ActiveSelf());
        EXPECT_EQ(screen.error->Value(), c.shown);
        EXPECT_FALSE(store.HasKey(StoreKeys::PlayerName)) << "an upload stores nothing";
    }
}

TEST_F(WebHttpClientTest, ScoreListAnswersShowTheRowsOrTheRetryAndNoConnectionPanels) {
    ScriptedService service;
    Use(service.BaseUrl());
    // Makes Bea the player on this device, so her row is the one marked red.
    store.SetString(StoreKeys::PlayerName, "Bea");
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool list, retry, noConnection, changeName;
        std::string shown;
        std::vector<std::string> rows;
    };
    // Used by the good case and by the HTTP 500 case: only the status differs, which shows that
    // the body of a failed request is not turned into rows.
    const std::string two =
        R"({"state":true,"data":{"items":[{"userName":"Ann","total":60,"order":1},)"
        R"({"userName":"Bea","total":50,"order":2}],"index":0}})";
    // Four different ends: a list shows its rows; a refusal shows its text and leaves the name
    // button usable; an HTTP failure opens the retry and no-connection panels; an answer that
    // cannot be used offers the retry with an error text, but does not blame the connection.
    const Case cases[] = {
        {"a list",
         200,
         two,
         true,
         false,
         false,
         true,
         "",
         {"Row0: 1 Ann 60", "Row1: 2 Bea 50 (red)"}},
        {"refused",
         200,
         R"({"state":false,"code":105})",
         false,
         false,
         false,
         true,
         "NO SCORE FOUND!",
         {}},
        {"HTTP 500", 500, two, false, true, true, false, "", {}},
        {"a list without items",
         200,
         R"({"state":true,"data":{"index":0}})",
         false,
         true,
         false,
         false,
         "SERVER ERROR!",
         {}},
        {"not JSON", 200, "]]", false, true, false, false, "SERVER ERROR!", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.Answer(c.status, c.body);
        screen.error->SetText("");
        // Cleared for each case, so a panel or row found afterwards was put there by this request.
        screen.list->SetActive(false);
        screen.noConnection->SetActive(false);
        // Takes the front child again on each turn, since destroying one changes the list being
        // read.
        while (!screen.rows->Children().empty()) {
            screen.rows->Children().front()->Destroy();
        }
        List();
        EXPECT_EQ(screen.list->ActiveSelf(), c.list);
        EXPECT_EQ(screen.retry->ActiveSelf(), c.retry);
        EXPECT_EQ(screen.noConnection->ActiveSelf(), c.noConnection);
        // The error panel goes with the no-connection panel in all of these cases, so one column
        // serves both.
        EXPECT_EQ(screen.errorPanel->ActiveSelf(), c.noConnection);
        EXPECT_EQ(screen.changeName->Interactable(), c.changeName);
        EXPECT_EQ(screen.error->Value(), c.shown);
        EXPECT_EQ(screen.Rows(), c.rows);
        // Otherwise the panel opened by the HTTP 500 case would still be open in the next one,
        // which expects it closed.
        screen.errorPanel->SetActive(false);
    }
}

TEST_F(WebHttpClientTest, ARegistrationSwitchesTheLoginGroupByItsOutcome) {
    ScriptedService service;
    Use(service.BaseUrl());
    // Borrows one of the rename panels to play the login button.
    Element& button = *screen.panels[1];
    // Hides the button and the waiting panel first, so whatever is active afterwards was switched
    // on by the registration. An empty PanelRef leaves the login panel out.
    const auto registerWith = [&](bool withLoginPanel) {
        button.SetActive(false);
        screen.loginWaiting->SetActive(false);
        screen.Run(NewClient().Registration("Ann", screen.error,
                                            withLoginPanel ? PanelRef(screen.login) : PanelRef(),
                                            &button, "", screen.loginWaiting));
    };
    service.Answer(200, R"({"state":false,"code":104})");
    registerWith(true);
    EXPECT_TRUE(screen.login->ActiveSelf() && button.ActiveSelf() &&
                screen.loginWaiting->ActiveSelf());
    EXPECT_EQ(screen.error->Value(), "THERE IS SUCH A USER!");
    // A refused registration leaves no id and no confirmation behind.
    EXPECT_FALSE(store.HasKey(StoreKeys::PlayerId));
    EXPECT_FALSE(store.HasKey(StoreKeys::RegistrationConfirmed));

    registerWith(false);
    EXPECT_FALSE(button.ActiveSelf()) << "without the login panel the button is never switched";
    // The waiting panel is switched even without a login panel; only the button depends on it.
    EXPECT_TRUE(screen.loginWaiting->ActiveSelf());

    service.Answer(200, R"({"state":true,"data":{"id":12,"userName":"Ann"}})");
    registerWith(true);
    // Success hides all three, where the refusal before it had shown them.
    EXPECT_FALSE(screen.login->ActiveSelf() || button.ActiveSelf() ||
                 screen.loginWaiting->ActiveSelf());
    EXPECT_EQ(store.GetInt(StoreKeys::RegistrationConfirmed), 1);
    // The id comes from the answer's data, not from the request, which sends 0 for a new player.
    EXPECT_EQ(store.GetInt(StoreKeys::PlayerId), 12);
    EXPECT_EQ(store.GetString(StoreKeys::PlayerName), "Ann");
}

TEST_F(WebHttpClientTest, WithoutSettingsNothingIsSentAndTheScreenSaysSo) {
    // A listening server that counts its connections, so the zero at the end means that nothing
    // was tried.
    RawHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    settings = {"http://127.0.0.1:" + std::to_string(server.Port()) + "/api", ""};
    Services::SetLeaderboard(&settings);
    Upload();
    EXPECT_EQ(screen.error->Value(), WebHttpClient::kNotSetUp);
    EXPECT_FALSE(screen.loading->ActiveSelf());
    List();
    // The retry panel shows without the no-connection one, because the network is not at fault
    // here.
    EXPECT_TRUE(screen.retry->ActiveSelf());
    EXPECT_FALSE(screen.noConnection->ActiveSelf());
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(WebHttpClientTest, WithTheNetworkDownNothingIsSentAndEveryRequestEndsAsAFailedOne) {
    // An answer that would be accepted. A request that went out in spite of the network state
    // would store its keys and fail the checks below.
    const std::string accepted =
        R"({"state":true,"data":{"id":7,"userName":"Ann","total":0,"items":[]}})";
    RawHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(accepted.size()) +
                         "\r\nConnection: close\r\n\r\n" + accepted);
    Use("http://127.0.0.1:" + std::to_string(server.Port()) + "/api");
    network.Set(Reachability::NotReachable);

    Register("Ann");
    EXPECT_FALSE(screen.login->ActiveSelf() || screen.loginWaiting->ActiveSelf());
    EXPECT_FALSE(store.HasKey(StoreKeys::RegistrationConfirmed));
    Upload();
    EXPECT_FALSE(screen.loading->ActiveSelf());
    Rename(7, "Ann", "Bea");
    // The rename panels stay open after the failure, so the player can try again, and the new name
    // is not stored.
    EXPECT_TRUE(screen.panels[0]->ActiveSelf() && screen.panels[2]->ActiveSelf());
    EXPECT_FALSE(store.HasKey(StoreKeys::PlayerName));
    List();
    EXPECT_TRUE(screen.noConnection->ActiveSelf() && screen.errorPanel->ActiveSelf() &&
                screen.retry->ActiveSelf());
    EXPECT_FALSE(screen.list->ActiveSelf() || screen.changeName->Interactable());
    // Covers all four requests above.
    EXPECT_EQ(server.Connections(), 0);
}

// Two devices against the real service: what each accepted request stores, and that a refused
// one stores nothing.
TEST_F(WebHttpClientTest, AgainstTheRealServiceEachAcceptedRequestStoresItsKeys) {
    test::LeaderboardService service;
    Use(service.BaseUrl());
    // Sent with the registration as Ann's first total; the later upload of 40 replaces it in the
    // list.
    store.SetInt(StoreKeys::BestScore, 25);
    Register("Ann");
    ASSERT_EQ(store.GetInt(StoreKeys::RegistrationConfirmed), 1) << service.Log();
    // The number is chosen by the service, so it is kept for the upload and the renames instead of
    // being assumed.
    const int annId = store.GetInt(StoreKeys::PlayerId);
    EXPECT_GT(annId, 0);
    EXPECT_EQ(store.GetString(StoreKeys::PlayerName), "Ann");

    {
        // A second, empty store put in place of the first plays another device, with the same
        // screen and service.
        MemoryStore otherDevice;
        Services::SetStore(&otherDevice);
        // Ann's successful registration has hidden the login panel, so it is opened again for the
        // second player.
        screen.login->SetActive(true);
        Register("ann");  // letter case aside, taken
        EXPECT_EQ(screen.error->Value(), "THERE IS SUCH A USER!");
        EXPECT_FALSE(otherDevice.HasKey(StoreKeys::RegistrationConfirmed));
        EXPECT_FALSE(otherDevice.HasKey(StoreKeys::PlayerId));
        EXPECT_FALSE(otherDevice.HasKey(StoreKeys::PlayerName));
        // Set before the next registration, which sends it; this is the 90 that puts Ünal first in
        // the list.
        otherDevice.SetInt(StoreKeys::BestScore, 90);
        Register("Ünal");
        EXPECT_EQ(otherDevice.GetString(StoreKeys::PlayerName), "Ünal");
        // Has to happen inside the block: the other store is destroyed at its end, and the service
        // holds only a pointer.
        Services::SetStore(&store);
    }

    screen.error->SetText("");
    screen.Run(NewClient().UpdateScore("Ann", 40, annId, screen.error, screen.loading));
    EXPECT_EQ(screen.error->Value(), "");
    List();
    // Back on the first device the stored name is Ann, so her row is the red one although she is
    // second.
    EXPECT_EQ(screen.Rows(), (std::vector<std::string>{"Row0: 1 Ünal 90", "Row1: 2 Ann 40 (red)"}));
    // The leading player goes into keys of its own and leaves the player's own name untouched.
    EXPECT_EQ(store.GetString(StoreKeys::DisplayName), "Ünal");
    EXPECT_EQ(store.GetInt(StoreKeys::DisplayScore), 90);

    // The name belongs to the other player, so the service refuses: the old name stays stored, the
    // panels stay open and the name button stays blocked.
    Rename(annId, "Ann", "Ünal");
    EXPECT_EQ(screen.error->Value(), "THERE IS SUCH A USER!");
    EXPECT_EQ(store.GetString(StoreKeys::PlayerName), "Ann");
    EXPECT_FALSE(screen.changeName->Interactable());
    EXPECT_TRUE(screen.panels[0]->ActiveSelf() && screen.panels[2]->ActiveSelf());

    // A free name goes through: it is stored at once, the panels close and the name button can be
    // used again.
    Rename(annId, "Ann", "Bea");
    EXPECT_EQ(store.GetString(StoreKeys::PlayerName), "Bea");
    EXPECT_TRUE(screen.changeName->Interactable());
    EXPECT_FALSE(screen.panels[0]->ActiveSelf() || screen.panels[2]->ActiveSelf());
    EXPECT_FALSE(screen.loading->ActiveSelf());
}

}  // namespace
}  // namespace sevenfold

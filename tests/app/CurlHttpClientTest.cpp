/*
 * Sends requests through the libcurl-backed client to servers on this machine and checks what
 * answers, limits and refusals turn into, then checks the URL rules on their own. A request yields
 * an operation handle, and the tests run engine frames until that operation is done, because
 * completion arrives with a frame and not inside Send. The handle has to be kept until the
 * response is read, since dropping it cancels the request. Handlers on the httplib servers give
 * well-formed answers; the raw server sends fixed bytes or holds the connection, and records
 * requests and connections so that a test can tell what really went out.
 */
#include "app/backends/CurlHttpClient.hpp"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "app/backends/HttpUrlPolicy.hpp"
#include "common/LoopbackHttpServer.hpp"
#include "common/RawHttpServer.hpp"
#include "common/TempDir.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Time.hpp"

namespace sevenfold {
namespace {

using test::LoopbackHttpServer;
using test::RawHttpServer;
using namespace std::chrono_literals;

// StartRoutine is called on a component, so the awaiting test needs one; this one adds no
// behaviour of its own.
class Host : public Component {};

// The request is taken by value, so it lives in the coroutine's own frame across suspensions. The
// client and both outputs are references, so the caller's objects must outlive the routine.
// Holding the operation in a local keeps the request from being cancelled while the routine waits.
TimedRoutine SendAndWait(HttpClient& client, HttpRequest request,
                         std::optional<HttpResponse>& result, std::uint64_t& resumedInFrame) {
    std::shared_ptr<HttpOperation> operation = client.Send(std::move(request));
    const auto done = operation->Completion();
    co_await done;
    result = operation->Response();
    resumedInFrame = Time::FrameCount();
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    HeadlessRunner runner;

    // Runs frames, as the program does, until the operation is done (at most 10 s).
    void RunUntilDone(const HttpOperation& operation) {
        // The steady clock is used because a change of the wall clock must not stretch or cut the
        // ten seconds.
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        // Frames have to run here, since they are what completes an operation. The short sleep
        // leaves time for the server to answer instead of spinning through frames.
        while (!operation.IsDone() && std::chrono::steady_clock::now() < giveUp) {
            runner.Frame();
            std::this_thread::sleep_for(1ms);
        }
        // A fatal gtest assertion needs a function that returns void, which is why this wait is
        // separate from Get.
        ASSERT_TRUE(operation.IsDone()) << "no completion within 10 s";
    }

    // The handle stays in a local until the response has been returned; passing a temporary on and
    // losing it would cancel the request.
    HttpResponse Get(CurlHttpClient& client, const std::string& url) {
        auto operation = client.Send({HttpMethod::Get, url, {}, {}});
        RunUntilDone(*operation);
        return operation->Response();
    }
};

TEST_F(CurlHttpClientTest, PostReachesTheServerAndTheAwaitingRoutineResumesWithTheAnswer) {
    LoopbackHttpServer server;
    std::string seenBody, seenType, seenKey;
    server.Server().Post(
        "/api/score", [&](const httplib::Request& request, httplib::Response& response) {
            seenBody = request.body;
            seenType = request.get_header_value("Content-Type");
            seenKey = request.get_header_value("X-Api-Key");
            response.set_content(R"({"state":true,"data":{"userName":"Zoë"}})", "application/json");
        });
    CurlHttpClient client;
    Host& host = runner.GetEngine().ActiveScreen().CreateRoot("Root").AddComponent<Host>();
    runner.Frame();
    // Taken just before the routine starts, so the later comparison shows that it resumed in a
    // later frame than the one it was sent in.
    const std::uint64_t sentInFrame = Time::FrameCount();
    std::optional<HttpResponse> result;
    std::uint64_t resumedInFrame = 0;
    const std::string body = R"({"userName":"Zoë","total":12})";
    host.StartRoutine(SendAndWait(client,
                                  {HttpMethod::Post,
                                   server.Url("/api/score"),
                                   {{"Content-Type", "application/json"}, {"X-Api-Key", "k-123"}},
                                   body},
                                  result, resumedInFrame));
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    // The loop watches the result and not the operation, because the operation is held inside the
    // routine. The result is set only after the await returns, so this covers the resumption as
    // well as the transfer.
    while (!result && std::chrono::steady_clock::now() < giveUp) {
        runner.Frame();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, HttpOutcome::Success) << result->error;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, R"({"state":true,"data":{"userName":"Zoë"}})");
    EXPECT_GT(resumedInFrame, sentInFrame);
    EXPECT_EQ(seenBody, body) << "the body arrives as its UTF-8 bytes";
    EXPECT_EQ(seenType, "application/json");
    EXPECT_EQ(seenKey, "k-123");
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(CurlHttpClientTest, HeadersGoOutInTheOrderGivenAfterTheTransportsOwn) {
    RawHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    CurlHttpClient client;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/api/user";
    auto operation =
        client.Send({HttpMethod::Post,
                     url,
                     {{"Content-Type", "application/json"}, {"X-Api-Key", "k-123"}, {"A-Last", ""}},
                     R"({"id":1})"});
    RunUntilDone(*operation);
    EXPECT_EQ(operation->Response().outcome, HttpOutcome::Success);
    EXPECT_EQ(operation->Response().body, "ok");
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string raw = server.Requests()[0];
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the request line.
    EXPECT_EQ(raw.rfind("POST /api/user HTTP/1.1\r\n", 0), 0u) << raw;
    const std::size_t type = raw.find("\r\nContent-Type: application/json\r\n");
    const std::size_t key = raw.find("\r\nX-Api-Key: k-123\r\n");
    // This name would come first in an alphabetical order but was given last, so a client that
    // sorted its headers would fail the comparisons below. The search ends at the colon because
    // the value is empty and spacing after it does not matter.
    const std::size_t last = raw.find("\r\nA-Last:");
    ASSERT_NE(type, std::string::npos) << raw;
    EXPECT_LT(type, key) << raw;
    EXPECT_LT(key, last) << raw;
    // libcurl can add an Expect header to a POST by itself and then wait for an interim reply
    // before it sends the body.
    EXPECT_EQ(raw.find("Expect:"), std::string::npos) << raw;
    // The empty line ends the headers, and the body must follow as the last bytes of the request.
    EXPECT_TRUE(raw.ends_with("\r\n\r\n{\"id\":1}")) << raw;
}

// Answers no honest server gives, and what the client makes of each.
TEST_F(CurlHttpClientTest, FaultyAnswersFailTheRequest) {
    struct Case {
        const char* name;
        const char* reply;
        HttpOutcome outcome;
        int status;
        const char* body;
    };
    // The status tells how far the answer got: 0 when no status line could be read, 200 when the
    // headers were fine and the body was not. A failed body is dropped, not handed over in part:
    // the second case promises 100 bytes and delivers 9, yet the expected body is empty. The
    // overlong case uses C0 AF, a two-byte spelling of "/" (2F), which UTF-8 forbids although its
    // bits decode.
    const Case cases[] = {
        {"closed before any answer", "", HttpOutcome::ConnectionError, 0, ""},
        {"dropped in the middle of the body",
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"state\":",
         HttpOutcome::DataProcessingError, 200, ""},
        {"a body that is not UTF-8",
         "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\n\xff\xfe{}",
         HttpOutcome::DataProcessingError, 200, ""},
        {"an overlong UTF-8 form",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n\xc0\xaf",
         HttpOutcome::DataProcessingError, 200, ""},
        {"garbage instead of a status line", "SSH-2.0-OpenSSH\r\n\r\n",
         HttpOutcome::ConnectionError, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpServer server(c.reply);
        CurlHttpClient client;
        const HttpResponse response =
            Get(client, "http://127.0.0.1:" + std::to_string(server.Port()) + "/api");
        EXPECT_EQ(response.outcome, c.outcome) << response.error;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_FALSE(response.error.empty());
    }
}

TEST_F(CurlHttpClientTest, ErrorStatusesFailKeepingTheServersTextAndRedirectsAreNotFollowed) {
    LoopbackHttpServer server;
    // Atomic because the handler runs on the server's side while the test thread is running frames
    // and reading the count.
    std::atomic<int> redirectedTo{0};
    server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("no such page", "text/plain");
    });
    server.Server().Post("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content(R"({"state":true,"code":0})", "application/json");
    });
    server.Server().Get("/old", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/new");
    });
    server.Server().Get("/new", [&](const httplib::Request&, httplib::Response& response) {
        ++redirectedTo;
        response.set_content("moved here", "text/plain");
    });
    CurlHttpClient client;

    const HttpResponse missing = Get(client, server.Url("/missing"));
    // An error status still carries a complete answer, so its body is kept, unlike a body that
    // breaks off or is not UTF-8.
    EXPECT_EQ(missing.outcome, HttpOutcome::ProtocolError);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "no such page");

    // Sent without Get because that helper makes only GET requests; the handle is kept here for
    // the same reason as there.
    auto broken = client.Send({HttpMethod::Post, server.Url("/broken"), {}, "{}"});
    RunUntilDone(*broken);
    EXPECT_EQ(broken->Response().outcome, HttpOutcome::ProtocolError);
    EXPECT_EQ(broken->Response().status, 500);
    EXPECT_EQ(broken->Response().body, R"({"state":true,"code":0})");

    const HttpResponse moved = Get(client, server.Url("/old"));
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(moved.outcome, HttpOutcome::Success) << "a 3xx answer is the answer";
    // The handler for the new address counts its calls, so zero shows that the client did not go
    // there, whatever it reports.
    EXPECT_EQ(redirectedTo, 0);
}

TEST_F(CurlHttpClientTest, BodiesAreCappedAtOneMebibyteWithOrWithoutALength) {
    constexpr std::size_t kCap = std::size_t{1} << 20;
    LoopbackHttpServer server;
    server.Server().Get(
        R"(/sized/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.matches[1]), 'a'), "text/plain");
        });
    server.Server().Get(
        R"(/chunked/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const std::size_t total = std::stoul(request.matches[1]);
            // A chunked answer announces no length, so the client can notice an excess only while
            // it is receiving. That is a different path from the sized route, where the length is
            // known from the headers.
            response.set_chunked_content_provider(
                "text/plain",
                [total, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                    // The count of bytes sent is kept in the lambda between calls. At the cap,
                    // 1048576 bytes make exactly 16 pieces of 65536; one byte more needs a 17th
                    // piece of a single byte.
                    const std::string piece(std::min<std::size_t>(64 * 1024, total - sent), 'a');
                    sent += piece.size();
                    sink.write(piece.data(), piece.size());
                    // The provider is called again until it reports the end, so the last piece
                    // must be followed by done.
                    if (sent == total) {
                        sink.done();
                    }
                    return true;
                });
        });
    CurlHttpClient client;
    // Ties the sizes below to the client's default limit; were that changed, the cases would no
    // longer sit on its edge.
    ASSERT_EQ(client.GetLimits().maxBodyBytes, kCap);
    struct Case {
        std::string path;
        HttpOutcome outcome;
    };
    const Case cases[] = {
        {"/sized/" + std::to_string(kCap), HttpOutcome::Success},
        {"/sized/" + std::to_string(kCap + 1), HttpOutcome::DataProcessingError},
        {"/chunked/" + std::to_string(kCap), HttpOutcome::Success},
        {"/chunked/" + std::to_string(kCap + 1), HttpOutcome::DataProcessingError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse response = Get(client, server.Url(c.path));
        EXPECT_EQ(response.outcome, c.outcome) << response.error;
        // A body over the limit is emptied, not cut off at the limit. Exactly the cap still
        // passes, and the cap plus one fails.
        EXPECT_EQ(response.body.size(), c.outcome == HttpOutcome::Success ? kCap : 0u);
    }
}

TEST_F(CurlHttpClientTest, AnAnswerThatNeverComesTimesOutWhileFramesGoOn) {
    RawHttpServer server("", RawHttpServer::Mode::Hold);
    // Connecting to loopback is quick, so the connect limit is left large and it is the total of
    // 300 ms that ends this request.
    CurlHttpClient client({.connect = 10s, .total = 300ms});
    auto operation =
        client.Send({HttpMethod::Get, "http://127.0.0.1:" + std::to_string(server.Port()), {}, {}});
    runner.Frames(20);
    EXPECT_FALSE(operation->IsDone()) << "frames run while the answer is awaited";
    RunUntilDone(*operation);
    EXPECT_EQ(operation->Response().outcome, HttpOutcome::ConnectionError);
    EXPECT_NE(operation->Response().error.find("in time"), std::string::npos)
        << operation->Response().error;
    // The server did receive the request, so the time ran out while waiting for the answer and not
    // while connecting.
    EXPECT_EQ(server.Requests().size(), 1u);
    // The program's own client gives up after 10 s connecting and 20 s in all.
    EXPECT_EQ(CurlHttpClient().GetLimits().connect, 10s);
    EXPECT_EQ(CurlHttpClient().GetLimits().total, 20s);
}

TEST_F(CurlHttpClientTest, AnAbandonedRequestIsCancelled) {
    RawHttpServer server("", RawHttpServer::Mode::Hold);
    CurlHttpClient client;
    auto operation =
        client.Send({HttpMethod::Get, "http://127.0.0.1:" + std::to_string(server.Port()), {}, {}});
    // The server never answers, so after a few frames the request is still in flight and there is
    // something to cancel.
    runner.Frames(3);
    EXPECT_EQ(client.InFlight(), 1u);
    // Letting go of the pointer is the whole cancellation; there is no call for it. By the end of
    // the next frame the client no longer counts the request.
    operation.reset();
    runner.Frame();
    EXPECT_EQ(client.InFlight(), 0u);
}

// The first IPv4 address of this machine that is not loopback, if it has one.
std::optional<std::string> OutsideAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    // Stops at the first match. An interface may come without an address, so the pointer is tested
    // before its family, and the family before the cast to an IPv4 address.
    for (ifaddrs* at = list; at != nullptr && !found; at = at->ifa_next) {
        if (at->ifa_addr != nullptr && at->ifa_addr->sa_family == AF_INET &&
            (at->ifa_flags & IFF_UP) && !(at->ifa_flags & IFF_LOOPBACK)) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(at->ifa_addr)->sin_addr, text,
                      sizeof text);
            // The text is copied into the string here, so the result does not depend on the list
            // freed below.
            found = text;
        }
    }
    freeifaddrs(list);
    return found;
}

TEST_F(CurlHttpClientTest, PlainHttpAwayFromThisMachineIsRefusedWithoutSending) {
    const std::optional<std::string> outside = OutsideAddress();
    if (!outside) {
        GTEST_SKIP() << "this machine has no address but loopback";
    }
    // Listening on all interfaces makes the server reachable at the outside address too. If the
    // client did send, the connection would succeed and be counted.
    RawHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", RawHttpServer::Mode::Reply,
                         "0.0.0.0");
    const std::string port = std::to_string(server.Port());
    CurlHttpClient client;
    const std::string urls[] = {
        "http://" + *outside + ":" + port + "/api",
        "http://127.0.0.1@" + *outside + ":" + port + "/api",
        "ftp://127.0.0.1:" + port + "/",
        "http://127.0.0.1:" + port + "/a b",
        "no address at all",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        auto operation = client.Send({HttpMethod::Get, url, {{"X-Api-Key", "k"}}, {}});
        // Even a refusal known at once is reported in a later frame, so a caller has its handle,
        // and can start waiting, before completion comes.
        EXPECT_FALSE(operation->IsDone()) << "never completed inside Send";
        runner.Frame();
        ASSERT_TRUE(operation->IsDone()) << "refused at the next frame";
        EXPECT_EQ(operation->Response().outcome, HttpOutcome::ConnectionError);
        EXPECT_NE(operation->Response().error.find("nothing sent"), std::string::npos);
    }
    // The same server through loopback is reached, so the refusals above were the client's.
    const HttpResponse allowed = Get(client, "http://localhost:" + port + "/api");
    EXPECT_EQ(allowed.outcome, HttpOutcome::Success) << allowed.error;
    // The one connection is the localhost request just made; the refused ones opened none.
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(CurlHttpClientTest, AHeaderThatWouldSplitTheRequestIsRefused) {
    RawHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    CurlHttpClient client;
    // The line break inside the value would end this header early and make "X-Injected: 1" a
    // header line of its own. The request must fail before any connection is opened.
    auto operation = client.Send({HttpMethod::Get,
                                  "http://127.0.0.1:" + std::to_string(server.Port()),
                                  {{"X-Name", "a\r\nX-Injected: 1"}},
                                  {}});
    RunUntilDone(*operation);
    EXPECT_EQ(operation->Response().outcome, HttpOutcome::ConnectionError);
    EXPECT_EQ(server.Connections(), 0);
}

// A certificate authority of the test's own that has signed a certificate for "localhost" only.
TEST_F(CurlHttpClientTest, TlsChecksThePeersCertificateAndItsHostName) {
    test::TempDir dir;
    const std::string cert = (dir / "cert.pem").string();
    const std::string key = (dir / "key.pem").string();
    // Makes a self-signed certificate, valid for one day, with an unencrypted key. The paths are
    // quoted for the shell, and the host name is given as a subject alternative name, which is
    // what host name checks go by.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
        " -addext subjectAltName=DNS:localhost -keyout '" +
        key + "' -out '" + cert + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    test::LoopbackHttpsServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.Server().is_valid());
    server.Server().Get("/api", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    const std::string port = std::to_string(server.Port());

    // This client has only the default trust, which does not include the certificate just made, so
    // the handshake fails and no body arrives.
    CurlHttpClient trustingTheSystem;
    const HttpResponse unknownAuthority =
        Get(trustingTheSystem, "https://localhost:" + port + "/api");
    EXPECT_EQ(unknownAuthority.outcome, HttpOutcome::ConnectionError);
    EXPECT_EQ(unknownAuthority.body, "");

    // Given the certificate as its authority, a client accepts the same server. Only the trust
    // differs from the request above.
    CurlHttpClient trustingTheTest({}, cert);
    const HttpResponse trusted = Get(trustingTheTest, "https://localhost:" + port + "/api");
    EXPECT_EQ(trusted.outcome, HttpOutcome::Success) << trusted.error;
    EXPECT_EQ(trusted.body, "secret");
    // Same server and same trust, but the certificate names only localhost, so the address does
    // not match.
    const HttpResponse otherName = Get(trustingTheTest, "https://127.0.0.1:" + port + "/api");
    EXPECT_EQ(otherName.outcome, HttpOutcome::ConnectionError)
        << "the name is not the certificate's";
}

TEST(HttpUrlPolicy, OnlyHttpsLeavesThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
        bool loopback;
    };
    const Case cases[] = {
        {"https://leaderboard.example.com/api", true, false},
        {"HTTPS://leaderboard.example.com/api", true, false},
        {"https://127.0.0.1:8443/api", true, true},
        {"http://127.0.0.1:8080/api", true, true},
        {"http://127.255.0.9/api", true, true},
        {"http://[::1]:8080/api", true, true},
        {"http://[::ffff:127.0.0.1]/api", true, true},
        {"http://localhost:8080/api", true, true},
        {"http://LocalHost./api", true, true},
        {"http://example.com/api", false, false},
        {"http://128.0.0.1/api", false, false},
        {"http://[::2]/api", false, false},
        {"http://localhost.example.com/api", false, false},
        {"http://127.0.0.1.example.com/api", false, false},
        {"http://127.0.0.1@example.com/api", false, false},
        {"ftp://127.0.0.1/api", false, true},
        {"file:///etc/passwd", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const HttpUrlCheck check = CheckHttpUrl(c.url);
        EXPECT_EQ(check.allowed, c.allowed) << check.reason;
        EXPECT_EQ(check.loopback, c.loopback);
        // A reason is given exactly when the address is refused.
        EXPECT_EQ(check.reason.empty(), c.allowed);
    }
}

}  // namespace
}  // namespace sevenfold

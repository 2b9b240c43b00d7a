// The executable as operators and scripts start it: its command line, its first line, its
// stop on SIGTERM, its export, and a kill -9 in the middle of a stream of writes.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/ChildProcess.hpp"
#include "tests/server/RawHttp.hpp"
#include "tests/server/ServerFixture.hpp"

namespace sevenfold::test {
namespace {

// Runs the built server binary as a child process and judges it from outside, by exit status, log
// text, HTTP answers and files on disk. Commands expected to end by themselves go through
// ChildProcess::Run. Servers that must stay up go through ServerProgram, which learns the port
// from the log, so a test checks Port() before it builds a client. The restart tests record which
// writes were acknowledged, kill the server, start another on the same database and look for those
// writes there.
const std::string kProgram = std::string(SEVENFOLD_BIN_DIR) + "/sevenfold-leaderboard";

// A file that does not exist yet gives an empty string, so a caller can poll a log before the
// child has created it.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The server program with a home of its own and the test key; waits for its first line.
class ServerProgram {
public:
    // Polls the log every 10 ms, up to 1000 times, and gives up early when the child exits. A
    // failed start is reported as a non-fatal failure and leaves the port at -1, because a
    // constructor cannot end the test.
    ServerProgram(const TempDir& home, const std::vector<std::string>& args,
                  std::vector<std::string> env = {})
        : log_(home.path() / ("server" + std::to_string(next_++) + ".log")) {
        // Port 0 lets the system pick a free port, so the real number has to be read back from the
        // log.
        std::vector<std::string> argv{kProgram, "--listen", "127.0.0.1:0"};
        argv.insert(argv.end(), args.begin(), args.end());
        env.push_back("HOME=" + home.path().string());
        env.push_back("XDG_DATA_HOME=" + (home.path() / "data").string());
        env.push_back("XDG_CONFIG_HOME=" + (home.path() / "config").string());
        // The bare name, without "=", is how a caller asks for no test key.
        if (std::find(env.begin(), env.end(), "SEVENFOLD_LEADERBOARD_KEY") == env.end()) {
            env.push_back(std::string("SEVENFOLD_LEADERBOARD_KEY=") + kTestKey);
        }
        env.push_back("SEVENFOLD_LEADERBOARD_RATE_LIMIT_PER_SECOND=0");
        child_ = std::make_unique<ChildProcess>(argv, env, log_);
        const std::string first = "listening on 127.0.0.1:";
        for (int i = 0; i < 1000 && child_->Running(); ++i) {
            const std::string text = ReadAll(log_);
            const std::size_t at = text.find(first);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                EXPECT_EQ(at, 0u) << "the first line is not the listening line";
                port_ = std::stoi(text.substr(at + first.size()));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the server did not start: " << ReadAll(log_);
    }
    int Port() const { return port_; }
    ChildProcess& Process() { return *child_; }
    std::string Log() const { return ReadAll(log_); }

private:
    // Shared by all instances, so each gets its own log name. A server restarted in the same home
    // would otherwise find its predecessor's listening line and take the old port.
    static inline int next_ = 0;
    std::filesystem::path log_;
    std::unique_ptr<ChildProcess> child_;
    int port_ = -1;
};

TEST(ServerProcessTest, CommandLineMistakesAndAMissingKeyStopItBeforeItStarts) {
    TempDir home;
    const std::string homeEnv = "HOME=" + home.path().string();
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
        const char* says;
    };
    // Expected statuses: 0 for help, 2 for a bad command line or setting, 1 for an export whose
    // database does not exist.
    const Case cases[] = {
        {{"--help"}, {}, 0, "--listen ADDR:PORT"},
        {{}, {"SEVENFOLD_LEADERBOARD_KEY"}, 2, "SEVENFOLD_LEADERBOARD_KEY"},
        {{"--dev"}, {"SEVENFOLD_LEADERBOARD_KEY"}, 2, "no API key"},
        {{"--dev", "--listen", "0.0.0.0:8640"}, {}, 2, "loopback only"},
        {{"--listen", "nowhere"}, {}, 2, "--listen"},
        {{"--database", "mysql://x"}, {}, 2, "sqlite:PATH"},
        {{"--bogus"}, {}, 2, "unknown argument"},
        {{}, {"SEVENFOLD_LEADERBOARD_KEY=short"}, 2, "16 to 256"},
        {{"export", "--database", "sqlite:" + (home.path() / "typo/leaderboard.sqlite3").string()},
         {},
         1,
         "nothing to export: no database at"},
        {{}, {"SEVENFOLD_LEADERBOARD_PAGE_SIZE=0"}, 2, "PAGE_SIZE"},
    };
    for (const Case& test : cases) {
        std::vector<std::string> argv{kProgram};
        argv.insert(argv.end(), test.args.begin(), test.args.end());
        std::vector<std::string> env = test.env;
        env.push_back(homeEnv);
        // No settings file is ever written under this home, which is why plain --dev is expected
        // to find no key.
        env.push_back("XDG_CONFIG_HOME=" + (home.path() / "config").string());
        // The test key is added only when the case mentions the key in neither form, bare name or
        // NAME=value. Otherwise it would hide the missing and the too short key being tested.
        if (std::find(env.begin(), env.end(), "SEVENFOLD_LEADERBOARD_KEY") == env.end() &&
            std::none_of(env.begin(), env.end(), [](const std::string& e) {
                return e.rfind("SEVENFOLD_LEADERBOARD_KEY=", 0) == 0;
            })) {
            env.push_back(std::string("SEVENFOLD_LEADERBOARD_KEY=") + kTestKey);
        }
        const auto log = home.path() / "run.log";
        // Removed before each run, so that a message found below was written by this case and not
        // by an earlier one.
        std::filesystem::remove(log);
        EXPECT_EQ(ChildProcess::Run(argv, env, log), test.status) << test.says;
        EXPECT_NE(ReadAll(log).find(test.says), std::string::npos) << ReadAll(log);
    }
    // XDG_DATA_HOME is not set here, so default data would go below HOME in .local.
    EXPECT_FALSE(std::filesystem::exists(home.path() / ".local")) << "nothing was created";
    EXPECT_FALSE(std::filesystem::exists(home.path() / "typo")) << "nothing was created";
}

TEST(ServerProcessTest, DevModeTakesTheGamesKeyAndAnswersUntilSigterm) {
    TempDir home;
    std::filesystem::create_directories(home.path() / "config/sevenfold");
    // The temporary stream is closed at the end of this statement, so the settings are on disk
    // before the server starts. The folder is created first because ofstream does not create
    // folders.
    std::ofstream(home.path() / "config/sevenfold/leaderboard.json")
        << R"({"url":"http://127.0.0.1:8640/api","key":"dev-key-0123456789abcdefghijklmnopq"})";
    // With the key variable given only as a bare name, the key in the settings file is the one in
    // force: Anna's request carries it and gets 200, Bob's carries the usual test key and gets
    // 401.
    ServerProgram server(home, {"--dev"}, {"SEVENFOLD_LEADERBOARD_KEY"});
    ASSERT_GT(server.Port(), 0);
    EXPECT_EQ(LeaderboardClient(server.Port(), "dev-key-0123456789abcdefghijklmnopq")
                  .Register("Anna", 3)
                  .status,
              200);
    EXPECT_EQ(LeaderboardClient(server.Port()).Register("Bob", 3).status, 401);
    {
        // Refused by the HTTP library before the headers were whole.
        RawConnection raw(server.Port());
        raw.Send("GET /healthz HTTP/1.1\r\nX-Long: " + std::string(9000, 'x') + "\r\n\r\n");
        EXPECT_EQ(RawConnection::Status(raw.ReadToClose()), 400);
    }
    server.Process().Signal(SIGTERM);
    EXPECT_EQ(server.Process().Wait(std::chrono::seconds(10)), 0);
    // Read after the process has ended, so the lines written during its shutdown are included.
    const std::string log = server.Log();
    EXPECT_NE(log.find("POST /api/score 200 "), std::string::npos) << log;
    // The newlines on both sides pin the whole line: a duration after the status instead of "-"
    // would break the match.
    EXPECT_NE(log.find("\nGET /healthz 400 -\n"), std::string::npos)
        << "no time of its own: " << log;
    EXPECT_EQ(log.find("dev-key"), std::string::npos) << "the key is never logged";
    EXPECT_EQ(log.find("Anna"), std::string::npos) << "bodies are never logged";
    EXPECT_TRUE(std::filesystem::exists(home.path() / "data/sevenfold/leaderboard.sqlite3"));
}

TEST(ServerProcessTest, ASecondInstanceOnATakenPortStopsAndTheFirstKeepsIt) {
    TempDir home;
    ServerProgram first(home, {});
    ASSERT_GT(first.Port(), 0);
    const std::string address = "127.0.0.1:" + std::to_string(first.Port());
    const auto log = home.path() / "second.log";
    // The second instance gets a database of its own, so the port is the only thing the two
    // compete for.
    EXPECT_EQ(ChildProcess::Run({kProgram, "--listen", address, "--database",
                                 "sqlite:" + (home.path() / "other.sqlite3").string()},
                                {"HOME=" + home.path().string(),
                                 std::string("SEVENFOLD_LEADERBOARD_KEY=") + kTestKey},
                                log),
              1);
    EXPECT_NE(ReadAll(log).find("cannot listen on " + address), std::string::npos) << ReadAll(log);
    EXPECT_EQ(LeaderboardClient(first.Port()).Register("Anna", 3).status, 200);
}

template <typename Backend>
class ServerRestartTest : public ::testing::Test {
protected:
    // The macro returns from SetUp when it skips or fails, and GoogleTest then does not run the
    // test body.
    void SetUp() override { SEVENFOLD_REQUIRE_BACKEND(Backend); }
    // Lives as long as the test, so the SQLite folder outlasts both the killed server and the
    // restarted one.
    Backend backend_;
};
using Backends = ::testing::Types<SqliteBackend, PostgresBackend>;
struct BackendNames {
    template <typename T>
    static std::string GetName(int) {
        return T::kName;
    }
};
TYPED_TEST_SUITE(ServerRestartTest, Backends, BackendNames);

TYPED_TEST(ServerRestartTest, AKillNineLosesNoAcknowledgedWrite) {
    TempDir home;
    // Asked for once and reused, so that both server runs open the same database.
    const std::string database = this->backend_.Database();
    const std::vector<std::string> args{"--database", database};
    // Large enough for the 200 or so registered names to fit in one list; with a smaller page a
    // kept row could look lost.
    const std::vector<std::string> env{"SEVENFOLD_LEADERBOARD_PAGE_SIZE=1000"};
    int player = 0;
    int bestAcknowledged = 0;
    std::vector<std::string> registered;
    {
        ServerProgram server(home, args, env);
        ASSERT_GT(server.Port(), 0);
        LeaderboardClient setup(server.Port());
        const std::string body = setup.Register("streamer", 0).body;
        // The search text is five characters long, so for "id":7, the parse starts at the 7 and
        // stops at the comma.
        player = std::stoi(body.substr(body.find(R"("id":)") + 5));
        std::atomic<bool> stop = false;
        std::thread stream([&] {
            LeaderboardClient client(server.Port());
            for (int i = 1; !stop; ++i) {
                // Only an answer that reports success counts. Once the server is dead the body is
                // empty and nothing is recorded. Scores rise with each round, so the last one
                // acknowledged is also the highest.
                if (client.Upload(player, i).body.rfind(R"({"state":true)", 0) == 0) {
                    bestAcknowledged = i;
                }
                const std::string name = "n" + std::to_string(i);
                if (client.Register(name, i).body.rfind(R"({"state":true)", 0) == 0) {
                    registered.push_back(name);
                }
            }
        });
        // Kill as soon as a fair number of writes went through, in the middle of the stream.
        for (int i = 0; i < 500 && registered.size() < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The kill comes before the stop flag, so the client is still sending when the server
        // dies. Setting the flag first could let the stream run dry and test only an idle server.
        server.Process().Signal(SIGKILL);
        EXPECT_TRUE(server.Process().Wait(std::chrono::seconds(5)).has_value());
        stop = true;
        // The thread uses locals of this block by reference and must end before they go. The join
        // also makes its last results visible to the checks below.
        stream.join();
    }
    // Without at least one acknowledged upload the comparison below would prove nothing.
    ASSERT_GT(bestAcknowledged, 0);
    ServerProgram restarted(home, args, env);
    ASSERT_GT(restarted.Port(), 0);
    LeaderboardClient client(restarted.Port());
    const std::string list = client.List(player).body;
    // Uploading 0 serves to read the stored total back from the answer, since it cannot beat an
    // earlier positive score.
    const std::string best = client.Upload(player, 0).body;
    const int stored = std::stoi(best.substr(best.find(R"("total":)") + 8));
    // At least, not equal: if 57 was the last score acknowledged, 58 may have been committed just
    // before the kill without its answer arriving.
    EXPECT_GE(stored, bestAcknowledged);
    for (const std::string& name : registered) {
        // The closing quote belongs to the search, so that "n1" is not found inside "n10".
        EXPECT_NE(list.find(R"("userName":")" + name + "\""), std::string::npos) << name;
    }
}

// Several clients at once, so that writes are committed in groups: every acknowledged one of
// every group survives the kill.
TYPED_TEST(ServerRestartTest, AKillNineLosesNoAcknowledgedWriteOfConcurrentClients) {
    TempDir home;
    const std::vector<std::string> args{"--database", this->backend_.Database()};
    const std::vector<std::string> env;
    constexpr int kClients = 8;
    // One list per client, sized before the threads start, so each thread appends only to its own.
    // The shared atomic counter is what the main thread polls.
    std::vector<std::vector<std::string>> registered(kClients);
    {
        ServerProgram server(home, args, env);
        ASSERT_GT(server.Port(), 0);
        std::atomic<bool> stop = false;
        std::atomic<int> acknowledged = 0;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                LeaderboardClient client(server.Port());
                for (int i = 1; !stop; ++i) {
                    // Client number and round make each name unique, as in "c3_17", so a later
                    // refusal can only come from the row stored before the kill.
                    const std::string name = "c" + std::to_string(c) + "_" + std::to_string(i);
                    if (client.Register(name, i).body.rfind(R"({"state":true)", 0) == 0) {
                        registered[c].push_back(name);
                        ++acknowledged;
                    }
                }
            });
        }
        for (int i = 0; i < 1000 && acknowledged < 400; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        server.Process().Signal(SIGKILL);
        EXPECT_TRUE(server.Process().Wait(std::chrono::seconds(5)).has_value());
        stop = true;
        for (std::thread& client : clients) {
            client.join();
        }
        ASSERT_GT(acknowledged, 0);
    }
    ServerProgram restarted(home, args, env);
    ASSERT_GT(restarted.Port(), 0);
    // A name that is kept cannot be registered again.
    LeaderboardClient client(restarted.Port());
    for (const std::vector<std::string>& names : registered) {
        for (const std::string& name : names) {
            // Code 104 is the answer for a taken name. A lost name would be accepted as new
            // instead and fail here. This check needs no list, so the page size does not matter.
            EXPECT_NE(client.Register(name, 0).body.find(R"("code":104)"), std::string::npos)
                << name;
        }
    }
}

TEST(ServerProcessTest, ExportWritesEveryRowAsCsv) {
    TempDir home;
    SqliteBackend backend;
    {
        // The block ends the in-process server before the program opens the same SQLite file.
        RunningServer server(backend.Database());
        LeaderboardClient client(server.Port());
        client.Register("Anna", 30);
        client.Register("=HYPERLINK(\"x\")", 30);
        client.Register("Bob, Jr.", 50);
    }
    const auto log = home.path() / "export.csv";
    EXPECT_EQ(ChildProcess::Run({kProgram, "export", "--database", backend.Database()},
                                {"HOME=" + home.path().string()}, log),
              0);
    // Rows go by falling total, so Bob comes first although his id is 3. The two totals of 30
    // share place 2. Quotes inside a name are doubled, and a name starting with "=" gets a leading
    // apostrophe, which keeps a spreadsheet from running it as a formula.
    EXPECT_EQ(ReadAll(log),
              "id,gameType,userName,total,order\r\n"
              "3,2,\"Bob, Jr.\",50,1\r\n"
              "1,2,\"Anna\",30,2\r\n"
              "2,2,\"'=HYPERLINK(\"\"x\"\")\",30,2\r\n");
}

}  // namespace
}  // namespace sevenfold::test

// The SQLite store commits the writes that wait together in one transaction: a refused write
// of such a group changes nothing, and the others of the group are kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <latch>
#include <thread>
#include <vector>

#include "tests/server/ServerFixture.hpp"

namespace sevenfold::test {
namespace {

using server::StoreOutcome;
using Status = StoreOutcome::Status;

TEST(SqliteGroupCommitTest, ARefusedWriteOfAGroupUndoesOnlyItself) {
    SqliteBackend backend;
    const std::string path = backend.Database().substr(7);
    std::string error;
    std::unique_ptr<server::ScoreStore> store = server::OpenStore(backend.Database(), 8, error);
    ASSERT_TRUE(store) << error;
    const int anna = store->Register(2, "Anna", "anna", 10).row.id;
    const int bob = store->Register(2, "Bob", "bob", 20).row.id;

    // Another connection holds the write lock, so that the writes below gather into a group
    // while the store waits for the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    struct Write {
        std::function<StoreOutcome()> run;
        Status expected;
    };
    const std::vector<Write> writes = {
        {[&] { return store->Register(2, "Carl", "carl", 5); }, Status::Done},
        {[&] { return store->Register(2, "ANNA", "anna", 99); }, Status::NameTaken},
        {[&] { return store->Register(2, "Dora", "dora", 7); }, Status::Done},
        {[&] { return store->UploadScore(anna, 2, 50); }, Status::Done},
        {[&] { return store->UploadScore(999, 2, 50); }, Status::UnknownId},
        {[&] { return store->Rename(bob, 2, "Bob", "anna", "anna"); }, Status::NameTaken},
        {[&] { return store->Rename(bob, 2, "Wrong", "Bobby", "bobby"); }, Status::WrongOldName},
        {[&] { return store->Register(2, "Emil", "emil", 9); }, Status::Done},
    };
    std::vector<StoreOutcome> outcomes(writes.size());
    std::latch started(static_cast<std::ptrdiff_t>(writes.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        threads.emplace_back([&, i] {
            started.count_down();
            outcomes[i] = writes[i].run();
        });
    }
    started.wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(outcomes[i].status, writes[i].expected) << "write " << i;
    }
    EXPECT_EQ(outcomes[3].row.total, 50);

    // What the file holds once the store is gone: the accepted writes, nothing of the others.
    store.reset();
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT user_name, total FROM players ORDER BY id", -1,
                                 &rows, nullptr),
              SQLITE_OK);
    std::string table;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        table += std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))) + "=" +
                 std::to_string(sqlite3_column_int(rows, 1)) + " ";
    }
    sqlite3_finalize(rows);
    sqlite3_close(other);
    for (const char* row : {"Anna=50 ", "Bob=20 ", "Carl=5 ", "Dora=7 ", "Emil=9 "}) {
        EXPECT_NE(table.find(row), std::string::npos) << row << " in " << table;
    }
    EXPECT_EQ(table.find("ANNA"), std::string::npos) << table;
    EXPECT_EQ(table.find("Bobby"), std::string::npos) << table;
}

// Many racing registrations of one name, gathered into groups: exactly one wins.
TEST(SqliteGroupCommitTest, ExactlyOneOfManyConcurrentRegistrationsOfANameWins) {
    SqliteBackend backend;
    constexpr int kThreads = 16;
    server::ServerSettings settings = TestSettings();
    settings.threads = kThreads;
    RunningServer server(backend.Database(), settings);
    std::vector<std::string> bodies(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            LeaderboardClient client(server.Port());
            start.arrive_and_wait();
            bodies[i] = client.Register(i % 2 == 0 ? "Racer" : "racer", i).body;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // An answer lost on the way (a connection refused under the burst) is no answer; the
    // table tells how many won.
    int accepted = 0;
    for (const std::string& body : bodies) {
        if (body.rfind(R"({"state":true)", 0) == 0) {
            ++accepted;
        } else if (!body.empty()) {
            EXPECT_EQ(body, R"({"state":false,"code":104,"message":"THERE IS SUCH A USER!",)"
                            R"("data":null})");
        }
    }
    EXPECT_LE(accepted, 1);
    const std::string list = LeaderboardClient(server.Port()).List(0).body;
    const auto rows = [&list](const std::string& name) {
        int count = 0;
        const std::string key = R"("userName":")" + name + "\"";
        for (std::size_t at = list.find(key); at != std::string::npos;
             at = list.find(key, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(rows("Racer") + rows("racer"), 1) << list;
}

}  // namespace
}  // namespace sevenfold::test

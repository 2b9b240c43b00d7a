// The PostgreSQL store as many instances and a database that comes and goes meet it.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <latch>
#include <thread>
#include <vector>

#include "tests/server/ServerFixture.hpp"

namespace sevenfold::test {
namespace {

using Status = server::StoreOutcome::Status;

// Ends every other client connection of the cluster, as a database restart or an
// administrator would, and waits until they are gone.
void EndOtherConnections(const std::string& url) {
    PGconn* admin = PQconnectdb(url.c_str());
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
    // The query leaves out its own backend, or it would end itself before answering. The second
    // argument makes PostgreSQL wait up to 5000 ms for each process to be gone, so the next store
    // call cannot meet a connection that is still closing.
    PGresult* result = PQexec(admin,
                              "SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                              "WHERE pid <> pg_backend_pid() AND backend_type = 'client backend'");
    EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQerrorMessage(admin);
    // One row comes back for each connection addressed. With none, the test would go on without
    // having cut anything.
    EXPECT_GE(PQntuples(result), 1);
    PQclear(result);
    PQfinish(admin);
}

// The store is opened and used once before the cut, so it holds a connection that has been ended
// without its knowledge. The calls that follow must succeed without the caller opening the store
// again.
TEST(PostgresStoreTest, AConnectionTheDatabaseEndedIsMadeAgain) {
    SEVENFOLD_REQUIRE_BACKEND(PostgresBackend);
    const std::string url = PostgresBackend().Database();
    std::string error;
    std::unique_ptr<server::ScoreStore> store = server::OpenStore(url, 1, error);
    ASSERT_TRUE(store) << error;
    const int anna = store->Register(1, "Anna", "anna", 10).row.id;

    EndOtherConnections(url);
    // This is the first call to meet the dead connection; it has to finish its work, not merely
    // report the loss and leave the next call to succeed.
    const auto first = store->UploadScore(anna, 1, 30);
    const auto second = store->Register(1, "Bob", "bob", 20);
    EXPECT_EQ(first.status, Status::Done);
    EXPECT_EQ(second.status, Status::Done);
    const server::ScorePage page = store->Page(1, anna, 0, 10);
    ASSERT_FALSE(page.failed);
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.rows[0].userName, std::optional<std::string>("Anna"));
    // Anna registered with 10, so 30 shows that the upload just after the cut was really stored.
    // It also puts her ahead of Bob's 20.
    EXPECT_EQ(page.rows[0].total, 30);
}

TEST(PostgresStoreTest, InstancesStartingTogetherOnANewDatabaseAllOpen) {
    SEVENFOLD_REQUIRE_BACKEND(PostgresBackend);
    constexpr int kInstances = 8;
    // Whether the instances collide depends on timing, so the start is repeated, each round with a
    // database address of its own.
    for (int round = 0; round < 20; ++round) {
        const std::string url = PostgresBackend().Database();
        std::vector<std::string> errors(kInstances);
        std::vector<std::unique_ptr<server::ScoreStore>> stores(kInstances);
        std::latch start(kInstances);
        std::vector<std::thread> threads;
        for (int i = 0; i < kInstances; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                // Each thread fills only its own slot of the two vectors, which are sized in
                // advance and read after the joins.
                stores[i] = server::OpenStore(url, 1, errors[i]);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (int i = 0; i < kInstances; ++i) {
            EXPECT_TRUE(stores[i]) << "round " << round << ": " << errors[i];
        }
    }
}

}  // namespace
}  // namespace sevenfold::test

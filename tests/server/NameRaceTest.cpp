// Two instances on one PostgreSQL database racing for one name: the database decides.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "tests/server/ServerFixture.hpp"

namespace sevenfold::test {
namespace {

// Both servers get the same database address, so nothing in the memory of one can settle a clash
// with the other. Race sends the requests through both and Accepted counts the winners.
class NameRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SEVENFOLD_REQUIRE_BACKEND(PostgresBackend);
        const std::string database = PostgresBackend().Database();
        server::ServerSettings settings = TestSettings();
        // Each instance receives 16 of the 32 requests. With as many threads and connections, they
        // need not queue behind each other, which would hide the race.
        settings.threads = 16;
        settings.databaseConnections = 16;
        first_ = std::make_unique<RunningServer>(database, settings);
        second_ = std::make_unique<RunningServer>(database, settings);
    }

    // Runs `request` on 32 threads at once, half against each instance; answers the bodies.
    template <typename Request>
    std::vector<std::string> Race(Request request) {
        constexpr int kThreads = 32;
        std::vector<std::string> bodies(kThreads);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            // The index is copied because the loop goes on changing it; the rest may be captured
            // by reference since every thread is joined before Race returns. Each thread writes
            // only its own element of a vector sized beforehand, so no lock is needed.
            threads.emplace_back([&, i] {
                LeaderboardClient client(i % 2 == 0 ? first_->Port() : second_->Port());
                // The client is made before the wait, so that only the request itself falls into
                // the race.
                start.arrive_and_wait();
                bodies[i] = request(client, i).body;
            });
        }
        for (std::thread& t : threads) {
            t.join();
        }
        return bodies;
    }
    // Counts the bodies that begin with a true state. Any other must be exactly the "name taken"
    // answer, so a loser that gets a database error fails the test instead of passing as a
    // refusal.
    static int Accepted(const std::vector<std::string>& bodies) {
        int accepted = 0;
        for (const std::string& body : bodies) {
            if (body.rfind(R"({"state":true)", 0) == 0) {
                ++accepted;
            } else {
                EXPECT_EQ(body, R"({"state":false,"code":104,"message":"THERE IS SUCH A USER!",)"
                                R"("data":null})");
            }
        }
        return accepted;
    }

    std::unique_ptr<RunningServer> first_;
    std::unique_ptr<RunningServer> second_;
};

TEST_F(NameRaceTest, ExactlyOneOfManyConcurrentRegistrationsOfANameWins) {
    // The three spellings differ only in letter case and must count as one name.
    const auto bodies = Race([](LeaderboardClient& client, int i) {
        return client.Register(i % 3 == 0 ? "Racer" : i % 3 == 1 ? "racer" : "RACER", i);
    });
    EXPECT_EQ(Accepted(bodies), 1);
}

TEST_F(NameRaceTest, ExactlyOneOfManyConcurrentRenamesToANameWins) {
    LeaderboardClient setup(first_->Port());
    std::vector<int> ids;
    for (int i = 0; i < 32; ++i) {
        const std::string body = setup.Register("p" + std::to_string(i), i).body;
        // The offset 5 is the length of the text "id": with its quotes and colon; stoi then stops
        // at the comma after the number.
        ids.push_back(std::stoi(body.substr(body.find(R"("id":)") + 5)));
    }
    const auto bodies = Race([&ids](LeaderboardClient& client, int i) {
        // Each thread renames its own player and gives the right old name, so the shared new name
        // is the only ground for refusal.
        return client.Rename(ids[i], "p" + std::to_string(i), i % 2 == 0 ? "Winner" : "WINNER");
    });
    EXPECT_EQ(Accepted(bodies), 1);
}

}  // namespace
}  // namespace sevenfold::test

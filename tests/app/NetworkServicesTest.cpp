#include "app/backends/NetworkServices.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "common/LoopbackHttpServer.hpp"
#include "common/TempDir.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Services.hpp"
#include "shell/GameBoot.hpp"

namespace sevenfold {
namespace {

// Sets an environment variable for the test's duration and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) {
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(NetworkServices, TheBootInstallsTheRealClientNetworkAndSettingsForItsLifetime) {
    test::LoopbackHttpServer server;
    server.Server().Get(
        "/api/scorelist/0/2", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("X-Api-Key"), "text/plain");
        });
    test::TempDir config;
    const ScopedVariable home("XDG_CONFIG_HOME", config.Path().string());
    const ScopedVariable url("SEVENFOLD_LEADERBOARD_URL", server.Url("/api"));
    const ScopedVariable key("SEVENFOLD_LEADERBOARD_KEY", "k-123");
    HeadlessRunner runner;
    {
        NetworkServices network;
        const GameBoot boot(
            {.devices = {.http = &network.Http(),
                         .network = &network.Network(),
                         .leaderboard = &network.Leaderboard()},
             .contentRoot = std::filesystem::path(SEVENFOLD_SOURCE_DIR) / "content"});
        EXPECT_EQ(Services::Leaderboard(), (LeaderboardSettings{server.Url("/api"), "k-123"}));
        EXPECT_EQ(&Services::Http(), &network.Http());
        EXPECT_TRUE(Services::Network().IsReachable()) << "a service on this machine is reachable";

        auto operation = Services::Http().Send({HttpMethod::Get,
                                                Services::Leaderboard().url + "/scorelist/0/2",
                                                {{"X-Api-Key", Services::Leaderboard().key}},
                                                {}});
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!operation->IsDone() && std::chrono::steady_clock::now() < giveUp) {
            runner.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(operation->Response().outcome, HttpOutcome::Success);
        EXPECT_EQ(operation->Response().body, "k-123");

        network.Network().Force(Reachability::NotReachable);
        EXPECT_FALSE(Services::Network().IsReachable());
    }
    EXPECT_FALSE(Services::Leaderboard().IsSetUp()) << "taken back with the boot";
    EXPECT_EQ(dynamic_cast<CurlHttpClient*>(&Services::Http()), nullptr);
}

}  // namespace
}  // namespace sevenfold

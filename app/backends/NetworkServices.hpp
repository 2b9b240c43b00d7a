#pragma once

#include "app/backends/CurlHttpClient.hpp"
#include "app/backends/SystemReachability.hpp"
#include "platform/ForcedReachability.hpp"
#include "platform/LeaderboardSettings.hpp"

namespace sevenfold {

// The network side of the device services for one run of the program: reads the leaderboard
// settings (one log line) and makes the HTTP client and the system's network state (which
// counts a leaderboard on this machine as reachable), for the game's boot to install. Made
// before the boot and destroyed after it.
//
// Implemented: the real client, the real network state, forcing it up or down (Network()).
// Missing: nothing of its own; see the parts' headers.
//
// Main thread only.
class NetworkServices {
public:
    NetworkServices();
    ~NetworkServices();
    NetworkServices(const NetworkServices&) = delete;
    NetworkServices& operator=(const NetworkServices&) = delete;

    const LeaderboardSettings& Leaderboard() const { return settings_; }
    CurlHttpClient& Http() { return http_; }
    ForcedReachability& Network() { return network_; }

private:
    LeaderboardSettings settings_;
    CurlHttpClient http_;
    SystemReachability system_;
    ForcedReachability network_;
};

}  // namespace sevenfold

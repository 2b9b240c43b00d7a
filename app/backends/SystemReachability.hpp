#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/NetworkReachability.hpp"

namespace sevenfold {

// Where the kernel's routing tables are read (tests give files of their own).
struct RouteTableFiles {
    std::filesystem::path ipv4 = "/proc/net/route";
    std::filesystem::path ipv6 = "/proc/net/ipv6_route";
};

// The system's own view of whether the network can be reached, from its routing tables.
//
// Implemented: reachable when the kernel has a usable default route (IPv4 /proc/net/route or
// IPv6 /proc/net/ipv6_route: up, not a reject route, not through the loopback interface), or a
// route to the service's host when that host is an address, or always when the service's host
// is this machine (a local service needs no network). Through a mobile-data interface (wwan*,
// wwp*, rmnet*, ccmni*, ppp*) it is ViaCarrierData, otherwise ViaLocalAreaNetwork (a LAN route
// wins over a mobile one). When neither table can be read the answer is ViaLocalAreaNetwork:
// without a way to tell, requests are tried and report their own failure.
// Each answer is kept for one second, so asking every frame costs a clock read; a fresh answer
// reads two small kernel tables from memory (no disk, no network, never blocks).
// Missing: asking a resolver (a network whose only way out is a proxy without a default route
// is seen as down), notifications when the network changes.
//
// Main thread only. Nothing is thrown.
class SystemReachability : public NetworkReachability {
public:
    using RouteTables = RouteTableFiles;
    static constexpr std::chrono::seconds kAnswerKeptFor{1};

    // `serviceHost`: the host of the service the game talks to (empty for none).
    explicit SystemReachability(std::string serviceHost = {}, RouteTables tables = {});

    Reachability Current() const override;

    // The answer for the given table texts (as the kernel writes them); a table that could
    // not be read is passed as nothing.
    static Reachability FromTables(const std::string* ipv4Table, const std::string* ipv6Table,
                                   std::string_view serviceHost);

private:
    using Clock = std::chrono::steady_clock;

    std::string serviceHost_;
    RouteTables tables_;
    mutable Reachability answer_ = Reachability::NotReachable;
    mutable Clock::time_point answeredAt_;
    mutable bool answered_ = false;
};

}  // namespace sevenfold

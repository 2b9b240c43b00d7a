/*
 * Checks how the way out to the network is worked out from text laid out like Linux's
 * /proc/net/route and /proc/net/ipv6_route. Made-up tables are written to a temporary folder and
 * read through SystemReachability, and the machine's real tables are compared with what FromTables
 * makes of the same text. The last test lays ForcedReachability over a source with a fixed answer
 * and drives it with script commands.
 */
#include "app/backends/SystemReachability.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "common/ReadText.hpp"
#include "common/TempDir.hpp"
#include "platform/ForcedReachability.hpp"
#include "platform/HeadlessRunner.hpp"
#include "shell/ScriptPlayer.hpp"

namespace sevenfold {
namespace {

const std::string kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// IPv4 rows: interface, destination, gateway, flags, mask (addresses as the kernel prints them).
std::string V4(const char* iface, const char* destination, const char* flags, const char* mask) {
    return std::string(iface) + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t0\t" + mask +
           "\t0\t0\t0\n";
}
// IPv6 rows: destination, prefix length, flags, interface.
std::string V6(const char* destination, const char* prefix, const char* flags, const char* iface) {
    // Here addresses are 32 hexadecimal digits in reading order without colons, and the prefix
    // length is hexadecimal too: 40 means 64 bits.
    return std::string(destination) + " " + prefix +
           " 00000000000000000000000000000000 00 fd000000000000000000000000000001 00000400 "
           "00000002 00000000 " +
           flags + " " + iface + "\n";
}
// With a prefix length of 00 this address matches every destination, which makes the row a default
// route.
const char* kZero6 = "00000000000000000000000000000000";
// The loopback reject route every Linux has: never a way out.
const std::string kLoopbackReject6 = V6(kZero6, "00", "00200200", "lo");

TEST(SystemReachability, ReadsTheWayOutFromTheRoutingTables) {
    using R = Reachability;
    struct Case {
        const char* name;
        // Without a value the file is not created at all, which is not the same as a table that
        // has no routes.
        std::optional<std::string> ipv4;
        std::optional<std::string> ipv6;
        // An empty host asks for a default route; a named one needs only a route that covers its
        // address.
        const char* serviceHost;
        Reachability expected;
    };
    const Case cases[] = {
        {"a default route over Ethernet",
         kIpv4Header + V4("eth0", "00000000", "0003", "00000000") +
             V4("eth0", "000200C0", "0001", "00FFFFFF"),
         kLoopbackReject6, "", R::ViaLocalAreaNetwork},
        {"no route at all", kIpv4Header, kLoopbackReject6, "", R::NotReachable},
        {"only a local network, no default route",
         kIpv4Header + V4("eth0", "0001A8C0", "0001", "00FFFFFF"), kLoopbackReject6, "",
         R::NotReachable},
        {"a service on that local network",
         kIpv4Header + V4("eth0", "0001A8C0", "0001", "00FFFFFF"), kLoopbackReject6, "192.168.1.20",
         R::ViaLocalAreaNetwork},
        {"a service off that local network",
         kIpv4Header + V4("eth0", "0001A8C0", "0001", "00FFFFFF"), kLoopbackReject6, "10.0.0.5",
         R::NotReachable},
        {"a default route that is down", kIpv4Header + V4("eth0", "00000000", "0002", "00000000"),
         kLoopbackReject6, "", R::NotReachable},
        {"a default reject route", kIpv4Header + V4("eth0", "00000000", "0201", "00000000"),
         kLoopbackReject6, "", R::NotReachable},
        {"a default route through loopback", kIpv4Header + V4("lo", "00000000", "0003", "00000000"),
         kLoopbackReject6, "", R::NotReachable},
        {"mobile data", kIpv4Header + V4("wwan0", "00000000", "0003", "00000000"), kLoopbackReject6,
         "", R::ViaCarrierData},
        {"mobile data and Wi-Fi",
         kIpv4Header + V4("wwan0", "00000000", "0003", "00000000") +
             V4("wlan0", "00000000", "0003", "00000000"),
         kLoopbackReject6, "", R::ViaLocalAreaNetwork},
        {"an IPv6 default route only", kIpv4Header,
         V6(kZero6, "00", "00000003", "eth0") + kLoopbackReject6, "", R::ViaLocalAreaNetwork},
        {"an IPv6 service on its local prefix", kIpv4Header,
         V6("fd000000000000000000000000000000", "40", "00000001", "eth0") + kLoopbackReject6,
         "fd00::5", R::ViaLocalAreaNetwork},
        {"a service on this machine needs no network", kIpv4Header, kLoopbackReject6, "localhost",
         R::ViaLocalAreaNetwork},
        {"text that is no routing table", std::string("\x01\xff garbage\n00000000 zz\n"),
         std::string("short line\n"), "", R::NotReachable},
        {"no table can be read: requests are tried", std::nullopt, std::nullopt, "",
         R::ViaLocalAreaNetwork},
        {"one table can be read", std::nullopt, kLoopbackReject6, "", R::NotReachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        if (c.ipv4) {
            std::ofstream(dir / "route", std::ios::binary) << *c.ipv4;
        }
        if (c.ipv6) {
            std::ofstream(dir / "ipv6_route", std::ios::binary) << *c.ipv6;
        }
        const SystemReachability reachability(c.serviceHost, {dir / "route", dir / "ipv6_route"});
        EXPECT_EQ(reachability.Current(), c.expected);
    }
}

TEST(SystemReachability, TheMachinesOwnTablesAreRead) {
    const SystemReachability system;
    const std::string ipv4 = test::ReadText("/proc/net/route");
    const std::string ipv6 = test::ReadText("/proc/net/ipv6_route");
    // The right answer depends on the machine running the test, so no fixed value is expected,
    // only the same one for the same text.
    EXPECT_EQ(system.Current(), SystemReachability::FromTables(&ipv4, &ipv6, ""));
    // Asking again must give the same answer, so one reading may leave nothing behind that spoils
    // the next.
    EXPECT_EQ(system.Current(), system.Current());
}

TEST(ForcedReachability, ScriptsForceTheNetworkUpAndDown) {
    FixedReachability system(Reachability::ViaCarrierData);
    // Keeps following `system`: the Set calls below change what it would answer when nothing is
    // forced.
    ForcedReachability network(system);
    HeadlessRunner runner;
    ScriptPlayer player(runner, &network);
    std::string output;
    EXPECT_EQ(network.Current(), Reachability::ViaCarrierData) << "the system's view at first";

    // Run returns nullopt for success and an error otherwise.
    ASSERT_EQ(player.Run({.kind = ScriptCommand::Kind::Net, .networkUp = false}, output),
              std::nullopt);
    EXPECT_FALSE(network.IsReachable());
    system.Set(Reachability::ViaLocalAreaNetwork);
    EXPECT_FALSE(network.IsReachable()) << "forced down whatever the system says";

    ASSERT_EQ(player.Run({.kind = ScriptCommand::Kind::Net, .networkUp = true}, output),
              std::nullopt);
    // The source now says the opposite of what is forced, so a true answer can come only from the
    // script.
    system.Set(Reachability::NotReachable);
    EXPECT_TRUE(network.IsReachable());

    // Forcing nothing lifts the override, and the NotReachable set above shows through.
    network.Force(std::nullopt);
    EXPECT_FALSE(network.IsReachable()) << "handed back to the system";
    EXPECT_EQ(output, "");

    // A player built without a network has nothing to force, so the same command must return an
    // error.
    ScriptPlayer withoutNetwork(runner);
    EXPECT_NE(withoutNetwork.Run({.kind = ScriptCommand::Kind::Net, .networkUp = true}, output),
              std::nullopt);
}

}  // namespace
}  // namespace sevenfold

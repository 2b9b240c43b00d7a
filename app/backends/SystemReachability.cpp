/*
 * Answers whether the network can be reached by parsing the text of the kernel's IPv4 and IPv6
 * routing tables. Current re-reads both tables once its kept answer has expired and passes the
 * texts to FromTables. That settles a loopback host or two unreadable tables at once, and
 * otherwise scans IPv4, then IPv6, with one shared `best` that Note can only improve. Rows that do
 * not parse are skipped, so a damaged line costs one route and not the whole answer.
 */
#include "app/backends/SystemReachability.hpp"

#include <arpa/inet.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "app/backends/HttpUrlPolicy.hpp"

namespace sevenfold {
namespace {

constexpr std::uint32_t kRouteUp = 0x0001;
constexpr std::uint32_t kRouteReject = 0x0200;
// The kernel tables are a few lines each; anything longer is not one.
constexpr std::size_t kMaxTableBytes = 1 << 20;

// Nothing means the file could not be opened or is too long. An empty file gives an empty string
// instead, which counts as a table without routes.
std::optional<std::string> ReadTable(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    // The last, short read sets the stream's fail state, so gcount is what keeps that tail from
    // being lost.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxTableBytes) {
            return std::nullopt;
        }
    }
    return text;
}

std::vector<std::vector<std::string>> Rows(const std::string& table) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> row;
        std::string word;
        while (words >> word) {
            row.push_back(word);
        }
        if (!row.empty()) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// The whole word must be hex digits, so the IPv4 heading row drops out here: "Destination" stops
// parsing at its 's'. The length check also refuses nine or more digits whose leading zeros would
// let the value fit.
std::optional<std::uint32_t> Hex32(const std::string& text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || text.size() > 8) {
        return std::nullopt;
    }
    return value;
}

// Two digits make one byte, in the order written, which is also the order of in6_addr's s6_addr:
// "fe80..." starts with 0xFE, 0x80.
std::optional<std::array<std::uint8_t, 16>> Hex128(const std::string& text) {
    if (text.size() != 32) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < 16; ++i) {
        const auto [end, error] =
            std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
        if (error != std::errc() || end != text.data() + 2 * i + 2) {
            return std::nullopt;
        }
    }
    return bytes;
}

bool IsMobileInterface(std::string_view name) {
    for (std::string_view prefix : {"wwan", "wwp", "rmnet", "ccmni", "ppp"}) {
        if (name.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// The best way out seen so far: a LAN route wins over a mobile one.
void Note(Reachability& best, std::string_view interfaceName) {
    const Reachability way = IsMobileInterface(interfaceName) ? Reachability::ViaCarrierData
                                                              : Reachability::ViaLocalAreaNetwork;
    // A mobile route only replaces NotReachable, while a LAN route replaces anything, so the order
    // of the rows and tables does not matter.
    if (best == Reachability::NotReachable || way == Reachability::ViaLocalAreaNetwork) {
        best = way;
    }
}

bool Usable(std::uint32_t flags, std::string_view interfaceName) {
    return (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0 && interfaceName != "lo";
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, addresses as the
// kernel holds them in memory (so they compare directly with inet_pton's).
void ScanIpv4(const std::string& table, const std::optional<in_addr>& host, Reachability& best) {
    for (const auto& row : Rows(table)) {
        if (row.size() < 8) {
            continue;
        }
        const auto destination = Hex32(row[1]);
        const auto flags = Hex32(row[3]);
        const auto mask = Hex32(row[7]);
        if (!destination || !flags || !mask || !Usable(*flags, row[0])) {
            continue;
        }
        const bool toDefault = *destination == 0 && *mask == 0;
        const bool toHost = host && (host->s_addr & *mask) == *destination;
        if (toDefault || toHost) {
            Note(best, row[0]);
        }
    }
}

// Compares whole bytes first, then the leading bits of the next one: 20 bits take 8, 8 and 4, the
// last with mask 0xF0. Zero bits match every host.
bool PrefixMatches(const std::array<std::uint8_t, 16>& network, unsigned bits,
                   const in6_addr& host) {
    for (unsigned i = 0; i < 16 && bits > 0; ++i) {
        const unsigned take = bits >= 8 ? 8 : bits;
        const auto mask = static_cast<std::uint8_t>(0xFF << (8 - take));
        if ((host.s6_addr[i] & mask) != (network[i] & mask)) {
            return false;
        }
        bits -= take;
    }
    return true;
}

// Destination PrefixLength Source SourcePrefixLength NextHop Metric RefCnt Use Flags Iface.
void ScanIpv6(const std::string& table, const std::optional<in6_addr>& host, Reachability& best) {
    for (const auto& row : Rows(table)) {
        if (row.size() < 10) {
            continue;
        }
        const auto destination = Hex128(row[0]);
        const auto prefix = Hex32(row[1]);
        const auto flags = Hex32(row[8]);
        // The prefix length is hexadecimal too ("40" is 64). Above 128 it cannot describe an IPv6
        // network, so the row is skipped.
        if (!destination || !prefix || *prefix > 128 || !flags || !Usable(*flags, row[9])) {
            continue;
        }
        const bool toDefault = *prefix == 0;
        const bool toHost = host && PrefixMatches(*destination, *prefix, *host);
        if (toDefault || toHost) {
            Note(best, row[9]);
        }
    }
}

}  // namespace

SystemReachability::SystemReachability(std::string serviceHost, RouteTables tables)
    : serviceHost_(std::move(serviceHost)), tables_(std::move(tables)) {}

Reachability SystemReachability::Current() const {
    const Clock::time_point now = Clock::now();
    // answered_ forces the first read, since answeredAt_ holds no real time before it.
    if (!answered_ || now - answeredAt_ >= kAnswerKeptFor) {
        const std::optional<std::string> ipv4 = ReadTable(tables_.ipv4);
        const std::optional<std::string> ipv6 = ReadTable(tables_.ipv6);
        answer_ = FromTables(ipv4 ? &*ipv4 : nullptr, ipv6 ? &*ipv6 : nullptr, serviceHost_);
        answeredAt_ = now;
        answered_ = true;
    }
    return answer_;
}

Reachability SystemReachability::FromTables(const std::string* ipv4Table,
                                            const std::string* ipv6Table,
                                            std::string_view serviceHost) {
    if (!serviceHost.empty() && IsLoopbackHost(serviceHost)) {
        return Reachability::ViaLocalAreaNetwork;
    }
    // This needs both tables to be unreadable. With just one missing, the other decides alone and
    // may well answer NotReachable.
    if (ipv4Table == nullptr && ipv6Table == nullptr) {
        return Reachability::ViaLocalAreaNetwork;
    }
    const std::string host(serviceHost);
    std::optional<in_addr> host4;
    std::optional<in6_addr> host6;
    // A host name or an empty host parses as neither family and leaves both empty, so only default
    // routes can then count.
    if (in_addr v4{}; inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        host4 = v4;
    } else if (in6_addr v6{}; inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        host6 = v6;
    }
    Reachability best = Reachability::NotReachable;
    if (ipv4Table != nullptr) {
        ScanIpv4(*ipv4Table, host4, best);
    }
    if (ipv6Table != nullptr) {
        ScanIpv6(*ipv6Table, host6, best);
    }
    return best;
}

}  // namespace sevenfold

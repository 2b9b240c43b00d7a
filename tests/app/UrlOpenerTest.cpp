/*
 * Checks which addresses the opener accepts as web links, and that an accepted one reaches a
 * separate program unchanged. The address check is tested alone first, then through real child
 * processes, so these tests need a POSIX shell and a writable temporary folder.
 */
#include "app/backends/UrlOpener.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/common/TempDir.hpp"

namespace sevenfold {
namespace {

TEST(UrlOpenerTest, OnlyWebAddressesWithAHostAreAccepted) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://example.com", true},
        {"http://example.com/path?q=1#top", true},
        {"HTTPS://Example.com", true},
        {"https://example.com/a;b$(c)`d`&e|f'g\"h", true},
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nsecond", false},
        {"-https://example.com", false},
        {" https://example.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UrlOpener::IsWebUrl(c.url), c.accepted) << c.url;
    }
    // The address is well formed but 5020 characters long (20 plus 5000), so only its length can
    // get it refused.
    EXPECT_FALSE(UrlOpener::IsWebUrl("https://example.com/" + std::string(5000, 'a')));
}

// The opener is started for real; a small script stands in for the desktop's browser
// launcher and records the arguments it was given.
TEST(UrlOpenerTest, StartsTheOpenerWithTheAddressAsItsOneArgument) {
    const test::TempDir dir;
    const auto script = dir / "opener";
    const auto record = dir / "arguments";
    const auto trap = dir / "pwned";
    // The script writes to a .tmp file and renames it, so the record never appears half written to
    // the loop that waits for it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string()
                          << ".tmp'\nmv '" << record.string() << ".tmp' '" << record.string()
                          << "'\n";
    chmod(script.c_str(), 0755);

    // If a shell ever parsed the address, the semicolon or the $(...) would run touch and create
    // the trap file. ${IFS} stands in for a blank, which the address check refuses.
    const std::string url = "https://example.com/a;touch${IFS}" + trap.string() +
                            "?x=$(touch${IFS}" + trap.string() + ")&y='q'";
    ASSERT_TRUE(UrlOpener::IsWebUrl(url));
    const UrlOpener opener(script.string());
    ASSERT_TRUE(opener.Open(url));
    // Open does not hand back the script's output, so poll for up to 5 seconds (500 waits of 10
    // ms).
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record);
    const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(got, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(trap));
}

TEST(UrlOpenerTest, RefusedAddressesAndMissingOpenersStartNothing) {
    const test::TempDir dir;
    const UrlOpener missing((dir / "no-such-opener").string());
    EXPECT_FALSE(missing.Open("https://example.com"));
    // This opener exists, so the refusal below can only come from the address.
    const UrlOpener opener("true");
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(opener.Open("https://example.com"));
}

}  // namespace
}  // namespace sevenfold

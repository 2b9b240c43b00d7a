#pragma once

#include <string>
#include <string_view>

namespace sevenfold {

// Opens web addresses in the desktop's browser by starting its opener program.
//
// Implemented: only http and https addresses with a host and no spaces or control characters
// are opened (anything else is refused with a warning: no files, no other schemes); the opener
// is started directly (posix_spawnp, found on PATH) with the address as its one argument, so
// no shell ever reads the address; the opener's exit is collected in the background.
// Missing: reporting whether a browser really opened (openers hand off and exit at once).
//
// Any thread. Nothing is thrown.
class UrlOpener {
public:
    // `program` is started with the address as its only argument.
    explicit UrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

    static bool IsWebUrl(std::string_view url);
    // Whether the opener was started.
    bool Open(std::string_view url) const;

private:
    std::string program_;
};

}  // namespace sevenfold

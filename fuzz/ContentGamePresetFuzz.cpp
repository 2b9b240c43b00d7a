// Plays arbitrary text as content/Games/Classic.json among the shipped content: the content check
// must either report it naming the file, or the game must play on it without a fault.

#include <cstdint>

#include "fuzz/ContentFuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sevenfold::fuzz::ContentRun run;
    run.Play("Games/Classic", sevenfold::fuzz::AsText(data, size));
    return 0;
}

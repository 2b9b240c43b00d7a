#pragma once

#include <string>
#include <string_view>

#include "platform/Log.hpp"
#include "platform/MemoryStore.hpp"
#include "shell/GameBoot.hpp"

namespace sevenfold {

// The boot of the shipped content over an in-memory store, with the log silenced: what the
// benchmarks that run the real game start from.
class BootedGame {
public:
    BootedGame() : silenced_(Silence()), boot_(Options(store_)) {}
    ~BootedGame() { Log::SetSink({}); }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    const GameBoot& Boot() const { return boot_; }

private:
    static bool Silence() {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }
    static BootOptions Options(MemoryStore& store) {
        return {.devices = {.store = &store},
                .contentRoot = std::string(SEVENFOLD_SOURCE_DIR) + "/content"};
    }

    MemoryStore store_;
    bool silenced_;
    GameBoot boot_;
};

}  // namespace sevenfold

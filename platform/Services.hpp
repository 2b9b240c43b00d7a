#pragma once

#include "platform/KeyValueStore.hpp"

namespace sevenfold {

// Where the game finds the device services. The program (or a test) installs the real ones
// at start; the game only ever asks here. A pointer set here is not owned.
class Services {
public:
    // The store installed last, or a process-wide in-memory store when none was installed.
    static KeyValueStore& Store();
    static void SetStore(KeyValueStore* store);
};

}  // namespace sevenfold

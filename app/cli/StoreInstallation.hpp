#pragma once

#include "platform/KeyValueStore.hpp"
#include "platform/Services.hpp"

namespace sevenfold {

// Installs a store as the device store for the lifetime of a command and takes it back
// afterwards, so nothing reaches a store that is gone.
class StoreInstallation {
public:
    explicit StoreInstallation(KeyValueStore& store) { Services::SetStore(&store); }
    ~StoreInstallation() { Services::SetStore(nullptr); }
    StoreInstallation(const StoreInstallation&) = delete;
    StoreInstallation& operator=(const StoreInstallation&) = delete;
};

}  // namespace sevenfold

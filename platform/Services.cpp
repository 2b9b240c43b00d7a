#include "platform/Services.hpp"

#include "platform/MemoryStore.hpp"

namespace sevenfold {
namespace {

KeyValueStore*& InstalledStore() {
    static KeyValueStore* store = nullptr;
    return store;
}

}  // namespace

KeyValueStore& Services::Store() {
    static MemoryStore fallback;
    KeyValueStore* store = InstalledStore();
    return store ? *store : fallback;
}

void Services::SetStore(KeyValueStore* store) {
    InstalledStore() = store;
}

}  // namespace sevenfold

#include "app/backends/AllocatorReturn.hpp"

#include <mimalloc.h>

// Weak: only the programs built with the fast allocator link mimalloc.
#pragma weak mi_option_set

namespace sevenfold {

void ReturnFreedMemoryAtOnce() {
    if (mi_option_set != nullptr) {
        mi_option_set(mi_option_decommit_delay, 0);
    }
}

}  // namespace sevenfold

#pragma once

#include <filesystem>
#include <utility>

#include "platform/Resources.hpp"

namespace sevenfold::test {

// Resources read data files from `root` (the repository's content/ unless told) for the
// object's life; afterwards the registered data and templates are forgotten and the earlier
// root comes back.
class ContentScope {
public:
    explicit ContentScope(std::filesystem::path root = std::filesystem::path(SEVENFOLD_SOURCE_DIR) /
                                                       "content")
        : previous_(Resources::ContentRoot()) {
        Resources::SetContentRoot(std::move(root));
    }
    ~ContentScope() {
        Resources::Clear();
        Resources::SetContentRoot(previous_);
    }
    ContentScope(const ContentScope&) = delete;
    ContentScope& operator=(const ContentScope&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace sevenfold::test

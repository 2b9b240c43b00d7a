#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/KeyValueStore.hpp"

namespace sevenfold {

// A store that lives in memory only: for logic tests, and the fallback of a store that
// cannot be written.
class MemoryStore : public KeyValueStore {
public:
    using Value = std::variant<int, std::string>;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;

    const std::map<std::string, Value, std::less<>>& Values() const { return values_; }
    int WriteCount() const { return writeCount_; }

private:
    std::map<std::string, Value, std::less<>> values_;
    int writeCount_ = 0;
};

}  // namespace sevenfold

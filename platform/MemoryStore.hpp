#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/KeyValueStore.hpp"

namespace sevenfold {

// A store that lives in memory only: for logic tests, and the fallback of a store that
// cannot be written. Batches change nothing here, but are counted as a disk store would
// commit them.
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
    // The transactions a store on disk would make for the writes so far: one for each write
    // outside a batch, one for each outermost batch with writes in it.
    int CommitCount() const { return commitCount_; }

protected:
    void BeginBatch() override { ++batchDepth_; }
    void EndBatch() override;

private:
    void Wrote();

    std::map<std::string, Value, std::less<>> values_;
    int writeCount_ = 0;
    int commitCount_ = 0;
    int batchDepth_ = 0;
    bool batchWrote_ = false;
};

}  // namespace sevenfold

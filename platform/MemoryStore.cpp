/*
 * Keeps numbers and texts in one map and counts writes and commits as they happen. Both setters
 * end in Wrote, which counts a commit at once outside a batch and otherwise leaves a mark for
 * EndBatch.
 */
#include "platform/MemoryStore.hpp"

#include <utility>

namespace sevenfold {

bool MemoryStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const int* value = std::get_if<int>(&it->second);
    // A key that holds text reads as the default; nothing is converted.
    return value ? *value : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int value) {
    // The lookup works on the view, so a string for the key is built only when the entry is new.
    if (const auto it = values_.find(key); it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    Wrote();
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    // A key rewritten with text of about the same length (a saved game after each move)
    // reuses its buffer.
    if (const auto it = values_.find(key); it != values_.end()) {
        if (std::string* text = std::get_if<std::string>(&it->second)) {
            text->assign(value);
        } else {
            it->second = std::string(value);
        }
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    Wrote();
}

void MemoryStore::Wrote() {
    ++writeCount_;
    if (batchDepth_ > 0) {
        batchWrote_ = true;
    } else {
        ++commitCount_;
    }
}

void MemoryStore::EndBatch() {
    // The depth test comes first so that an unmatched call cannot take it below zero. Only the
    // outermost end reaches the exchange, which also clears the mark for the next batch: three
    // writes in two nested batches make one commit, an empty batch none.
    if (batchDepth_ > 0 && --batchDepth_ == 0 && std::exchange(batchWrote_, false)) {
        ++commitCount_;
    }
}

}  // namespace sevenfold

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sevenfold {

// The device's persistent store of integers and strings by key. A key holds one kind at a
// time; reading it as the other kind gives the default. Writes take effect at once for later
// reads; how they reach the disk is the implementation's business. Keys are never deleted.
//
// Writes made while a Batch is open reach the disk together when the outermost open batch
// ends: after a crash either all of them are there or none (a key written twice is written
// once, with its last value). Reads see them at once, as always. A store without a disk
// ignores batches.
class KeyValueStore {
public:
    class Batch {
    public:
        explicit Batch(KeyValueStore& store) : store_(&store), life_(store.life_) {
            store.BeginBatch();
        }
        // A store that is gone by then has flushed the batch itself.
        ~Batch() {
            if (!life_.expired()) {
                store_->EndBatch();
            }
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore* store_;
        std::weak_ptr<const bool> life_;
    };

    KeyValueStore() = default;
    // A copy has a life of its own: batches of the original do not reach it.
    KeyValueStore(const KeyValueStore&) : KeyValueStore() {}
    KeyValueStore& operator=(const KeyValueStore&) { return *this; }
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

protected:
    // Called by Batch; calls nest. A store that holds writes back writes them at the end of the
    // outermost batch, and in its destructor when a batch is still open then.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

private:
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

}  // namespace sevenfold

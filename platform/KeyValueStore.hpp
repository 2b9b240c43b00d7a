#pragma once

#include <string>
#include <string_view>

namespace sevenfold {

// The device's persistent store of integers and strings by key. A key holds one kind at a
// time; reading it as the other kind gives the default. Writes take effect at once for later
// reads; how they reach the disk is the implementation's business. Keys are never deleted.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
};

}  // namespace sevenfold

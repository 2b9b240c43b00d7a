#pragma once

namespace sevenfold {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

// Whether the device can reach the network at all (not whether a given server answers).
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual Reachability Current() const = 0;
    bool IsReachable() const { return Current() != Reachability::NotReachable; }
};

// A reachability that says what it was told (tests, and hosts without a way to ask).
class FixedReachability : public NetworkReachability {
public:
    explicit FixedReachability(Reachability value = Reachability::ViaLocalAreaNetwork)
        : value_(value) {}
    Reachability Current() const override { return value_; }
    void Set(Reachability value) { value_ = value; }

private:
    Reachability value_;
};

}  // namespace sevenfold

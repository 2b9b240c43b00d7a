#pragma once

#include <optional>

#include "platform/NetworkReachability.hpp"

namespace sevenfold {

// The system's view of the network unless told otherwise: a script or a test forces the
// network up or down (`net up|down` of `sevenfold script`) and can hand it back to the
// system. Main thread only.
class ForcedReachability : public NetworkReachability {
public:
    // `system` must outlive this object.
    explicit ForcedReachability(const NetworkReachability& system) : system_(system) {}

    Reachability Current() const override { return forced_ ? *forced_ : system_.Current(); }
    // Nothing: the system's view again.
    void Force(std::optional<Reachability> value) { forced_ = value; }
    std::optional<Reachability> Forced() const { return forced_; }

private:
    const NetworkReachability& system_;
    std::optional<Reachability> forced_;
};

}  // namespace sevenfold

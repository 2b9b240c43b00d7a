#pragma once

#include "platform/NetworkReachability.hpp"
#include "platform/ScriptedHttpClient.hpp"

namespace sevenfold {

// The network a program has when none is given: every request fails to connect and the
// network reads as not reachable.
class OfflineHttpClient : public ScriptedHttpClient {
public:
    OfflineHttpClient() {
        SetDefaultAnswer(HttpResponse{HttpOutcome::ConnectionError, 0, {}, "no HTTP client"});
    }
};

class OfflineNetwork : public FixedReachability {
public:
    OfflineNetwork() : FixedReachability(Reachability::NotReachable) {}
};

}  // namespace sevenfold

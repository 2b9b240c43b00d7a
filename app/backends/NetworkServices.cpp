#include "app/backends/NetworkServices.hpp"

#include "app/backends/HttpUrlPolicy.hpp"
#include "app/backends/LeaderboardSettingsFile.hpp"
#include "platform/Services.hpp"

namespace sevenfold {

NetworkServices::NetworkServices()
    : settings_(LeaderboardSettingsFile::Load()),
      system_(settings_.IsSetUp() ? CheckHttpUrl(settings_.url).host : std::string()),
      network_(system_) {
    Services::SetLeaderboard(&settings_);
    Services::SetHttp(&http_);
    Services::SetNetwork(&network_);
}

NetworkServices::~NetworkServices() {
    Services::SetNetwork(nullptr);
    Services::SetHttp(nullptr);
    Services::SetLeaderboard(nullptr);
}

}  // namespace sevenfold

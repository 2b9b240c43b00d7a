/*
 * Members are built in declaration order: the settings load first, because the system's network
 * state needs the host from their address.
 */
#include "app/backends/NetworkServices.hpp"

#include "app/backends/HttpUrlPolicy.hpp"
#include "app/backends/LeaderboardSettingsFile.hpp"

namespace sevenfold {

NetworkServices::NetworkServices()
    : settings_(LeaderboardSettingsFile::Load()),
      system_(settings_.IsSetUp() ? CheckHttpUrl(settings_.url).host : std::string()),
      network_(system_) {}

NetworkServices::~NetworkServices() = default;

}  // namespace sevenfold

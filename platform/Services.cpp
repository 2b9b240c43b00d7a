#include "platform/Services.hpp"

#include "platform/HeadlessAudio.hpp"
#include "platform/HeadlessTextMeasurer.hpp"
#include "platform/MemoryStore.hpp"
#include "platform/OfflineDevices.hpp"
#include "platform/ScriptedAdProvider.hpp"

namespace sevenfold {
namespace {

// One installed pointer per service, with its stand-in made on first use.
template <typename Interface>
Interface*& Installed() {
    // There is one such pointer per exact template argument. A getter and setter that named
    // different types, even differing just in const, would compile and yet use separate pointers.
    static Interface* installed = nullptr;
    return installed;
}

template <typename Interface, typename StandIn>
Interface& InstalledOr() {
    Interface* installed = Installed<Interface>();
    if (installed) {
        return *installed;
    }
    // Built the first time nothing is installed and kept until the program exits. Installing a
    // service and then setting nullptr brings back this same object, with whatever state it had
    // gathered.
    static StandIn standIn;
    return standIn;
}

}  // namespace

KeyValueStore& Services::Store() {
    return InstalledOr<KeyValueStore, MemoryStore>();
}
void Services::SetStore(KeyValueStore* store) {
    // The object has to outlive its installation, since Store dereferences this pointer without
    // being able to tell whether it is still alive.
    Installed<KeyValueStore>() = store;
}

AudioDevice& Services::Audio() {
    return InstalledOr<AudioDevice, HeadlessAudio>();
}
void Services::SetAudio(AudioDevice* audio) {
    Installed<AudioDevice>() = audio;
}

AdProvider& Services::Ads() {
    return InstalledOr<AdProvider, ScriptedAdProvider>();
}
void Services::SetAds(AdProvider* ads) {
    Installed<AdProvider>() = ads;
}

HttpClient& Services::Http() {
    return InstalledOr<HttpClient, OfflineHttpClient>();
}
void Services::SetHttp(HttpClient* http) {
    Installed<HttpClient>() = http;
}

NetworkReachability& Services::Network() {
    return InstalledOr<NetworkReachability, OfflineNetwork>();
}
void Services::SetNetwork(NetworkReachability* network) {
    Installed<NetworkReachability>() = network;
}

AppServices& Services::App() {
    return InstalledOr<AppServices, HeadlessApp>();
}
void Services::SetApp(AppServices* app) {
    Installed<AppServices>() = app;
}

LocalClock& Services::Clock() {
    return InstalledOr<LocalClock, SystemLocalClock>();
}
void Services::SetClock(LocalClock* clock) {
    Installed<LocalClock>() = clock;
}

const LeaderboardSettings& Services::Leaderboard() {
    return InstalledOr<const LeaderboardSettings, const LeaderboardSettings>();
}
void Services::SetLeaderboard(const LeaderboardSettings* settings) {
    Installed<const LeaderboardSettings>() = settings;
}

}  // namespace sevenfold

namespace sevenfold {

ScreenKeyboard& Services::Keyboard() {
    return InstalledOr<ScreenKeyboard, HeadlessScreenKeyboard>();
}
void Services::SetKeyboard(ScreenKeyboard* keyboard) {
    Installed<ScreenKeyboard>() = keyboard;
}

TextMeasurer& Services::TextMeasure() {
    return InstalledOr<TextMeasurer, HeadlessTextMeasurer>();
}
void Services::SetTextMeasure(TextMeasurer* measurer) {
    // Text::Layout compares the measurer's address with the cached one, so labels are laid out
    // anew at their next Measure after a different measurer is installed.
    Installed<TextMeasurer>() = measurer;
}

}  // namespace sevenfold

#pragma once

#include "platform/AdProvider.hpp"
#include "platform/AppServices.hpp"
#include "platform/AudioDevice.hpp"
#include "platform/HttpClient.hpp"
#include "platform/KeyValueStore.hpp"
#include "platform/LeaderboardSettings.hpp"
#include "platform/LocalClock.hpp"
#include "platform/NetworkReachability.hpp"
#include "platform/ScreenKeyboard.hpp"
#include "platform/TextMeasurer.hpp"

namespace sevenfold {

// Where the game finds the device services. The program (or a test) installs the real ones
// at start; the game only ever asks here. A pointer set here is not owned; setting nullptr
// goes back to the stand-in. Main thread only.
//
// Stand-ins when nothing is installed: an in-memory store; a silent recording audio device;
// an advertising package with nothing ready; an HTTP client that fails every request as a
// connection error; an unreachable network; application services that only record; the
// system's local clock; leaderboard settings that are not set up; a screen keyboard that only
// records; the headless text measurer.
class Services {
public:
    // The store installed last, or a process-wide in-memory store when none was installed.
    static KeyValueStore& Store();
    static void SetStore(KeyValueStore* store);

    static AudioDevice& Audio();
    static void SetAudio(AudioDevice* audio);

    static AdProvider& Ads();
    static void SetAds(AdProvider* ads);

    static HttpClient& Http();
    static void SetHttp(HttpClient* http);

    static NetworkReachability& Network();
    static void SetNetwork(NetworkReachability* network);

    static AppServices& App();
    static void SetApp(AppServices* app);

    static LocalClock& Clock();
    static void SetClock(LocalClock* clock);

    // Where the leaderboard service is and its key (read by the program at start).
    static const LeaderboardSettings& Leaderboard();
    static void SetLeaderboard(const LeaderboardSettings* settings);

    static ScreenKeyboard& Keyboard();
    static void SetKeyboard(ScreenKeyboard* keyboard);

    // How layout code measures text; the window installs the renderer's fonts.
    static TextMeasurer& TextMeasure();
    static void SetTextMeasure(TextMeasurer* measurer);
};

}  // namespace sevenfold

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComponentRegistry.hpp"
#include "platform/ScreenDescription.hpp"
#include "shell/GameContent.hpp"

namespace sevenfold {

class AdProvider;
class AppServices;
class AudioDevice;
class Engine;
class HttpClient;
class KeyValueStore;
struct LeaderboardSettings;
class LocalClock;
class NetworkReachability;
class ScreenKeyboard;
class TextMeasurer;

// The devices an entry point brings; not owned, they must outlive the boot. Each one left out
// is replaced by a stand-in the boot owns: an in-memory store, a silent recording audio device,
// the system's local clock, an HTTP client that fails every request as a connection error, an
// advertising package with nothing ready, an unreachable network, application services that
// only record, leaderboard settings that say it is not set up, a screen keyboard that only
// records, the headless text measurer.
struct GameDevices {
    KeyValueStore* store = nullptr;
    AudioDevice* audio = nullptr;
    LocalClock* clock = nullptr;
    HttpClient* http = nullptr;
    AdProvider* ads = nullptr;
    NetworkReachability* network = nullptr;
    AppServices* app = nullptr;
    // The leaderboard's address and key; left out: not set up.
    const LeaderboardSettings* leaderboard = nullptr;
    // The on-screen keyboard text inputs ask for, and how layout code measures text.
    ScreenKeyboard* keyboard = nullptr;
    TextMeasurer* textMeasure = nullptr;
};

struct BootOptions {
    GameDevices devices;
    // The content folder (games, themes, sounds, screens).
    std::filesystem::path contentRoot = "content";
    // Show the one-time preview as the store says (the window); otherwise it counts as seen
    // while the boot lives, so that bots, scripts and tests play the board at once.
    bool showPreview = false;
};

// The one start-up of the game, for the window, the commands and every test: installs the
// services, reads the content root, registers the templates and component types, loads and
// checks the content (GameContent) and every description of <content>/Screens/*.json, and
// hands the screens to an engine. Everything is checked here, before any frame: every problem
// is one line naming its file (and element), also logged as an error. A new service, template
// or component type is added here (or in GameComponents) and reaches every entry point.
//
// While it lives the services it installed stay installed and the templates registered; its
// destruction takes them back (Services reset, Resources cleared). Engines it registered
// screens with must be gone first. Main thread only; one boot at a time.
class GameBoot {
public:
    static constexpr std::string_view kScreensFolder = "Screens";

    explicit GameBoot(BootOptions options);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    const GameContent& Content() const { return content_; }
    // The games the game screen plays from its next build on, instead of the content's (for
    // tests and tools that play games of their own); must not be empty.
    void SetGames(std::vector<GamePreset> presets);
    // The content's problems and the screens' (a screen with problems is not registered).
    const std::vector<std::string>& Problems() const { return problems_; }
    bool IsClean() const { return problems_.empty(); }
    // Whether the game screen can be built (its description read cleanly).
    bool HasGameScreen() const;

    const ComponentRegistry& Registry() const { return registry_; }
    // Every description read cleanly, screens and templates, in file name order.
    const std::vector<std::shared_ptr<const ScreenDescription>>& Descriptions() const {
        return descriptions_;
    }
    const ScreenDescription* FindScreen(std::string_view name) const;

    // Registers every described screen under its name (Engine::RegisterScreen).
    void RegisterScreens(Engine& engine) const;

private:
    void InstallServices(const GameDevices& devices);
    void LoadDescriptions();

    GameContent content_;
    std::vector<std::string> problems_;
    ComponentRegistry registry_;
    std::vector<std::shared_ptr<const ScreenDescription>> descriptions_;
    std::vector<std::shared_ptr<void>> standIns_;
};

}  // namespace sevenfold

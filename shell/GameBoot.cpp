/*
 * Brings the game up in a fixed order and takes it down again. The constructor installs services,
 * loads the content, fills the component registry and then reads the screen files against that
 * registry, gathering problems as lines of text instead of stopping. Descriptions that read well
 * are kept as shared objects: templates go to Resources at once, while screens wait until
 * RegisterScreens gives an engine a builder for each. Those builders point back into the boot's
 * registry, which ties their lifetime to the boot.
 */
#include "shell/GameBoot.hpp"

#include <algorithm>
#include <cassert>
#include <set>
#include <system_error>

#include "board/EffectTemplates.hpp"
#include "platform/Engine.hpp"
#include "platform/HeadlessAudio.hpp"
#include "platform/Log.hpp"
#include "platform/MemoryStore.hpp"
#include "platform/OfflineDevices.hpp"
#include "platform/PlatformComponents.hpp"
#include "platform/Resources.hpp"
#include "platform/ScreenBuilder.hpp"
#include "platform/ScriptedAdProvider.hpp"
#include "platform/Services.hpp"
#include "shell/GameComponents.hpp"
#include "shell/GamePreviewControl.hpp"
#include "shell/GameScreen.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {
namespace {

// The installed device, or a stand-in kept alive by the boot.
template <typename Interface, typename StandIn>
Interface* Given(Interface* given, std::vector<std::shared_ptr<void>>& standIns) {
    if (given != nullptr) {
        return given;
    }
    auto made = std::make_shared<StandIn>();
    standIns.push_back(made);
    return made.get();
}

}  // namespace

// The order matters: the content root must be set before the content and screens are loaded, and
// the registry must be filled before LoadDescriptions, which reads each file against it.
GameBoot::GameBoot(BootOptions options) {
    InstallServices(options.devices);
    GamePreviewControl::TreatAsSeen(!options.showPreview);
    Resources::SetContentRoot(options.contentRoot);
    EffectTemplates::Register();
    // Broken content is reported naming its files; the games that read cleanly are played.
    content_ = GameContent::Load();
    ThemeController::SetGameIds(content_.GameIds());
    problems_ = content_.problems;
    RegisterPlatformComponents(registry_);
    // The registry keeps a reference to this very vector, so content_.presets may be given new
    // contents but must stay the same object.
    GameComponents::Register(registry_, content_.presets);
    LoadDescriptions();
}

GameBoot::~GameBoot() {
    ThemeController::SetGameIds({});
    Resources::Clear();
    GamePreviewControl::TreatAsSeen(false);
    Services::SetStore(nullptr);
    Services::SetAudio(nullptr);
    Services::SetClock(nullptr);
    Services::SetHttp(nullptr);
    Services::SetAds(nullptr);
    Services::SetNetwork(nullptr);
    Services::SetApp(nullptr);
    Services::SetLeaderboard(nullptr);
    Services::SetKeyboard(nullptr);
    Services::SetTextMeasure(nullptr);
}

void GameBoot::InstallServices(const GameDevices& devices) {
    Services::SetStore(Given<KeyValueStore, MemoryStore>(devices.store, standIns_));
    Services::SetAudio(Given<AudioDevice, HeadlessAudio>(devices.audio, standIns_));
    Services::SetClock(Given<LocalClock, SystemLocalClock>(devices.clock, standIns_));
    Services::SetHttp(Given<HttpClient, OfflineHttpClient>(devices.http, standIns_));
    Services::SetAds(Given<AdProvider, ScriptedAdProvider>(devices.ads, standIns_));
    Services::SetNetwork(Given<NetworkReachability, OfflineNetwork>(devices.network, standIns_));
    Services::SetApp(Given<AppServices, HeadlessApp>(devices.app, standIns_));
    Services::SetLeaderboard(devices.leaderboard);
    // Left out, these two fall back to the services' own stand-ins.
    Services::SetKeyboard(devices.keyboard);
    Services::SetTextMeasure(devices.textMeasure);
}

void GameBoot::LoadDescriptions() {
    std::vector<std::string> stems;
    std::error_code error;
    const auto folder = Resources::ContentRoot() / kScreensFolder;
    // The error-code forms are used so that a missing or unreadable folder ends the loop without
    // an exception; with no files found, the missing game screen is then reported below.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".json") {
            stems.push_back(it->path().stem().string());
        }
    }
    // Directory order is unspecified. Sorting makes the order of descriptions and problems
    // repeatable, and decides which file wins a shared name: if A.json and B.json both use one
    // name and both read well, A.json keeps it and B.json is left out.
    std::sort(stems.begin(), stems.end());

    std::vector<std::string> found;
    std::set<std::string, std::less<>> names;
    for (const std::string& stem : stems) {
        const std::string path = std::string(kScreensFolder) + "/" + stem;
        const std::string file = GameContent::FileOf(path);
        const auto data = Resources::LoadData(path);
        if (!data) {
            found.push_back(file + ": not readable as JSON");
            continue;
        }
        auto description = ScreenDescription::Read(*data, file, registry_, found);
        if (!description) {
            continue;
        }
        // Screens and templates share this one set of names. A name is taken only after its
        // description has been read, so a file that fails does not block a later one.
        if (!names.insert(description->name).second) {
            found.push_back(file + ": the name \"" + description->name +
                            "\" is used by another screen or template; left out");
            continue;
        }
        // Shared ownership lets descriptions_, the template maker and the screen builders use one
        // unchanging description.
        auto shared = std::make_shared<const ScreenDescription>(std::move(*description));
        if (shared->kind == ScreenDescription::Kind::Template) {
            Resources::RegisterTemplate(shared->name,
                                        ScreenBuilder::MakeTemplate(shared, registry_));
        }
        descriptions_.push_back(std::move(shared));
    }
    if (!HasGameScreen()) {
        found.push_back(GameContent::FileOf(std::string(kScreensFolder) + "/" +
                                            std::string(GameScreen::kName)) +
                        ": no usable description of the screen \"" +
                        std::string(GameScreen::kName) + "\"");
    }
    // The screen problems are added after the content's, which the constructor has already put in
    // problems_.
    for (const std::string& problem : found) {
        Log::Error(problem);
        problems_.push_back(problem);
    }
}

void GameBoot::SetGames(std::vector<GamePreset> presets) {
    assert(!presets.empty());
    // Moving into the existing vector keeps the reference held by the registry valid, so the next
    // GameSelector built gets the new list.
    content_.presets = std::move(presets);
    ThemeController::SetGameIds(content_.GameIds());
}

bool GameBoot::HasGameScreen() const {
    return FindScreen(GameScreen::kName) != nullptr;
}

const ScreenDescription* GameBoot::FindScreen(std::string_view name) const {
    for (const auto& description : descriptions_) {
        // The kind is checked as well as the name, so a template called like the screen is not
        // returned.
        if (description->kind == ScreenDescription::Kind::Screen && description->name == name) {
            return description.get();
        }
    }
    return nullptr;
}

void GameBoot::RegisterScreens(Engine& engine) const {
    for (const auto& description : descriptions_) {
        if (description->kind != ScreenDescription::Kind::Screen) {
            continue;
        }
        engine.RegisterScreen(description->name,
                              [description, registry = &registry_](Screen& screen) {
                                  ScreenBuilder::Build(*description, *registry, screen);
                              });
    }
}

}  // namespace sevenfold

/*
 * Fills the table that turns component names in screen descriptions into live components. Each
 * registration pairs a type name with field names bound to members; where plain assignment will
 * not do, a setter, a factory or a build hook does the work. GameComponents::Register is the way
 * in: it calls the leaderboard and theme registrars and the two local helpers, and adds the
 * counters, the sound collection and the game selector itself. The stored lambdas run later, when
 * components are built, so whatever they capture or load must still be available then.
 */
#include "shell/GameComponents.hpp"

#include "economy/AdsManager.hpp"
#include "economy/BoosterButton.hpp"
#include "economy/BoostersPanel.hpp"
#include "economy/CoinsCounter.hpp"
#include "economy/GameOverAds.hpp"
#include "economy/MonetizeButton.hpp"
#include "economy/PriceLabel.hpp"
#include "economy/RewardedUIDialogue.hpp"
#include "economy/ScoreCounter.hpp"
#include "economy/TopScoreCounter.hpp"
#include "online/LeaderboardComponents.hpp"
#include "online/LevelCompleted.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Log.hpp"
#include "platform/Resources.hpp"
#include "shell/AdStandIns.hpp"
#include "shell/GamePreviewControl.hpp"
#include "shell/GameSelector.hpp"
#include "shell/RestartButton.hpp"
#include "shell/ThemeComponents.hpp"
#include "sound/SfxButton.hpp"
#include "sound/SfxMixer.hpp"
#include "sound/SoundCollection.hpp"
#include "sound/SoundCollectionContent.hpp"
#include "widgets/OpenUrlButton.hpp"
#include "widgets/Panel.hpp"
#include "widgets/Pause.hpp"
#include "widgets/QuitButton.hpp"
#include "widgets/SetCameraToCanvas.hpp"

namespace sevenfold {
namespace {

// Marks a field that a description may leave out. Fields registered without it use the registry's
// default need.
constexpr Need kOptional = Need::Optional;

// A described template whose root's first component is a T.
template <typename T>
Template<T> TypedTemplate(const std::string& name) {
    // The template is loaded under the general Component type first, so that an unknown name can
    // be told apart and logged by name before the type is narrowed to T.
    const Template<Component> any = Resources::LoadTemplate<Component>(name);
    if (!any) {
        Log::Error("the template \"" + name + "\" is not registered");
    }
    // After a missing name has been logged, the empty template still takes this path; the function
    // does not stop the build itself.
    return any.template Downcast<T>();
}

// The quoted names are what the description files use and are independent of the C++ members.
// Renaming a member needs a change only here, while changing a quoted name also means changing
// every description that uses it.
void RegisterShell(ComponentRegistry& registry) {
    registry.Register<PriceLabel>("PriceLabel")
        .Field("priceText", &PriceLabel::priceText)
        .Field("coinIcon", &PriceLabel::coinIcon, kOptional)
        .Field("adsIcon", &PriceLabel::adsIcon, kOptional);

    registry.Register<MonetizeButton>("MonetizeButton")
        .Field("buy", &MonetizeButton::buy)
        .Field("watchAds", &MonetizeButton::watchAds)
        .Field("getCoins", &MonetizeButton::getCoins)
        .Field("loading", &MonetizeButton::loading, kOptional)
        .Field("adsWarningPanel", &MonetizeButton::adsWarningPanel, kOptional)
        .Field("adsWarningClose", &MonetizeButton::adsWarningClose, kOptional)
        .Field("confirmWatchDialogue", &MonetizeButton::confirmWatchDialogue, kOptional)
        .Field("boosterVariant", &MonetizeButton::boosterVariant, kOptional);

    // This is also the type that GameSelector's boosterTemplate setter narrows to, so a template
    // named there needs a BoosterButton as the first component of its root.
    registry.Register<BoosterButton>("BoosterButton")
        .Field("icon", &BoosterButton::icon)
        .Field("button", &BoosterButton::button)
        .Field("counter", &BoosterButton::counter)
        .Field("counterEmpty", &BoosterButton::counterEmpty)
        .Field("countText", &BoosterButton::countText)
        .Field("emptyText", &BoosterButton::emptyText, kOptional);

    // The hide button goes through a setter because the member is a list while the description's
    // field holds one button. As<Panel> at the end also declares the type to the registry as a
    // Panel.
    registry.Register<BoostersPanel>("BoostersPanel")
        .Field("content", &BoostersPanel::content)
        .Field("icon", &BoostersPanel::icon)
        .Field("description", &BoostersPanel::description)
        .Field("priceLabel", &BoostersPanel::priceLabel)
        .Field("count", &BoostersPanel::count)
        .Field("monetizeButton", &BoostersPanel::monetizeButton)
        .Setter<WeakRef<Button>>(
            "hideButton",
            [](BoostersPanel& panel, WeakRef<Button> button) {
                // Each call appends, so buttons already in the list are kept.
                panel.hideButtons.push_back(std::move(button));
            },
            kOptional)
        .As<Panel>();

    registry.Register<GameOverAds>("GameOverAds")
        .Field("lastChanceSeconds", &GameOverAds::lastChanceSeconds, kOptional)
        .Field("restartGroup", &GameOverAds::restartGroup)
        .Field("lastChanceGroup", &GameOverAds::lastChanceGroup)
        .Field("lastChanceButton", &GameOverAds::lastChanceButton)
        .Field("maskImage", &GameOverAds::maskImage)
        .Field("skipButton", &GameOverAds::skipButton, kOptional)
        .Field("adsWarningPanel", &GameOverAds::adsWarningPanel, kOptional);

    registry.Register<AdsManager>("AdsManager")
        .Field("adShowDuration", &AdsManager::adShowDuration, kOptional);

    // The first three members begin with an underscore but the described names do not; the string
    // given to Field is the one that counts in a screen file.
    registry.Register<RewardedUIDialogue>("RewardedUIDialogue")
        .Field("labelTitleText", &RewardedUIDialogue::_labelTitleText, kOptional)
        .Field("confirmWatchDialogue", &RewardedUIDialogue::_confirmWatchDialogue)
        .Field("adsError", &RewardedUIDialogue::_adsError, kOptional)
        .Field("confirmButton", &RewardedUIDialogue::confirmButton)
        .Field("cancelButton", &RewardedUIDialogue::cancelButton);

    // All six can be optional because AdStandIns tests each reference before using it. A
    // description with only a banner, for example, still works: the other elements are skipped on
    // every refresh.
    registry.Register<AdStandIns>("AdStandIns")
        .Field("banner", &AdStandIns::banner, kOptional)
        .Field("interstitial", &AdStandIns::interstitial, kOptional)
        .Field("interstitialClose", &AdStandIns::interstitialClose, kOptional)
        .Field("rewarded", &AdStandIns::rewarded, kOptional)
        .Field("rewardedClose", &AdStandIns::rewardedClose, kOptional)
        .Field("rewardedCountdown", &AdStandIns::rewardedCountdown, kOptional);

    registry.Register<GamePreviewControl>("GamePreviewControl")
        .Field("previewScreen", &GamePreviewControl::previewScreen)
        .Field("closeButton", &GamePreviewControl::closeButton);
    registry.Register<RestartButton>("RestartButton");
}

// Panel is registered with the same hideButton setter as BoostersPanel above, on its own type. A
// change to how hide buttons are collected has to be made in both places to keep the two alike.
void RegisterWidgets(ComponentRegistry& registry) {
    registry.Register<Panel>("Panel")
        .Field("showToggle", &Panel::showToggle, kOptional)
        .Field("content", &Panel::content)
        .Field("openOnPauseRequest", &Panel::openOnPauseRequest, kOptional)
        .Setter<WeakRef<Button>>(
            "hideButton",
            [](Panel& panel, WeakRef<Button> button) {
                panel.hideButtons.push_back(std::move(button));
            },
            kOptional);
    // Types registered without fields need no values from the description beyond their type name.
    registry.Register<Pause>("Pause");
    registry.Register<QuitButton>("QuitButton");
    registry.Register<OpenUrlButton>("OpenUrlButton").Field("url", &OpenUrlButton::url);
    registry.Register<SetCameraToCanvas>("SetCameraToCanvas");
    // The hook loads the mixer when a button is built, not at registration, and then configures
    // that button from it. Only the icon comes from the description.
    registry.Register<SfxButton>("SfxButton")
        .Field("icon", &SfxButton::icon, kOptional)
        .OnBuild([](SfxButton& button) { SfxMixer::Load().Configure(button); });
}

}  // namespace

// Holds on to presets by reference, in the GameSelector hook below, so passing a temporary list
// would leave that hook dangling once this call returns. The other registrations do not use
// presets.
void GameComponents::Register(ComponentRegistry& registry, const std::vector<GamePreset>& presets) {
    LeaderboardComponents::Register(registry);
    registry.Register<ScoreCounter>("ScoreCounter");
    registry.Register<TopScoreCounter>("TopScoreCounter");
    registry.Register<CoinsCounter>("CoinsCounter");
    // A factory replaces the usual construction here: the collection is loaded from content and
    // built on the element, and the component that BuildOn returns is the one the registry
    // receives. The load happens for each element built, not at registration.
    registry.Register<SoundCollection>("SoundCollection", ComponentKind::Behaviour,
                                       [](Element& element) -> SoundCollection& {
                                           return SoundCollectionContent::Load().BuildOn(element);
                                       });
    RegisterShell(registry);
    RegisterWidgets(registry);

    // The first seven fields, down to soundCollection, carry no optional mark; everything after
    // them does, so a screen can leave out the navigation, boosters, login and leaderboard parts.
    // A new field that existing screens do not set should be marked optional too, or their
    // descriptions will lack a value the registry expects.
    registry.Register<GameSelector>("GameSelector")
        .Field("fieldBlocker", &GameSelector::fieldBlocker)
        .Field("highlightSortingOrder", &GameSelector::highlightSortingOrder)
        .Field("pieceParent", &GameSelector::pieceParent)
        .Field("pieceRestPosition", &GameSelector::pieceRestPosition)
        .Field("fieldPosition", &GameSelector::fieldPosition)
        .Field("boardSortOrder", &GameSelector::boardSortOrder)
        .Field("soundCollection", &GameSelector::soundCollection)
        .Field("nextBrickIndicator", &GameSelector::nextBrickIndicator, kOptional)
        .Field("navigation", &GameSelector::navigation, kOptional)
        .Field("previousGame", &GameSelector::previousGame, kOptional)
        .Field("nextGame", &GameSelector::nextGame, kOptional)
        .Field("gameName", &GameSelector::gameName, kOptional)
        .Field("boostersPanel", &GameSelector::boostersPanel, kOptional)
        .Setter<std::string>(
            "boosterTemplate",
            [](GameSelector& selector, std::string name) {
                // The description holds a template's name, not a reference, so the setter looks it
                // up. It needs a live GameSelector and so runs at build time; GameBoot has by then
                // read all the screen files, which means a template's file may sort after the
                // screen that names it.
                selector.boosterTemplate = TypedTemplate<BoosterButton>(name);
            },
            kOptional)
        .Field("boostersParent", &GameSelector::boostersParent, kOptional)
        .Field("boosterSpacing", &GameSelector::boosterSpacing, kOptional)
        .Field("boostersBlocker", &GameSelector::boostersBlocker, kOptional)
        .Field("priceLabel", &GameSelector::priceLabel, kOptional)
        .Field("monetizeButton", &GameSelector::monetizeButton, kOptional)
        .Field("gameOver", &GameSelector::gameOver, kOptional)
        .Field("bestNickScore", &GameSelector::bestNickScore, kOptional)
        .Field("loginPanel", &GameSelector::loginPanel, kOptional)
        .Field("leaderboardPanel", &GameSelector::leaderboardPanel, kOptional)
        .Field("loadingServerPanel", &GameSelector::loadingServerPanel, kOptional)
        .Field("clickButton", &GameSelector::clickButton, kOptional)
        .Field("errorText", &GameSelector::errorText, kOptional)
        .Field("inputButton", &GameSelector::inputButton, kOptional)
        .Field("nickNameInput", &GameSelector::nickNameInput, kOptional)
        .Field("guestButton", &GameSelector::guestButton, kOptional)
        .Field("loginBackButton", &GameSelector::loginBackButton, kOptional)
        .Field("leaderboardButton", &GameSelector::leaderboardButton, kOptional)
        .Field("leaderboardCloseButton", &GameSelector::leaderboardCloseButton, kOptional)
        .Field("levelCompleted", &GameSelector::levelCompleted, kOptional)
        .OnBuild([&presets](GameSelector& selector) { selector.gamePresets = presets; });
    ThemeComponents::Register(registry);
}

}  // namespace sevenfold

#include "shell/GameComponents.hpp"

#include "economy/CoinsCounter.hpp"
#include "economy/ScoreCounter.hpp"
#include "economy/TopScoreCounter.hpp"
#include "online/LeaderboardComponents.hpp"
#include "online/LevelCompleted.hpp"
#include "platform/ComponentRegistry.hpp"
#include "shell/GameSelector.hpp"
#include "sound/SoundCollection.hpp"
#include "sound/SoundCollectionContent.hpp"
#include "themes/ThemeColor.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {

void GameComponents::Register(ComponentRegistry& registry, const std::vector<GamePreset>& presets) {
    registry.SetColorRoles(ThemeColor::Names(), [](const ColorRole& role) {
        const auto type = ThemeColor::Named(role.colorType);
        const ThemePreset& theme = ThemeController::Instance().CurrentTheme();
        return type ? ThemeColor::Pick(theme, *type, role.index) : theme.text;
    });

    LeaderboardComponents::Register(registry);
    registry.Register<ScoreCounter>("ScoreCounter");
    registry.Register<TopScoreCounter>("TopScoreCounter");
    registry.Register<CoinsCounter>("CoinsCounter");
    registry.Register<SoundCollection>("SoundCollection", ComponentKind::Behaviour,
                                       [](Element& element) -> SoundCollection& {
                                           return SoundCollectionContent::Load().BuildOn(element);
                                       });

    registry.Register<GameSelector>("GameSelector")
        .Field("fieldBlocker", &GameSelector::fieldBlocker)
        .Field("highlightSortingOrder", &GameSelector::highlightSortingOrder)
        .Field("pieceParent", &GameSelector::pieceParent)
        .Field("pieceRestPosition", &GameSelector::pieceRestPosition)
        .Field("fieldPosition", &GameSelector::fieldPosition)
        .Field("boardSortOrder", &GameSelector::boardSortOrder)
        .Field("soundCollection", &GameSelector::soundCollection)
        .Field("nextBrickIndicator", &GameSelector::nextBrickIndicator, Need::Optional)
        .Field("bestNickScore", &GameSelector::bestNickScore, Need::Optional)
        .Field("loginPanel", &GameSelector::loginPanel, Need::Optional)
        .Field("leaderboardPanel", &GameSelector::leaderboardPanel, Need::Optional)
        .Field("loadingServerPanel", &GameSelector::loadingServerPanel, Need::Optional)
        .Field("clickButton", &GameSelector::clickButton, Need::Optional)
        .Field("errorText", &GameSelector::errorText, Need::Optional)
        .Field("inputButton", &GameSelector::inputButton, Need::Optional)
        .Field("nickNameInput", &GameSelector::nickNameInput, Need::Optional)
        .Field("guestButton", &GameSelector::guestButton, Need::Optional)
        .Field("loginBackButton", &GameSelector::loginBackButton, Need::Optional)
        .Field("leaderboardButton", &GameSelector::leaderboardButton, Need::Optional)
        .Field("leaderboardCloseButton", &GameSelector::leaderboardCloseButton, Need::Optional)
        .Field("levelCompleted", &GameSelector::levelCompleted, Need::Optional)
        .OnBuild([&presets](GameSelector& selector) { selector.gamePresets = presets; });
}

}  // namespace sevenfold

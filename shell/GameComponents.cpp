#include "shell/GameComponents.hpp"

#include "economy/CoinsCounter.hpp"
#include "economy/ScoreCounter.hpp"
#include "economy/TopScoreCounter.hpp"
#include "platform/ComponentRegistry.hpp"
#include "shell/GameSelector.hpp"
#include "shell/ThemeComponents.hpp"
#include "sound/SoundCollection.hpp"
#include "sound/SoundCollectionContent.hpp"

namespace sevenfold {

void GameComponents::Register(ComponentRegistry& registry, const std::vector<GamePreset>& presets) {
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
        .OnBuild([&presets](GameSelector& selector) { selector.gamePresets = presets; });
    ThemeComponents::Register(registry);
}

}  // namespace sevenfold

#include "shell/GameSelector.hpp"

#include <cassert>

#include "board/BoardTemplate.hpp"
#include "board/NextBrickTemplate.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"
#include "platform/Animator.hpp"
#include "platform/Services.hpp"
#include "platform/Time.hpp"
#include "sound/SfxMixer.hpp"

namespace sevenfold {

const int GameSelector::BigField = Animator::ParameterId("Big");
const int GameSelector::MiddleField = Animator::ParameterId("Middle");
const int GameSelector::SmallField = Animator::ParameterId("Small");

const GamePreset& GameSelector::CurrentPreset() const {
    return gamePresets[static_cast<std::size_t>(currentGameIndex)];
}

bool GameSelector::IsCurrentGameBought() const {
    const GamePreset& preset = CurrentPreset();
    return preset.price.IsFree() || UserProgress::Current().IsItemPurchased(preset.name);
}

void GameSelector::Start() {
    assert(!gamePresets.empty() && pieceParent);
    Services::Store().SetInt(StoreKeys::LastChanceActive, 0);
    // No mute toggle is on this screen, so the mixer is brought to the stored setting here.
    SfxMixer::Load().ApplyStoredState();
    const std::string& storedId = UserProgress::Current().CurrentGameId();
    currentGameIndex = 0;
    for (std::size_t i = 0; i < gamePresets.size(); ++i) {
        if (gamePresets[i].name == storedId) {
            currentGameIndex = static_cast<int>(i);
            break;
        }
    }
    UpdateCurrentGame();
}

void GameSelector::UpdateCurrentGame() {
    if (GameController_Merged* previous = currentGame.Get()) {
        previous->GetElement().Destroy();
    }
    if (NextBrickController* previous = currentPiece.Get()) {
        previous->GetElement().Destroy();
    }
    const GamePreset& preset = CurrentPreset();
    // The piece is built per game: its brick size and lift follow the game's board.
    currentPiece =
        NextBrickTemplate::Make(preset.gameTemplate, pieceRestPosition).Instantiate(*pieceParent);
    BoardSceneLinks links;
    links.piece = currentPiece;
    links.sounds = soundCollection;
    links.indicator = nextBrickIndicator;
    links.fieldPosition = fieldPosition;
    links.sortOrder = boardSortOrder;
    currentGame = BoardTemplate::Make(preset.name, preset.gameTemplate, links).InstantiateAtRoot();
    UserProgress::Current().SetCurrentGameId(preset.name);
    currentGame->SetHighlightSortingOrder(highlightSortingOrder);

    const bool bought = IsCurrentGameBought();
    Time::SetTimeScale(bought ? 1.0f : 0.0f);
    if (Element* blocker = fieldBlocker.Get()) {
        blocker->SetActive(!bought);
    }
    if (bought) {
        Listen(currentGame->GameOver, [this] { OnGameOver(); });
    } else {
        ResetTriggers();
        SetTrigger(MiddleField);
    }
}

void GameSelector::ResetTriggers() {
    if (Animator* animator = currentGame ? currentGame->fieldAnimator.Get() : nullptr) {
        animator->ResetTrigger(BigField);
        animator->ResetTrigger(MiddleField);
        animator->ResetTrigger(SmallField);
    }
}

void GameSelector::SetTrigger(int trigger) {
    if (Animator* animator = currentGame ? currentGame->fieldAnimator.Get() : nullptr) {
        animator->SetTrigger(trigger);
    }
}

void GameSelector::OnGameOver() {
    ResetTriggers();
    SetTrigger(MiddleField);
    if (Element* blocker = fieldBlocker.Get()) {
        blocker->SetActive(true);
    }
}

}  // namespace sevenfold

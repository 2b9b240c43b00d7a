/*
 * Runs the game screen around one current game: it builds the board and piece of the chosen
 * preset, replaces them when the player moves to another game, and switches between playing,
 * buying, game over and booster states. UpdateCurrentGame is the one place where a game is built,
 * and Start, game changes and purchases lead to it. The handlers share the time scale, the field
 * blocker and the board's size triggers, so the order of their calls decides which state wins.
 * Most scene references are optional and tested before use. The login and leaderboard controls at
 * the end work independently of the current game.
 */
#include "shell/GameSelector.hpp"

#include <cassert>

#include "board/BoardTemplate.hpp"
#include "board/NextBrickTemplate.hpp"
#include "economy/AdsManager.hpp"
#include "online/GuestName.hpp"
#include "online/JsonSerializationOption.hpp"
#include "online/LevelCompleted.hpp"
#include "online/NameRules.hpp"
#include "online/OtherOptions.hpp"
#include "online/WebHttpClient.hpp"
#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "platform/ModalPanel.hpp"
#include "platform/Services.hpp"
#include "platform/Time.hpp"
#include "progress/BoostersController.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"
#include "sound/SfxMixer.hpp"
#include "widgets/SetCameraToCanvas.hpp"

namespace sevenfold {

// The names have to match the triggers of the board's animator controller, which CheckBoardContent
// verifies under the same three names.
const int GameSelector::BigField = Animator::ParameterId("Big");
const int GameSelector::MiddleField = Animator::ParameterId("Middle");
const int GameSelector::SmallField = Animator::ParameterId("Small");

// currentGameIndex must lie within gamePresets. Start sets it to 0 or a found index, and
// ChangePendingGame wraps it.
const GamePreset& GameSelector::CurrentPreset() const {
    return gamePresets[static_cast<std::size_t>(currentGameIndex)];
}

bool GameSelector::IsCurrentGameBought() const {
    const GamePreset& preset = CurrentPreset();
    // Purchases are recorded under the preset's name, so renaming a game in content would make an
    // owned one count as not bought.
    return preset.price.IsFree() || UserProgress::Current().IsItemPurchased(preset.name);
}

void GameSelector::Start() {
    assert(!gamePresets.empty() && pieceParent);
    Services::Store().SetInt(StoreKeys::LastChanceActive, 0);
    StartLogin();
    // No mute toggle is on this screen, so the mixer is brought to the stored setting here.
    SfxMixer::Load().ApplyStoredState();
    const std::string& storedId = UserProgress::Current().CurrentGameId();
    // When the stored id is absent from the list, for example because that game was removed from
    // content, the first game is opened.
    currentGameIndex = 0;
    for (std::size_t i = 0; i < gamePresets.size(); ++i) {
        if (gamePresets[i].name == storedId) {
            currentGameIndex = static_cast<int>(i);
            break;
        }
    }
    // Subscribed before the game is built: a price already covered by stored progress
    // completes inside SetPrice.
    if (Button* blocker = boostersBlocker.Get()) {
        Listen(blocker->OnClick(),
               [this] { OnBoosterDeselected(BoostersController::Instance().CurrentBooster()); });
    }
    if (MonetizeButton* button = monetizeButton.Get()) {
        Listen(button->PurchaseComplete, [this] { OnGamePurchased(); });
    }
    if (GameOverAds* offer = gameOver.Get()) {
        Listen(offer->LastChanceComplete, [this] { OnLastChance(); });
    }
    if (BoostersPanel* panel = boostersPanel.Get()) {
        Listen(panel->Closed, [this] { OnBoostersPanelClosed(); });
    }
    if (Button* button = previousGame.Get()) {
        Listen(button->OnClick(), [this] { ChangeGame(-1); });
    }
    if (Button* button = nextGame.Get()) {
        Listen(button->OnClick(), [this] { ChangeGame(1); });
    }
    BoostersController& boosterStock = BoostersController::Instance();
    Listen(boosterStock.BoosterProceeded,
           [this](const PresetRef& preset, bool succeed) { OnBoosterProceeded(preset, succeed); });
    Listen(boosterStock.BoosterPurchased,
           [this](const PresetRef& preset) { OnBoosterPurchased(preset); });
    UpdateCurrentGame();
}

// Steps are queued rather than carried out directly. Only the step that finds the queue empty
// starts the work; one added while another is pending just waits, and ChangePendingGame takes it
// up afterwards. Three quick presses therefore move three games on, one build at a time.
void GameSelector::ChangeGame(int step) {
    pendingChanges_.push_back(step);
    if (pendingChanges_.size() == 1) {
        ChangePendingGame();
    }
}

bool GameSelector::IsCurrentGameResolving() const {
    const GameController_Merged* game = currentGame.Get();
    return game != nullptr && game->IsResolvingMove();
}

void GameSelector::ChangePendingGame() {
    if (pendingChanges_.empty()) {
        return;
    }
    // A move raises the score before its board is saved: a board destroyed in between would
    // leave the record with the new score and the board from before the move.
    if (IsCurrentGameResolving()) {
        if (!StartRoutine(PostChangeWhenSettled()).IsRunning()) {
            // Refused: the selector is not shown, so nothing would carry the changes out.
            pendingChanges_.clear();
        }
        return;
    }
    const int count = static_cast<int>(gamePresets.size());
    // The % of C++ keeps the sign of the left operand, so count is added before the second %. With
    // 3 games, stepping -1 from index 0 gives -1, then 2, then 2; stepping 1 from index 2 gives 0,
    // then 3, then 0.
    currentGameIndex = ((currentGameIndex + pendingChanges_.front()) % count + count) % count;
    // Removed only now, not before the wait above: while the step stays queued, ChangeGame sees a
    // non-empty queue and does not start a second routine.
    pendingChanges_.erase(pendingChanges_.begin());
    UpdateCurrentGame();
    // Requested after the new game is in place, so the ad never delays the change itself.
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowInterstitialAd();
    }
    if (!pendingChanges_.empty()) {
        // The game just built starts in this frame; the next change waits for the next one.
        PostPendingChange();
    }
}

void GameSelector::PostPendingChange() {
    // At the start of a frame, before its input and the Start of the game it builds, so that
    // no frame shows a board not yet started.
    const WeakRef<GameSelector> self = this;
    // The posted call may run after the selector has been destroyed, so it holds a weak reference
    // and does nothing in that case.
    Engine::Current().Post([self] {
        if (GameSelector* selector = self.Get()) {
            selector->ChangePendingGame();
        }
    });
}

std::function<bool()> GameSelector::WhileCurrentGameResolves() const {
    // Looks up the current game at each call instead of keeping the board seen at first. If that
    // board is gone, the answer is false and the wait ends.
    return [this] { return IsCurrentGameResolving(); };
}

TimedRoutine GameSelector::PostChangeWhenSettled() {
    const auto settled = WaitWhile(WhileCurrentGameResolves());
    co_await settled;
    // Posts the change instead of making it here, so that it happens at the start of a frame.
    // ChangePendingGame then tests the board again and waits once more if another move has begun.
    PostPendingChange();
}

// Replaces the board, the piece and the booster buttons with those of the current preset, then
// sets the screen to playing or to buying. Elements left over from the previous game, such as the
// offer, the panel and the blockers, are put back here, so callers only need to set the index or
// record a purchase first.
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
    // Filled after the piece is made, because the board receives the link to its piece when it is
    // built.
    BoardSceneLinks links;
    links.piece = currentPiece;
    links.sounds = soundCollection;
    links.indicator = nextBrickIndicator;
    links.fieldPosition = fieldPosition;
    links.sortOrder = boardSortOrder;
    currentGame = BoardTemplate::Make(preset.name, preset.gameTemplate, links).InstantiateAtRoot();
    // Stored at each build, also for a game not yet bought, so the next Start opens the game that
    // was last shown.
    UserProgress::Current().SetCurrentGameId(preset.name);
    currentGame->GetElement().AddComponent<SetCameraToCanvas>();
    currentGame->SetHighlightSortingOrder(highlightSortingOrder);
    if (Text* label = gameName.Get()) {
        label->SetText(preset.name + "  " + std::to_string(preset.gameTemplate.bricksCount.x) +
                       " × " + std::to_string(preset.gameTemplate.bricksCount.y));
    }
    UpdateBoosters();
    if (GameOverAds* offer = gameOver.Get()) {
        offer->GetElement().SetActive(false);
    }
    if (Button* blocker = boostersBlocker.Get()) {
        blocker->GetElement().SetActive(false);
    }
    if (BoostersPanel* panel = boostersPanel.Get()) {
        panel->Hide();
    }

    const bool bought = IsCurrentGameBought();
    // A game not owned is shown as a frozen preview: time stands still, the field is blocked, and
    // the price and purchase button are visible. For an owned game the same lines undo what an
    // earlier preview or game over left behind.
    Time::SetTimeScale(bought ? 1.0f : 0.0f);
    if (PriceLabel* label = priceLabel.Get()) {
        label->GetElement().SetActive(!bought);
    }
    if (MonetizeButton* button = monetizeButton.Get()) {
        button->GetElement().SetActive(!bought);
    }
    if (Element* blocker = fieldBlocker.Get()) {
        blocker->SetActive(!bought);
    }
    if (Element* bar = navigation.Get()) {
        bar->SetActive(true);
    }
    // Boosters of a game not owned are not for use.
    SetBoostersRaycast(bought);
    if (bought) {
        // Subscribed on the board just created, so each board has a single subscription. A preview
        // gets none, since it cannot be played.
        Listen(currentGame->GameOver, [this] { OnGameOver(); });
        return;
    }
    if (PriceLabel* label = priceLabel.Get()) {
        label->SetPrice(preset.name, preset.price);
    }
    ResetTriggers();
    SetTrigger(MiddleField);
    // Last: a price already covered completes here and builds the game afresh.
    if (MonetizeButton* button = monetizeButton.Get()) {
        // Completing here leads through OnGamePurchased back into UpdateCurrentGame, which
        // destroys the board made above. Code placed after this call would act on the new game
        // with the state of the old one.
        button->SetPrice(preset.name, preset.price);
    }
}

// The old buttons are removed before the template and parent are tested, so buttons of the
// previous game never remain, even when no new ones can be made.
void GameSelector::UpdateBoosters() {
    for (const WeakRef<BoosterButton>& button : boosters) {
        if (BoosterButton* old = button.Get()) {
            old->GetElement().Destroy();
        }
    }
    boosters.clear();
    Element* parent = boostersParent.Get();
    if (!boosterTemplate || parent == nullptr) {
        return;
    }
    const auto& presets = CurrentPreset().boosters;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const PresetRef& preset = presets[i];
        BoosterButton* button = boosterTemplate.Instantiate(*parent);
        if (button == nullptr) {
            continue;
        }
        // Centres the row on its parent: with a spacing of 200, three boosters stand at -200, 0
        // and 200, and two at -100 and 100. A spacing of 0 leaves the positions alone. The size is
        // at least 1 inside this loop, so subtracting 1 cannot wrap around.
        if (boosterSpacing != 0) {
            const float offset =
                (static_cast<float>(i) - static_cast<float>(presets.size() - 1) / 2) *
                boosterSpacing;
            button->GetElement().Rect().SetAnchoredPosition({offset, 0});
        }
        button->GetElement().SetName("Booster_" + preset->name);
        button->Init(preset, highlightSortingOrder);
        // The button only reports the choice; OnBoosterSelected decides between arming the booster
        // and opening the panel.
        Listen(button->Select, [this](const PresetRef& selected, bool isPurchased) {
            OnBoosterSelected(selected, isPurchased);
        });
        boosters.emplace_back(button);
    }
}

// Shrinks the board and freezes time while the boosters panel is open. The navigation bar is
// hidden as well, so the game cannot be changed from it meanwhile.
void GameSelector::MinimizeCurrentGame(bool value) {
    if (!value) {
        MaximizeCurrentGame();
        return;
    }
    ResetTriggers();
    SetTrigger(SmallField);
    Time::SetTimeScale(0);
    if (Element* bar = navigation.Get()) {
        bar->SetActive(false);
    }
}

void GameSelector::MaximizeCurrentGame() {
    ResetTriggers();
    if (Element* bar = navigation.Get()) {
        bar->SetActive(true);
    }
    // Only an owned game without an open offer returns to full size with time running. Otherwise
    // the board takes the middle size under the blocker, and the time scale stays as it was.
    if (IsCurrentGameBought() && !IsGameOverShown()) {
        SetTrigger(BigField);
        Time::SetTimeScale(1);
        return;
    }
    SetTrigger(MiddleField);
    if (Element* blocker = fieldBlocker.Get()) {
        blocker->SetActive(true);
    }
}

bool GameSelector::IsGameOverShown() const {
    const GameOverAds* offer = gameOver.Get();
    return offer != nullptr && offer->GetElement().ActiveSelf();
}

// Clears the three size triggers before a new one is set, so that an earlier request still pending
// cannot compete with it.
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

void GameSelector::SetBoostersRaycast(bool value) {
    for (const WeakRef<BoosterButton>& button : boosters) {
        if (BoosterButton* target = button.Get()) {
            target->SetRaycast(value);
        }
    }
}

void GameSelector::OnGamePurchased() {
    // Must come before the rebuild: UpdateCurrentGame asks UserProgress whether the game is owned
    // and would otherwise show the preview again.
    UserProgress::Current().OnItemPurchased(CurrentPreset().name);
    UpdateCurrentGame();
}

// Puts the board behind the blocker and disables the boosters, so no move can be made while the
// offer is open. OnLastChance reverses this, and so does building a game.
void GameSelector::OnGameOver() {
    ResetTriggers();
    SetTrigger(MiddleField);
    if (Element* blocker = fieldBlocker.Get()) {
        blocker->SetActive(true);
    }
    SetBoostersRaycast(false);
    if (GameOverAds* offer = gameOver.Get()) {
        // Activated before LastChance is called: if the offer completed at once, OnLastChance
        // would hide it, and activating it afterwards would bring it back.
        offer->GetElement().SetActive(true);
        offer->LastChance();
    }
}

void GameSelector::OnLastChance() {
    if (GameOverAds* offer = gameOver.Get()) {
        // Hidden first because MaximizeCurrentGame at the end asks whether the offer is shown.
        // Were it still active, the board would stay at the middle size and be blocked again.
        offer->GetElement().SetActive(false);
    }
    if (Element* blocker = fieldBlocker.Get()) {
        blocker->SetActive(false);
    }
    SetBoostersRaycast(true);
    if (GameController_Merged* game = currentGame.Get()) {
        game->LastChance(CurrentPreset().lastChance);
    }
    MaximizeCurrentGame();
}

// Handles both a booster in stock and one still to be bought. With stock, time stops, the blocker
// appears and the possible targets are highlighted until the booster is used or dropped. Without
// stock, the panel opens and the board shrinks; a purchase then comes back here through
// OnBoosterPurchased with isPurchased true.
void GameSelector::OnBoosterSelected(const PresetRef& preset, bool isPurchased) {
    if (!preset || (!isPurchased && !boostersPanel)) {
        // Nothing to arm, or no panel to buy it in: stopping time would leave nothing to undo it.
        return;
    }
    // Set before either branch, since the blocker's click and the panel's closing both ask the
    // controller which booster to drop.
    BoostersController::Instance().SetCurrentBooster(preset);
    Time::SetTimeScale(0);
    if (isPurchased) {
        if (Button* blocker = boostersBlocker.Get()) {
            blocker->GetElement().SetActive(true);
        }
        if (GameController_Merged* game = currentGame.Get()) {
            game->HighlightBoosterTarget(preset->Type, true);
        }
        return;
    }
    // If Init completes a purchase, OnBoosterPurchased runs inside this call and has already armed
    // the booster when it returns.
    boostersPanel->Init(preset);
    // The panel may have completed a purchase of a free batch and armed it already.
    if (boostersPanel->IsShown()) {
        MinimizeCurrentGame(true);
    }
}

// Leaves the targeting state: the blocker goes, the button and highlights are reset and time runs
// again. An empty preset is accepted; the highlight is then left alone, but the blocker and the
// time scale are still restored.
void GameSelector::OnBoosterDeselected(const PresetRef& preset) {
    if (Button* blocker = boostersBlocker.Get()) {
        blocker->GetElement().SetActive(false);
    }
    for (const WeakRef<BoosterButton>& button : boosters) {
        if (BoosterButton* target = button.Get(); target != nullptr && target->Preset() == preset) {
            target->Deselect();
            break;
        }
    }
    if (GameController_Merged* game = currentGame.Get(); game != nullptr && preset) {
        game->HighlightBoosterTarget(preset->Type, false);
    }
    Time::SetTimeScale(1);
}

void GameSelector::OnBoosterProceeded(const PresetRef& preset, bool) {
    // The outcome is ignored because targeting ends either way, whether the booster was used or
    // not.
    OnBoosterDeselected(preset);
}

void GameSelector::OnBoosterPurchased(const PresetRef& preset) {
    // The order matters for the time scale: maximizing an owned game sets it to 1 and selecting
    // sets it back to 0. Reversed, the board would keep running while a target is being chosen.
    MaximizeCurrentGame();
    OnBoosterSelected(preset, true);
}

void GameSelector::OnBoostersPanelClosed() {
    MaximizeCurrentGame();
    OnBoosterDeselected(BoostersController::Instance().CurrentBooster());
}

// Connects the login and leaderboard controls, then decides what to do about the player's name. A
// stored and confirmed name needs nothing, a stored but unconfirmed one is registered again
// without a prompt, and the prompt appears only when no name is stored and the leaderboard is set
// up.
void GameSelector::StartLogin() {
    KeyValueStore& store = Services::Store();
    if (Text* caption = bestNickScore.Get()) {
        caption->SetText("BEST PLAYER\n" + store.GetString(StoreKeys::DisplayName, ""));
    }
    if (Button* button = inputButton.Get()) {
        // The input field is looked up at the click, not when the handler is made. The guest
        // button passes null instead, which LeaderboardLogin treats like an empty field.
        Listen(button->OnClick(), [this] { LeaderboardLogin(nickNameInput.Get()); });
    }
    if (Button* button = guestButton.Get()) {
        Listen(button->OnClick(), [this] { LeaderboardLogin(nullptr); });
    }
    if (Button* button = loginBackButton.Get()) {
        Listen(button->OnClick(), [this] { ClickButtonOff(); });
    }
    if (InputField* input = nickNameInput.Get()) {
        input->SetCharacterLimit(NameRules::kCharacterLimit);
        Listen(input->OnValueChanged(),
               [this](const std::string& text) { ChangeButtonActive(text); });
        // The handler above only hears later changes, so the rule is applied once by hand to set
        // the button for the text already there.
        ChangeButtonActive(input->Value());
    }
    if (Button* button = leaderboardButton.Get()) {
        Listen(button->OnClick(), [this] { LeaderboardOpen(); });
    }
    if (Button* button = leaderboardCloseButton.Get()) {
        Listen(button->OnClick(), [this] { LeaderboardClose(); });
    }
    // Escape closes the screen as its close control does.
    if (Element* panel = leaderboardPanel.Get()) {
        if (ModalPanel* modal = panel->GetComponent<ModalPanel>()) {
            Listen(modal->OnClose(), [this] { LeaderboardClose(); });
        }
    }
    if (store.HasKey(StoreKeys::PlayerName)) {
        // A missing key reads 0 and counts as unconfirmed, so a registration that was never
        // confirmed is tried again at each start.
        if (store.GetInt(StoreKeys::RegistrationConfirmed, 0) == 0) {
            Registration(store.GetString(StoreKeys::PlayerName, ""));
        }
        return;
    }
    // Without settings there is nothing to register with: the prompt would only be in the way.
    if (!Services::Leaderboard().IsSetUp()) {
        return;
    }
    if (Element* panel = loginPanel.Get()) {
        panel->SetActive(true);
    }
}

void GameSelector::LeaderboardLogin(const InputField* nickNameValue) {
    const std::string typed = nickNameValue != nullptr ? nickNameValue->Value() : std::string();
    // Stored before the request is made, so if registration is not confirmed, the next start finds
    // this name and retries with it, keeping a generated guest name the same.
    Services::Store().SetString(StoreKeys::PlayerName, typed.empty() ? MakeGuestName() : typed);
    Registration(Services::Store().GetString(StoreKeys::PlayerName, ""));
}

void GameSelector::Registration(const std::string& nickName) {
    const WebHttpClient client(std::make_shared<JsonSerializationOption>(),
                               std::make_shared<OtherOptions>());
    // Runs as a routine of the selector. The outcome reaches the player through the elements
    // passed in, so nothing is returned to the caller.
    StartRoutine(client.Registration(nickName, errorText, loginPanel, clickButton, nickName,
                                     loadingServerPanel));
}

void GameSelector::ClickButtonOff() {
    if (Element* element = clickButton.Get()) {
        element->SetActive(false);
    }
    if (Text* label = errorText.Get()) {
        label->SetText(" ");
    }
    if (Element* element = loadingServerPanel.Get()) {
        element->SetActive(false);
    }
}

void GameSelector::ChangeButtonActive(const std::string& text) {
    if (Button* button = inputButton.Get()) {
        // Keeps the confirm button usable only for names that pass NameRules, so LeaderboardLogin
        // itself does not test the text again.
        button->SetInteractable(NameRules::CanConfirm(text));
    }
}

// Reached from the close button and from the modal panel's close event; running it twice does no
// harm, as it only hides the panel and rewrites the caption.
void GameSelector::LeaderboardClose() {
    if (Element* panel = leaderboardPanel.Get()) {
        panel->SetActive(false);
    }
    // The list may have brought a new best player.
    if (Text* caption = bestNickScore.Get()) {
        caption->SetText("BEST PLAYER\n" + Services::Store().GetString(StoreKeys::DisplayName, ""));
    }
}

// The two references are tested separately, so the panel still opens when no LevelCompleted is
// linked to receive the click.
void GameSelector::LeaderboardOpen() {
    if (Element* panel = leaderboardPanel.Get()) {
        panel->SetActive(true);
    }
    if (LevelCompleted* screen = levelCompleted.Get()) {
        screen->LeaderboardClick();
    }
}

}  // namespace sevenfold

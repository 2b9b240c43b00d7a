/*
 * Runs the leaderboard screen: a click starts a request routine and then a waiting routine that
 * fetches the score list. Score uploads and renames are given loadingServerPanel, which they show
 * while they run, and the wait polls that panel to learn when they are done. The stored
 * registration flag and player id decide which request a click sends. The isActive flag is shared
 * by all running waits.
 */
#include "online/LevelCompleted.hpp"

#include <memory>

#include "online/GuestName.hpp"
#include "online/JsonSerializationOption.hpp"
#include "online/NameRules.hpp"
#include "online/OtherOptions.hpp"
#include "online/WebHttpClient.hpp"
#include "platform/Services.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

// The client may be a temporary: each routine it starts holds its own copies of both shared
// pointers.
WebHttpClient NewClient() {
    return WebHttpClient(std::make_shared<JsonSerializationOption>(),
                         std::make_shared<OtherOptions>());
}

// An index past the end gives an empty reference, which SetShown ignores.
PanelRef At(const PanelList& panels, std::size_t index) {
    return index < panels.size() ? panels[index] : PanelRef();
}

}  // namespace

void LevelCompleted::Awake() {
    // A second Awake must not attach the handlers again, or one click would send its request
    // twice.
    if (std::exchange(wired_, true)) {
        return;
    }
    if (Button* button = retryButton.Get()) {
        Listen(button->OnClick(), [this] { OnClickRefleshInternetButton(); });
    }
    if (Button* button = changeNameButton.Get()) {
        Listen(button->OnClick(), [this] { OnClickChangeNamePanel(); });
    }
    if (Button* button = changeNameCloseButton.Get()) {
        Listen(button->OnClick(), [this] { OnClickChangeNamePanelExit(); });
    }
    if (Button* button = changeNameUpdateButton.Get()) {
        // The field is looked up at the click, not when the button is wired, so a field that has
        // gone by then arrives as null and is read as an empty name.
        Listen(button->OnClick(), [this] { OnClickChangeButton(inputFieldText.Get()); });
    }
    if (InputField* input = inputFieldText.Get()) {
        input->SetCharacterLimit(NameRules::kCharacterLimit);
        Listen(input->OnValueChanged(), [this](const std::string& text) {
            ChangeUpdateButtonOn();
            ChangeButtonActive(text);
        });
        // No change event has come for the text already in the field, so the button state is set
        // once by hand.
        ChangeButtonActive(input->Value());
    }
}

std::string LevelCompleted::TypedName() const {
    const InputField* input = inputFieldText.Get();
    return input != nullptr ? input->Value() : std::string();
}

void LevelCompleted::LeaderboardClick() {
    if (Text* label = errorText.Get()) {
        label->SetText("");
    }
    if (Services::Network().IsReachable()) {
        if (Services::Store().GetInt(StoreKeys::RegistrationConfirmed, 0) != 0) {
            UpdateScore();
        } else {
            Registration(TypedName());
        }
    }
    // Runs without a network too: the list request then fails at once and, when address and key
    // are set, brings up noConnectedPanel.
    StartListWait();
}

void LevelCompleted::OnClickRefleshInternetButton() {
    if (Services::Network().IsReachable()) {
        LeaderboardClick();
    }
    SetShown(noConnectedPanel, false);
}

void LevelCompleted::ChangeButtonActive(const std::string& text) {
    SetInteractable(changeExitNameButton, NameRules::CanConfirm(text));
}

// panels[2] (the shade behind the rename panel) goes with panels[0]: a refused rename shows
// both, so a cancel that left the shade would cover the whole screen.
void LevelCompleted::OnClickChangeNamePanel() {
    SetShown(At(panels, 0), true);
    SetShown(At(panels, 2), true);
}

void LevelCompleted::OnClickChangeNamePanelExit() {
    SetShown(At(panels, 0), false);
    SetShown(At(panels, 2), false);
}

void LevelCompleted::OnClickChangeButton(const InputField* nickNameValue) {
    KeyValueStore& store = Services::Store();
    // A stored id of 0 counts as not registered, the same as a missing key.
    if (store.HasKey(StoreKeys::PlayerId) && store.GetInt(StoreKeys::PlayerId, 0) != 0) {
        std::string name = nickNameValue != nullptr ? nickNameValue->Value() : std::string();
        // Only a rename swaps an empty name for a guest name; a registration sends it on as null.
        if (name.empty()) {
            name = MakeGuestName();
        }
        UpdateName(name);
    } else if (store.GetInt(StoreKeys::RegistrationConfirmed, 0) == 0) {
        Registration(TypedName());
    }
    StartListWait();
}

// Undoes what a refused rename leaves behind: the button stays disabled until the text changes.
void LevelCompleted::ChangeUpdateButtonOn() {
    SetShown(errorPanel, false);
    SetInteractable(changeNameUpdateButton, true);
}

void LevelCompleted::Registration(const std::string& newNickName) {
    StartRoutine(NewClient().Registration(newNickName, errorText, At(panels, 0)));
}

void LevelCompleted::UpdateScore() {
    const KeyValueStore& store = Services::Store();
    StartRoutine(NewClient().UpdateScore(
        store.GetString(StoreKeys::PlayerName, ""), store.GetInt(StoreKeys::BestScore, 0),
        store.GetInt(StoreKeys::PlayerId, 0), errorText, loadingServerPanel));
}

void LevelCompleted::UpdateName(const std::string& newNickName) {
    const KeyValueStore& store = Services::Store();
    // changeNameUpdateButton fills the parameter called changeNameButton, so a refusal disables
    // the confirm button and not the one that opens the panel.
    StartRoutine(NewClient().UpdateName(panels, store.GetInt(StoreKeys::PlayerId, 0),
                                        store.GetString(StoreKeys::PlayerName, ""), newNickName,
                                        errorText, loadingServerPanel, changeNameUpdateButton));
}

void LevelCompleted::GetData() {
    StartRoutine(NewClient().LeaderboardData(refleshButton, noConnectedPanel, changeNameButton,
                                             leaderboardPanel, rowParent, rowTemplate, errorText,
                                             errorPanel));
}

void LevelCompleted::StartListWait() {
    isActive = true;
    StartRoutine(ListWait());
}

TimedRoutine LevelCompleted::ListWait() {
    while (isActive) {
        const Element* loading = loadingServerPanel.Get();
        // A missing panel counts as hidden; otherwise the wait would never end.
        if (loading == nullptr || !loading->ActiveInHierarchy()) {
            GetData();
            isActive = false;
        }
        // This pause also follows the fetch. A click within it sets isActive again and both waits
        // may go on; the first to find the panel hidden fetches for both.
        co_await WaitRealSeconds(0.1f);
    }
}

}  // namespace sevenfold

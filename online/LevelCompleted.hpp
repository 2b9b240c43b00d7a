#pragma once

#include <string>

#include "online/IOtherOptions.hpp"
#include "platform/Component.hpp"
#include "platform/InputField.hpp"
#include "platform/Text.hpp"

namespace sevenfold {

// The leaderboard screen: uploads the best score (registering first when the device is not
// registered), then fetches the score list once the upload has finished; renames the player;
// retries after a lost connection. Its element is the screen: hiding or destroying it stops its
// requests and waits where they are.
//
// Entry points (called by the screen's controls; the controls below are wired in Awake):
// - LeaderboardClick: with a network connection, UpdateScore when "KontrolEdildiMi" is set,
//   else Registration with inputFieldText's text; then, in every case, the list wait.
// - OnClickRefleshInternetButton (retryButton): LeaderboardClick when the network is
//   reachable; then noConnectedPanel hidden.
// - ChangeButtonActive (inputFieldText changes): changeExitNameButton interactable exactly from
//   3 UTF-16 units on.
// - OnClickChangeNamePanel (changeNameButton) / OnClickChangeNamePanelExit
//   (changeNameCloseButton): panels[0] shown / hidden, and panels[2] with it.
// - OnClickChangeButton (changeNameUpdateButton, with inputFieldText): a rename when
//   "PlayerID" is non-zero (an empty name becomes a guest name), else a registration when
//   "KontrolEdildiMi" is 0, else no request; then the list wait.
// - ChangeUpdateButtonOn (inputFieldText changes, before ChangeButtonActive): errorPanel
//   hidden, changeNameUpdateButton interactable.
// The list wait, on real time: every 0.1 s, while isActive, it fetches the list as soon as
// loadingServerPanel is hidden (it or a parent) and clears isActive, so the waits of several
// clicks fetch once.
class LevelCompleted : public Component {
public:
    // Editor values (screen description).
    PanelRef leaderboardPanel;
    RowTemplate rowTemplate;
    PanelRef rowParent;
    ButtonRef changeNameButton;
    ButtonRef changeExitNameButton;
    ButtonRef changeNameUpdateButton;
    PanelRef refleshButton;
    // 0: the change-name panel (also this screen's registration group); 2: shown and hidden
    // with 0; 1: not used by code.
    PanelList panels = PanelList(3);
    PanelRef loadingServerPanel;
    PanelRef noConnectedPanel;
    WeakRef<Text> errorText;
    PanelRef errorPanel;
    WeakRef<InputField> inputFieldText;
    bool isActive = true;
    // Controls wired to the entry points (optional).
    ButtonRef retryButton;
    ButtonRef changeNameCloseButton;

    void LeaderboardClick();
    void OnClickRefleshInternetButton();
    void ChangeButtonActive(const std::string& text);
    void OnClickChangeNamePanel();
    void OnClickChangeNamePanelExit();
    void OnClickChangeButton(const InputField* nickNameValue);
    void ChangeUpdateButtonOn();

protected:
    void Awake() override;

private:
    void Registration(const std::string& newNickName);
    void UpdateScore();
    void UpdateName(const std::string& newNickName);
    void GetData();
    void StartListWait();
    TimedRoutine ListWait();
    std::string TypedName() const;

    bool wired_ = false;
};

}  // namespace sevenfold

#pragma once

#include "online/IOtherOptions.hpp"
#include "platform/ColorRgba.hpp"

namespace sevenfold {

// The game's outcome handler: stores the results of accepted requests in the device's store
// ("KontrolEdildiMi", "PlayerID", "PlayerName", "DisplayName", "DisplayScore") and fills or
// switches the screen elements. Holds no data; made afresh for each request. Main thread only.
class OtherOptions : public IOtherOptions {
public:
    // The colour of the player's own row (its name equals the stored "PlayerName" exactly).
    static constexpr ColorRgba kOwnRowColor{1, 0, 0, 1};

    void ApplyLogin(const std::string& downloadTextData, const GameData& gdata) override;
    void FailedLogin() override {}
    // Rows are named "Row0", "Row1", … The leading row (stored as "DisplayName" and
    // "DisplayScore") is row 0 when its total is above row 1's, else row 1; a single row leads
    // alone; with no row the stored keys stay as they were.
    void LeaderboardGetData(const PanelRef& refleshButtonPanel, const ButtonRef& changeNameButton,
                            const PanelRef& leaderboardPanel,
                            const PanelRef& leaderboardSpawnParent, const RowTemplate& rowTemplate,
                            const std::vector<GameData>& data) override;
    void FailedLeaderboardDataRetrieval(const PanelRef& refleshButtonPanel,
                                        const ButtonRef& changeNameButton,
                                        const PanelRef& leaderboardPanel) override;
    void LeaderboardNameUpdate(const PanelList& panels, const std::string& newUserName) override;
    void FailedLeaderboardRenaming(const PanelList& panels) override;
    void LeaderboardScoreUpdate() override {}
    void FailedLeaderboardScoreUpdate() override {}
    std::string ErrorMessagesReturns(int errorCode) override;
};

// Shows or hides the panel when it is there.
void SetShown(const PanelRef& panel, bool shown);
void SetInteractable(const ButtonRef& button, bool interactable);

}  // namespace sevenfold

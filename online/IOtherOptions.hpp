#pragma once

#include <string>
#include <vector>

#include "leaderboard/GameData.hpp"
#include "platform/Button.hpp"
#include "platform/Element.hpp"
#include "platform/Template.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// Screen handles the leaderboard's routines switch: a panel is shown or hidden, a button made
// interactable or not. A handle whose target is gone is skipped.
using PanelRef = WeakRef<Element>;
using ButtonRef = WeakRef<Button>;
using PanelList = std::vector<PanelRef>;
// One score list row; its shown text labels, in hierarchy order, are the order, the name and
// the total.
using RowTemplate = Template<Component>;

// What happens after each outcome of a leaderboard request: what is stored and what is shown.
// Called by WebHttpClient in the routine phase of the frame in which the request completed.
class IOtherOptions {
public:
    virtual ~IOtherOptions() = default;

    // An accepted registration.
    virtual void ApplyLogin(const std::string& downloadTextData, const GameData& gdata) = 0;
    // Never called by the client.
    virtual void FailedLogin() = 0;
    // An accepted score list: builds the rows under `leaderboardSpawnParent`, then switches the
    // panels.
    virtual void LeaderboardGetData(const PanelRef& refleshButtonPanel,
                                    const ButtonRef& changeNameButton,
                                    const PanelRef& leaderboardPanel,
                                    const PanelRef& leaderboardSpawnParent,
                                    const RowTemplate& rowTemplate,
                                    const std::vector<GameData>& data) = 0;
    virtual void FailedLeaderboardDataRetrieval(const PanelRef& refleshButtonPanel,
                                                const ButtonRef& changeNameButton,
                                                const PanelRef& leaderboardPanel) = 0;
    // `panels` holds at least three panels; index 0 and 2 are switched.
    virtual void LeaderboardNameUpdate(const PanelList& panels, const std::string& newUserName) = 0;
    virtual void FailedLeaderboardRenaming(const PanelList& panels) = 0;
    virtual void LeaderboardScoreUpdate() = 0;
    virtual void FailedLeaderboardScoreUpdate() = 0;
    // The text shown for a refusal with `errorCode`.
    virtual std::string ErrorMessagesReturns(int errorCode) = 0;
};

}  // namespace sevenfold

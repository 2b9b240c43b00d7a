#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "online/IOtherOptions.hpp"
#include "online/ISerializationOption.hpp"
#include "platform/Text.hpp"
#include "platform/TimedRoutine.hpp"

namespace sevenfold {

using TextRef = WeakRef<Text>;

// The leaderboard's four requests. Each operation returns a routine that does nothing until
// the caller starts it on a screen component; its first step switches the operation's start
// handles and sends the request (Services::Http()) with exactly two headers of its own,
// "Content-Type" and "brisko-api-key", in that order. It resumes in the routine phase of the
// frame after the request completed, judges the answer, switches the outcome's handles, calls
// the handler and ends, releasing the request:
// - failed: no answer, an HTTP error status (4xx, 5xx), an unreadable transfer, the client's
//   time limit (connecting 10 s, the whole request 20 s); the body is not read;
// - refused: `state` false (or absent): `errorText` gets ErrorMessagesReturns(`code`);
// - accepted: `state` true, whatever `code` says;
// - an answer that is not JSON, or accepted without `data` (a list without `items`): the
//   routine ends as a refusal would, hiding its loading panels and showing "SERVER ERROR!".
// Without leaderboard settings nothing is sent: the routine ends as a failed request and
// `errorText` says kNotSetUp. While Services::Network() is not reachable nothing is sent
// either: the routine ends at once as a failed request. A routine whose component goes away before
// the answer never resumes; the handles stay as they were.
//
// The client keeps the two strategies alive for as long as any of its routines runs; the caller
// may forget it once the routine is started. Handles whose targets are gone are skipped. Main
// thread only.
class WebHttpClient {
public:
    static constexpr std::string_view kNotSetUp = "THE LEADERBOARD IS NOT SET UP!";

    WebHttpClient(std::shared_ptr<const ISerializationOption> serialization,
                  std::shared_ptr<IOtherOptions> handler);

    // GET {URL}/scorelist/{stored "PlayerID"}/{GameType}; the id is read when the request is
    // built (the routine is started).
    TimedRoutine LeaderboardData(PanelRef refleshButtonPanel, PanelRef noConnectedPanel,
                                 ButtonRef changeNameButton, PanelRef leaderboardPanel,
                                 PanelRef leaderboardSpawnParent, RowTemplate rowTemplate,
                                 TextRef errorText, PanelRef errorPanel = {}) const;
    // POST {URL}/score with SerializeRegistration(postNameValue). `nickName` has no effect.
    TimedRoutine Registration(std::string postNameValue, TextRef errorText,
                              PanelRef loginPanel = {}, PanelRef clickButton = {},
                              std::string nickName = {}, PanelRef loginServerPanel = {}) const;
    // POST {URL}/user with SerializeName(id, oldUserName, newUserName).
    TimedRoutine UpdateName(PanelList panels, int id, std::string oldUserName,
                            std::string newUserName, TextRef errorText, PanelRef loadingServerPanel,
                            ButtonRef changeNameButton) const;
    // POST {URL}/score with SerializeUpdateScore(id, postNameValue, score).
    TimedRoutine UpdateScore(std::string postNameValue, int score, int id, TextRef errorText,
                             PanelRef loadingServerPanel) const;

private:
    std::shared_ptr<const ISerializationOption> serialization_;
    std::shared_ptr<IOtherOptions> handler_;
};

}  // namespace sevenfold

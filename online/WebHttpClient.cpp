/*
 * Runs the leaderboard requests as coroutines: score list, registration, rename and score upload.
 * Each checks the settings, sends, suspends until the operation completes, lets Judge reduce the
 * answer to a verdict, and then switches the screen and calls the handler to match. The public
 * methods are plain functions that pass copies of the shared serialization and handler, so a
 * running request does not need the client any more. Screen elements are looked up at each use,
 * because they may disappear during the wait.
 */
#include "online/WebHttpClient.hpp"

#include <utility>

#include "online/OtherOptions.hpp"
#include "platform/HttpClient.hpp"
#include "platform/Log.hpp"
#include "platform/Services.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

using Serialization = std::shared_ptr<const ISerializationOption>;
using Handler = std::shared_ptr<IOtherOptions>;

// Failed: the exchange itself did not succeed. Refused: the answer parsed but its state is false.
// Accepted: state is true and data is there. Unreadable: the answer is not JSON, or it is accepted
// but holds no data.
enum class Verdict { Failed, Refused, Accepted, Unreadable };

// The code carries meaning only with Refused, and data is set only with Accepted.
template <typename T>
struct Judged {
    Verdict verdict = Verdict::Failed;
    int code = 0;
    std::optional<T> data;
};

// Each routine asks this before it builds a request, so an empty address or key ends in the
// kNotSetUp text and nothing is sent.
bool IsSetUp(const ISerializationOption& serialization) {
    return !serialization.URL().empty() && !serialization.Key().empty();
}

// Hands back an operation in both cases, so callers await and judge an offline request just like a
// sent one.
std::shared_ptr<HttpOperation> Send(const ISerializationOption& serialization, HttpMethod method,
                                    std::string target, std::string body) {
    HttpRequest request;
    request.method = method;
    request.url = std::move(target);
    request.headers = {{"Content-Type", serialization.ContectType()},
                       {"brisko-api-key", serialization.Key()}};
    request.body = std::move(body);
    if (!Services::Network().IsReachable()) {
        // The device says there is no network: nothing leaves it, and the request fails at
        // once as a lost connection would.
        auto operation = std::make_shared<HttpOperation>(std::move(request));
        // Completed before it is returned. Status 0 makes LogFailure print the error text in place
        // of an HTTP status.
        operation->Complete({HttpOutcome::ConnectionError, 0, {}, "no network connection"});
        return operation;
    }
    return Services::Http().Send(std::move(request));
}

// One line naming the request and why it failed (never a header or a body).
void LogFailure(std::string_view what, const HttpResponse& response) {
    // Status 0 means there was no HTTP answer to name. A rename that got status 500 logs
    // "Leaderboard: rename failed (HTTP 500)"; one tried offline ends in "(no network
    // connection)".
    Log::Warning(
        "Leaderboard: " + std::string(what) + " failed (" +
        (response.status != 0 ? "HTTP " + std::to_string(response.status) : response.error) + ")");
}

// The checks run from the outside in: transport, JSON, state, data. Each later one relies on those
// before it, and the first that fails fixes the verdict.
template <typename T>
Judged<T> Judge(const ISerializationOption& serialization, const HttpOperation& operation,
                std::string_view what) {
    const HttpResponse& response = operation.Response();
    // The body of an unsuccessful exchange is not parsed, so such an answer never yields a refusal
    // code.
    if (response.outcome != HttpOutcome::Success) {
        LogFailure(what, response);
        return {Verdict::Failed, 0, std::nullopt};
    }
    std::optional<ApiResponse<T>> parsed = serialization.template Deserialize<T>(response.body);
    if (!parsed) {
        Log::Warning("Leaderboard: the answer of the " + std::string(what) + " is not JSON");
        return {Verdict::Unreadable, 0, std::nullopt};
    }
    // Tested before the data, since a refusal need not carry any.
    if (!parsed->state) {
        return {Verdict::Refused, parsed->code, std::nullopt};
    }
    if (!parsed->data) {
        Log::Warning("Leaderboard: the answer of the " + std::string(what) + " holds no data");
        return {Verdict::Unreadable, 0, std::nullopt};
    }
    // Callers dereference data after Accepted without a further test; this is the one return that
    // sets it.
    return {Verdict::Accepted, 0, std::move(parsed->data)};
}

void SetText(const TextRef& label, std::string text) {
    if (Text* target = label.Get()) {
        target->SetText(std::move(text));
    }
}

// Shown for the Unreadable verdict, where there is no code to turn into a message.
const std::string kServerError = "SERVER ERROR!";

// Parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once the caller has moved on during the wait. The same holds for the other Run routines.
TimedRoutine RunLeaderboardData(Serialization serialization, Handler handler,
                                PanelRef refleshButtonPanel, PanelRef noConnectedPanel,
                                ButtonRef changeNameButton, PanelRef leaderboardPanel,
                                PanelRef leaderboardSpawnParent, RowTemplate rowTemplate,
                                TextRef errorText, PanelRef errorPanel) {
    if (!IsSetUp(*serialization)) {
        SetInteractable(changeNameButton, false);
        handler->FailedLeaderboardDataRetrieval(refleshButtonPanel, changeNameButton,
                                                leaderboardPanel);
        SetText(errorText, std::string(WebHttpClient::kNotSetUp));
        co_return;
    }
    // An unregistered player asks with id 0. With id 17 and game type 2 the target ends in
    // "/scorelist/17/2".
    const int playerId = Services::Store().GetInt(StoreKeys::PlayerId, 0);
    std::shared_ptr<HttpOperation> operation =
        Send(*serialization, HttpMethod::Get,
             serialization->URL() + "/scorelist/" + std::to_string(playerId) + "/" +
                 std::to_string(serialization->GameType()),
             {});
    const auto done = operation->Completion();
    // The local operation keeps the response alive through the wait, so Judge can read it
    // afterwards.
    co_await done;
    Judged<WebData> judged = Judge<WebData>(*serialization, *operation, "score list");
    // Only this verdict brings up noConnectedPanel; bad settings and unusable answers use the
    // error text instead.
    if (judged.verdict == Verdict::Failed) {
        SetInteractable(changeNameButton, false);
        handler->FailedLeaderboardDataRetrieval(refleshButtonPanel, changeNameButton,
                                                leaderboardPanel);
        SetShown(errorPanel, true);
        SetShown(noConnectedPanel, true);
        co_return;
    }
    // From here on the service has answered, whatever it said, so the lost-connection panel goes.
    // The button is enabled before the verdict is looked at, because the handler may still disable
    // it again for an unreadable answer.
    SetShown(noConnectedPanel, false);
    SetInteractable(changeNameButton, true);
    if (judged.verdict == Verdict::Refused) {
        // A refusal changes only the message; the list and the retry panel stay as they were.
        SetText(errorText, handler->ErrorMessagesReturns(judged.code));
    } else if (judged.verdict == Verdict::Accepted) {
        // An accepted list may be empty; the handler then clears the old rows and shows none.
        handler->LeaderboardGetData(refleshButtonPanel, changeNameButton, leaderboardPanel,
                                    leaderboardSpawnParent, rowTemplate, judged.data->items);
    } else {
        // No list to show: the retry stays open.
        handler->FailedLeaderboardDataRetrieval(refleshButtonPanel, changeNameButton,
                                                leaderboardPanel);
        SetText(errorText, kServerError);
    }
}

// Switches the registration prompt as one group. Without a login panel the click button is left
// alone too, while the waiting panel is switched in either case.
void SetLoginGroup(const PanelRef& loginPanel, const PanelRef& clickButton,
                   const PanelRef& loginServerPanel, bool shown) {
    if (loginPanel) {
        SetShown(clickButton, shown);
        SetShown(loginPanel, shown);
    }
    SetShown(loginServerPanel, shown);
}

TimedRoutine RunRegistration(Serialization serialization, Handler handler,
                             std::string postNameValue, TextRef errorText, PanelRef loginPanel,
                             PanelRef clickButton, PanelRef loginServerPanel) {
    // Shown before the settings are checked, so the early exit below has to hide it again.
    SetShown(loginServerPanel, true);
    if (!IsSetUp(*serialization)) {
        SetLoginGroup(loginPanel, clickButton, loginServerPanel, false);
        SetText(errorText, std::string(WebHttpClient::kNotSetUp));
        co_return;
    }
    // The body is built here, so it takes the best score stored at this moment, not the one at a
    // later retry.
    std::shared_ptr<HttpOperation> operation =
        Send(*serialization, HttpMethod::Post, serialization->URL() + "/score",
             serialization->SerializeRegistration(postNameValue));
    const auto done = operation->Completion();
    co_await done;
    Judged<GameData> judged = Judge<GameData>(*serialization, *operation, "registration");
    switch (judged.verdict) {
        case Verdict::Failed:
            // Hides the prompt and sets no message, since there is no answer to quote.
            SetLoginGroup(loginPanel, clickButton, loginServerPanel, false);
            break;
        case Verdict::Refused:
            SetLoginGroup(loginPanel, clickButton, loginServerPanel, true);
            SetText(errorText, handler->ErrorMessagesReturns(judged.code));
            break;
        case Verdict::Accepted:
            SetLoginGroup(loginPanel, clickButton, loginServerPanel, false);
            // Stores the id and the flag, after which the screen uploads scores instead of
            // registering again. The raw body goes along for handlers that want it.
            handler->ApplyLogin(operation->Response().body, *judged.data);
            break;
        case Verdict::Unreadable:
            // The player may try again: the prompt stays, the waiting panel goes.
            SetLoginGroup(loginPanel, clickButton, loginServerPanel, true);
            SetShown(loginServerPanel, false);
            SetText(errorText, kServerError);
            break;
    }
}

// The screen passes its confirm button as changeNameButton, so the switches below act on that
// button.
TimedRoutine RunUpdateName(Serialization serialization, Handler handler, PanelList panels, int id,
                           std::string oldUserName, std::string newUserName, TextRef errorText,
                           PanelRef loadingServerPanel, ButtonRef changeNameButton) {
    SetShown(loadingServerPanel, true);
    if (!IsSetUp(*serialization)) {
        SetShown(loadingServerPanel, false);
        // Opens the rename panel again so that the player sees the message and can try once more.
        handler->FailedLeaderboardRenaming(panels);
        SetText(errorText, std::string(WebHttpClient::kNotSetUp));
        co_return;
    }
    std::shared_ptr<HttpOperation> operation =
        Send(*serialization, HttpMethod::Post, serialization->URL() + "/user",
             serialization->SerializeName(id, oldUserName, newUserName));
    const auto done = operation->Completion();
    co_await done;
    Judged<GameData> judged = Judge<GameData>(*serialization, *operation, "rename");
    switch (judged.verdict) {
        case Verdict::Failed:
            SetShown(loadingServerPanel, false);
            // The panel reopens and the button is left as it was, so the same name can be sent
            // again once the network is back.
            handler->FailedLeaderboardRenaming(panels);
            break;
        case Verdict::Refused:
            handler->FailedLeaderboardRenaming(panels);
            SetText(errorText, handler->ErrorMessagesReturns(judged.code));
            SetShown(loadingServerPanel, false);
            // The refused name cannot be sent again as it stands: the button comes back when the
            // text changes, through ChangeUpdateButtonOn.
            SetInteractable(changeNameButton, false);
            break;
        case Verdict::Accepted:
            // The sent name is stored, not the one in the answer. Nothing suspends between this
            // and hiding the loading panel, so the list wait cannot start its fetch before the new
            // name is in the store.
            handler->LeaderboardNameUpdate(panels, newUserName);
            SetShown(loadingServerPanel, false);
            SetInteractable(changeNameButton, true);
            break;
        case Verdict::Unreadable:
            // Unlike a refusal this says nothing about the name, so the button stays usable for
            // another try.
            handler->FailedLeaderboardRenaming(panels);
            SetText(errorText, kServerError);
            SetShown(loadingServerPanel, false);
            break;
    }
}

// The name, score and id are the values read when the routine was created; a better score stored
// during the wait goes out with the next upload.
TimedRoutine RunUpdateScore(Serialization serialization, Handler handler, std::string postNameValue,
                            int score, int id, TextRef errorText, PanelRef loadingServerPanel) {
    SetShown(loadingServerPanel, true);
    if (!IsSetUp(*serialization)) {
        handler->FailedLeaderboardScoreUpdate();
        SetShown(loadingServerPanel, false);
        SetText(errorText, std::string(WebHttpClient::kNotSetUp));
        co_return;
    }
    std::shared_ptr<HttpOperation> operation =
        Send(*serialization, HttpMethod::Post, serialization->URL() + "/score",
             serialization->SerializeUpdateScore(id, postNameValue, score));
    const auto done = operation->Completion();
    co_await done;
    Judged<GameData> judged = Judge<GameData>(*serialization, *operation, "score upload");
    // Each branch must hide the loading panel. The screen's list wait polls it, and a branch that
    // left it shown would keep the list from being fetched.
    switch (judged.verdict) {
        case Verdict::Failed:
            // No message is set. The best score stays in the store, and the next leaderboard click
            // sends it again.
            handler->FailedLeaderboardScoreUpdate();
            SetShown(loadingServerPanel, false);
            break;
        case Verdict::Refused:
            SetShown(loadingServerPanel, false);
            SetText(errorText, handler->ErrorMessagesReturns(judged.code));
            break;
        case Verdict::Accepted:
            handler->LeaderboardScoreUpdate();
            SetShown(loadingServerPanel, false);
            break;
        case Verdict::Unreadable:
            SetShown(loadingServerPanel, false);
            SetText(errorText, kServerError);
            break;
    }
}

}  // namespace

// Both pointers must be non-null, as the routines dereference them without a test.
WebHttpClient::WebHttpClient(std::shared_ptr<const ISerializationOption> serialization,
                             std::shared_ptr<IOtherOptions> handler)
    : serialization_(std::move(serialization)), handler_(std::move(handler)) {}

TimedRoutine WebHttpClient::LeaderboardData(PanelRef refleshButtonPanel, PanelRef noConnectedPanel,
                                            ButtonRef changeNameButton, PanelRef leaderboardPanel,
                                            PanelRef leaderboardSpawnParent,
                                            RowTemplate rowTemplate, TextRef errorText,
                                            PanelRef errorPanel) const {
    // The shared pointers are copied, not moved, because the method is const and the client can
    // start further requests; the arguments are moved, as this call is their last use.
    return RunLeaderboardData(serialization_, handler_, std::move(refleshButtonPanel),
                              std::move(noConnectedPanel), std::move(changeNameButton),
                              std::move(leaderboardPanel), std::move(leaderboardSpawnParent),
                              std::move(rowTemplate), std::move(errorText), std::move(errorPanel));
}

TimedRoutine WebHttpClient::Registration(std::string postNameValue, TextRef errorText,
                                         PanelRef loginPanel, PanelRef clickButton, std::string,
                                         PanelRef loginServerPanel) const {
    // An empty clickButton or loginServerPanel is allowed, since SetShown skips a reference that
    // yields no element.
    return RunRegistration(serialization_, handler_, std::move(postNameValue), std::move(errorText),
                           std::move(loginPanel), std::move(clickButton),
                           std::move(loginServerPanel));
}

TimedRoutine WebHttpClient::UpdateName(PanelList panels, int id, std::string oldUserName,
                                       std::string newUserName, TextRef errorText,
                                       PanelRef loadingServerPanel,
                                       ButtonRef changeNameButton) const {
    // Takes its own copy of the panel list, so later changes to the screen's list do not reach a
    // running rename.
    return RunUpdateName(serialization_, handler_, std::move(panels), id, std::move(oldUserName),
                         std::move(newUserName), std::move(errorText),
                         std::move(loadingServerPanel), std::move(changeNameButton));
}

TimedRoutine WebHttpClient::UpdateScore(std::string postNameValue, int score, int id,
                                        TextRef errorText, PanelRef loadingServerPanel) const {
    // Score and id are both plain ints and sit side by side, so swapping them would still compile;
    // the order here is score, then id, while the serializer takes the id first.
    return RunUpdateScore(serialization_, handler_, std::move(postNameValue), score, id,
                          std::move(errorText), std::move(loadingServerPanel));
}

}  // namespace sevenfold

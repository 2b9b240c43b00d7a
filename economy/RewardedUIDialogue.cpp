/*
 * Puts a confirmation between a get-coins tap and its video. Open remembers the asking control,
 * and confirming hands over to that control's WatchForCoins, which makes the actual ad request.
 */
#include "economy/RewardedUIDialogue.hpp"

#include "economy/AdsManager.hpp"
#include "economy/MonetizeButton.hpp"
#include "platform/Log.hpp"

namespace sevenfold {
namespace {

void Show(const WeakRef<Element>& element, bool shown) {
    if (Element* target = element.Get()) {
        target->SetActive(shown);
    }
}

}  // namespace

void RewardedUIDialogue::Awake() {
    if (Button* confirm = confirmButton.Get()) {
        Listen(confirm->OnClick(), [this] { OnClickConfirmWatch(); });
    }
    if (Button* cancel = cancelButton.Get()) {
        Listen(cancel->OnClick(), [this] { OnClickCancelWatch(); });
    }
}

void RewardedUIDialogue::Open(MonetizeButton& from) {
    // Held weakly: if the control is destroyed while the dialog is open, confirming just closes
    // it.
    requester = &from;
    Show(_confirmWatchDialogue, true);
}

void RewardedUIDialogue::OnClickConfirmWatch() {
    // Readiness can change while the dialog is open, so it is tested at the confirming tap.
    if (!AdsManager::IsRewardedReady()) {
        Show(_adsError, true);
        Show(_confirmWatchDialogue, false);
        return;
    }
    Log::Info("OnClickConfirmWatch");
    Show(_confirmWatchDialogue, false);
    if (MonetizeButton* target = requester.Get()) {
        target->WatchForCoins();
    }
}

void RewardedUIDialogue::OnClickCancelWatch() {
    Show(_confirmWatchDialogue, false);
}

}  // namespace sevenfold

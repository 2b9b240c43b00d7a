#pragma once

#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Text.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

class MonetizeButton;

// The confirmation shown before a rewarded video for coins: a get-coins control opens it
// (Open), its confirm control starts the video for that control, its cancel control closes it.
class RewardedUIDialogue : public Component {
public:
    // Editor values. The title is content, never changed here.
    WeakRef<Text> _labelTitleText;
    // The dialog itself.
    WeakRef<Element> _confirmWatchDialogue;
    // Notice shown when no rewarded video is available.
    WeakRef<Element> _adsError;
    // The dialog's controls, wired at creation to OnClickConfirmWatch and OnClickCancelWatch.
    WeakRef<Button> confirmButton;
    WeakRef<Button> cancelButton;

    // Shows the dialog for a get-coins control; its confirm watches a video for that control.
    void Open(MonetizeButton& requester);
    // With a rewarded video ready: logs "OnClickConfirmWatch", hides the dialog and starts the
    // video for the control that opened it. Otherwise shows _adsError and hides the dialog.
    void OnClickConfirmWatch();
    void OnClickCancelWatch();

protected:
    void Awake() override;

private:
    WeakRef<MonetizeButton> requester;
};

}  // namespace sevenfold

#pragma once

#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// The one-time "how to play" screen. At creation `previewScreen` is shown exactly when the
// store's int "game" reads 0 (absent reads 0); `closeButton` hides it and stores "game" = 1, so
// the preview shows only until it has been closed once on this install (TreatAsSeen aside).
class GamePreviewControl : public Component {
public:
    // Editor values.
    WeakRef<Element> previewScreen;
    WeakRef<Button> closeButton;

    void Close();

    // For runs that play without a person (bots, scripts, tests): while set, the preview
    // counts as seen without the store being told. Set by the boot for its lifetime.
    static void TreatAsSeen(bool seen);

protected:
    void Awake() override;
};

}  // namespace sevenfold

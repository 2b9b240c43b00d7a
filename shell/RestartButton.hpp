#pragma once

#include "platform/Component.hpp"

namespace sevenfold {

// On a button: a tap marks the current game's saved state as over, saves it and the progress
// record, and reloads the active screen (at the frame's safe point), which starts a new game.
// A restart after a game over also asks AdsManager for an interstitial (honoured only as its
// rationing allows).
class RestartButton : public Component {
public:
    void OnClick();

protected:
    void Awake() override;
};

}  // namespace sevenfold

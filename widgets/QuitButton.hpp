#pragma once

#include "platform/Component.hpp"

namespace sevenfold {

// On a button: from its first enabling, a tap ends the application (after the current frame).
class QuitButton : public Component {
public:
    void OnClick();

protected:
    void OnEnable() override;

private:
    bool wired = false;
};

}  // namespace sevenfold

#pragma once

#include <string>

#include "platform/Component.hpp"

namespace sevenfold {

// On a button: from its first enabling, a tap asks the platform to open `url` in the system's
// browser. An empty address opens nothing.
class OpenUrlButton : public Component {
public:
    // Editor value: the address to open (content setting).
    std::string url;

    void OnClick();

protected:
    void OnEnable() override;

private:
    bool wired = false;
};

}  // namespace sevenfold

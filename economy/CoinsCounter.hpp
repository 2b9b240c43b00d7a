#pragma once

#include "platform/Component.hpp"

namespace sevenfold {

class Text;

// Shows the coin balance in the text label of its own element: from before its first frame,
// and again on every UserProgress::ProgressUpdate until it is destroyed.
class CoinsCounter : public Component {
protected:
    void Start() override;

private:
    void OnProgressUpdate();

    Text* label = nullptr;
};

}  // namespace sevenfold

/*
 * Mirrors the coin balance into a label that Start looks up once; without a Text component the
 * updates do nothing.
 */
#include "economy/CoinsCounter.hpp"

#include <string>

#include "platform/Text.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold {

void CoinsCounter::Start() {
    label = GetComponent<Text>();
    OnProgressUpdate();
    Listen(UserProgress::Current().ProgressUpdate, [this] { OnProgressUpdate(); });
}

void CoinsCounter::OnProgressUpdate() {
    if (label != nullptr) {
        label->SetText(std::to_string(UserProgress::Current().Coins()));
    }
}

}  // namespace sevenfold

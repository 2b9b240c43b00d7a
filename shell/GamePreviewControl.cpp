/*
 * Shows the preview at creation unless it was closed before or is to count as seen, and remembers
 * its closing in the store.
 */
#include "shell/GamePreviewControl.hpp"

#include "platform/Services.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

// Read only in Awake, so it must be set before a control is created; changing it later does not
// affect that control.
bool treatedAsSeen = false;

}  // namespace

void GamePreviewControl::TreatAsSeen(bool seen) {
    treatedAsSeen = seen;
}

void GamePreviewControl::Awake() {
    if (Element* preview = previewScreen.Get()) {
        preview->SetActive(!treatedAsSeen &&
                           Services::Store().GetInt(StoreKeys::IntroClosed, 0) == 0);
    }
    if (Button* button = closeButton.Get()) {
        Listen(button->OnClick(), [this] { Close(); });
    }
}

void GamePreviewControl::Close() {
    if (Element* preview = previewScreen.Get()) {
        preview->SetActive(false);
    }
    Services::Store().SetInt(StoreKeys::IntroClosed, 1);
}

}  // namespace sevenfold

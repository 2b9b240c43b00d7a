/*
 * Fills the purchase panel from a preset and passes a completed payment on to the boosters
 * controller. Init and Show lead to UpdatePanel, which hands item and price to the label and the
 * monetize button; the button answers through PurchaseComplete, possibly before UpdatePanel has
 * returned.
 */
#include "economy/BoostersPanel.hpp"

#include "platform/ModalPanel.hpp"

#include "progress/BoostersController.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold {

void BoostersPanel::Awake() {
    for (const WeakRef<Button>& hide : hideButtons) {
        if (Button* button = hide.Get()) {
            Listen(button->OnClick(), [this] {
                // Sampled before Hide, so a hide tap on a panel that is already closed raises no
                // further Closed.
                const bool wasShown = IsShown();
                Hide();
                if (wasShown) {
                    Closed.Raise();
                }
            });
        }
    }
    // Escape closes the panel as its close control does.
    if (Element* shown = content.Get()) {
        if (ModalPanel* modal = shown->GetComponent<ModalPanel>()) {
            Listen(modal->OnClose(), [this] { Closed.Raise(); });
        }
    }
    // Subscribed before any Init can come, so a purchase completed inside Show is not missed.
    if (sevenfold::MonetizeButton* button = monetizeButton.Get()) {
        Listen(button->PurchaseComplete, [this] { OnPurchaseComplete(); });
    }
}

void BoostersPanel::Init(PresetRef value) {
    preset = std::move(value);
    Show();
}

void BoostersPanel::Show() {
    // Must precede the filling: UpdatePanel can complete the purchase and hide the panel, and
    // showing it afterwards would leave a sold offer open.
    Panel::Show();
    UpdatePanel();
}

void BoostersPanel::Hide() {
    Panel::Hide();
}

void BoostersPanel::UpdatePanel() {
    if (!preset) {
        return;
    }
    // The game id makes the stored progress separate for each game: "g1" and "Bomb" give "g1Bomb".
    item = UserProgress::Current().CurrentGameId() + preset->name;
    if (Image* picture = icon.Get()) {
        picture->SetPicture(preset->Icon);
    }
    if (Text* text = count.Get()) {
        text->SetText("x " + std::to_string(preset->CountToBuy));
    }
    if (Text* text = description.Get()) {
        text->SetText(preset->Description);
    }
    if (sevenfold::PriceLabel* label = priceLabel.Get()) {
        label->SetItem(item);
        label->SetPriceValue(preset->Price);
        label->UpdatePrice();
    }
    if (sevenfold::MonetizeButton* button = monetizeButton.Get()) {
        button->GetElement().SetActive(true);
        // Kept last, because the panel may already be hidden again when this call returns.
        button->SetPrice(item, preset->Price);
    }
}

void BoostersPanel::OnPurchaseComplete() {
    BoostersController::Instance().OnBoosterPurchased(preset);
    Hide();
}

}  // namespace sevenfold

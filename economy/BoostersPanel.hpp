#pragma once

#include <memory>
#include <string>

#include "economy/MonetizeButton.hpp"
#include "economy/PriceLabel.hpp"
#include "platform/Image.hpp"
#include "platform/Text.hpp"
#include "progress/BoosterPreset.hpp"
#include "widgets/Panel.hpp"

namespace sevenfold {

// The purchase panel of a booster that is out of stock. Init(preset) fills and shows it; its
// monetize button takes the payment, and on PurchaseComplete the batch goes to
// BoostersController::OnBoosterPurchased and the panel hides. The hide buttons close it
// without a purchase and raise Closed, so the host can give the board back (not a Panel toggle).
class BoostersPanel : public Panel {
public:
    using PresetRef = std::shared_ptr<const BoosterPreset>;

    // Editor values.
    WeakRef<Image> icon;
    WeakRef<Text> description;
    WeakRef<sevenfold::PriceLabel> priceLabel;
    // "x " followed by the batch size.
    WeakRef<Text> count;
    WeakRef<sevenfold::MonetizeButton> monetizeButton;

    // The booster on sale; stays set after the panel hides.
    PresetRef preset;
    // Its item name, computed when the panel is filled.
    const std::string& Item() const { return item; }

    // Raised when a hide button closed the panel (not after a purchase).
    Event<> Closed;

    void Init(PresetRef preset);
    // Shows the content, then fills it: a batch whose stored progress already covers its
    // price is bought at once and the panel hides again.
    void Show() override;
    void Hide() override;
    void UpdatePanel();
    void OnPurchaseComplete();

protected:
    void Awake() override;

private:
    std::string item;
};

}  // namespace sevenfold

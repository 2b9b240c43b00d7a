#pragma once

#include <memory>

#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Image.hpp"
#include "platform/Text.hpp"
#include "platform/WeakRef.hpp"
#include "progress/BoosterPreset.hpp"

namespace sevenfold {

// The button of one booster of the current game, with its stock counter. A tap raises Select
// with the preset and whether it is in stock (a booster in stock is first lifted onto a drawing
// layer of its own at highlightSortingOrder, above the host's tap blocker, until Deselect). The
// counter follows every purchase and use of boosters (BoostersController's events).
class BoosterButton : public Component {
public:
    using PresetRef = std::shared_ptr<const BoosterPreset>;

    // Editor values.
    WeakRef<Image> icon;
    WeakRef<Button> button;
    // Shown while the booster is in stock, with the stock in countText.
    WeakRef<Element> counter;
    // Shown while it is out of stock.
    WeakRef<Element> counterEmpty;
    WeakRef<Text> countText;
    // Content; never changed here.
    WeakRef<Text> emptyText;

    // Raised on every accepted tap, in the input phase.
    Event<const PresetRef&, bool> Select;

    const PresetRef& Preset() const { return preset; }
    int HighlightSortingOrder() const { return highlightSortingOrder; }

    void Init(PresetRef preset, int highlightSortingOrder);
    bool IsPurchased() const;
    void UpdateButton();
    void OnClick();
    void Highlight();
    void Deselect();
    bool IsHighlighted() const;
    // Accept taps (true) or let them through and ignore them (false).
    void SetRaycast(bool value);
    bool AcceptsTaps() const { return raycast; }

protected:
    void Awake() override;

private:
    PresetRef preset;
    int highlightSortingOrder = 0;
    bool raycast = true;
};

}  // namespace sevenfold

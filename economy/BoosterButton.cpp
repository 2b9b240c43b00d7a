/*
 * Keeps one booster's button in step with its stock and turns taps into Select. Init supplies the
 * preset that the stock queries depend on, so until then the button counts as out of stock and
 * ignores taps. Controller events lead back to UpdateButton, while an accepted tap runs from
 * OnClick, through Highlight when there is stock, to the host, whose Deselect ends the lift.
 */
#include "economy/BoosterButton.hpp"

#include <string>

#include "board/SortingOrderApplyer.hpp"
#include "platform/Graphic.hpp"
#include "progress/BoostersController.hpp"

namespace sevenfold {
namespace {

// Recurses through the children, so graphics nested at any depth get the same setting as the root.
void ForEachGraphic(Element& element, bool raycast) {
    for (Graphic* graphic : element.GetComponents<Graphic>()) {
        graphic->SetRaycastTarget(raycast);
    }
    for (const auto& child : element.Children()) {
        ForEachGraphic(*child, raycast);
    }
}

}  // namespace

void BoosterButton::Awake() {
    if (Button* target = button.Get()) {
        Listen(target->OnClick(), [this] { OnClick(); });
    }
    BoostersController& boosters = BoostersController::Instance();
    Listen(boosters.BoosterPurchased, [this](const PresetRef& bought) {
        // Compares the shared pointers, not the contents, so a different object with equal values
        // does not refresh this button.
        if (bought == preset) {
            UpdateButton();
        }
    });
    Listen(boosters.BoosterProceeded, [this](const PresetRef&, bool) { UpdateButton(); });
}

void BoosterButton::Init(PresetRef value, int order) {
    preset = std::move(value);
    highlightSortingOrder = order;
    if (Image* picture = icon.Get()) {
        picture->SetPicture(preset ? preset->Icon : std::string());
    }
    UpdateButton();
}

bool BoosterButton::IsPurchased() const {
    return preset && BoostersController::Instance().IsBoosterPurchased(*preset);
}

void BoosterButton::UpdateButton() {
    const bool inStock = IsPurchased();
    if (Element* shown = counter.Get()) {
        shown->SetActive(inStock);
    }
    if (Element* shown = counterEmpty.Get()) {
        shown->SetActive(!inStock);
    }
    // Being in stock also proves that preset is set, which the dereference below needs. Out of
    // stock, countText keeps its old text, hidden or not.
    if (inStock) {
        if (Text* text = countText.Get()) {
            text->SetText(
                std::to_string(BoostersController::Instance().GetBoosterPurchaseCount(*preset)));
        }
        if (Button* target = button.Get()) {
            target->SetInteractable(true);
        }
    }
}

void BoosterButton::OnClick() {
    // SetRaycast reaches just the graphics present when it runs, so the flag also refuses taps
    // that arrive another way, such as a direct call.
    if (!raycast || !preset) {
        return;
    }
    const bool inStock = IsPurchased();
    if (inStock) {
        Highlight();
    }
    Select.Raise(preset, inStock);
}

void BoosterButton::Highlight() {
    SortingOrderApplyer* lift = GetElement().GetComponent<SortingOrderApplyer>();
    if (lift == nullptr) {
        lift = &GetElement().AddComponent<SortingOrderApplyer>();
    }
    lift->SetSortingOrder(highlightSortingOrder);
}

void BoosterButton::Deselect() {
    if (SortingOrderApplyer* lift = GetElement().GetComponent<SortingOrderApplyer>()) {
        lift->Hide();
    }
    UpdateButton();
}

bool BoosterButton::IsHighlighted() const {
    const SortingOrderApplyer* lift = GetElement().GetComponent<SortingOrderApplyer>();
    // Deselect calls Hide on the component and does not remove it, so its presence alone is not
    // enough.
    return lift != nullptr && lift->Canvas();
}

void BoosterButton::SetRaycast(bool value) {
    raycast = value;
    ForEachGraphic(GetElement(), value);
}

}  // namespace sevenfold

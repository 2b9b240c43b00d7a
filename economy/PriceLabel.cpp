/*
 * Renders what remains to be paid for one item. SetItem and SetPriceValue only store their values,
 * so their caller must follow with UpdatePrice, as SetPrice does itself.
 */
#include "economy/PriceLabel.hpp"

#include "progress/UserProgress.hpp"

namespace sevenfold {

void PriceLabel::Awake() {
    Listen(UserProgress::Current().ProgressUpdate, [this] { UpdatePrice(); });
}

void PriceLabel::SetPrice(std::string newItem, const sevenfold::Price& newPrice) {
    item = std::move(newItem);
    price = newPrice;
    UpdatePrice();
}

void PriceLabel::UpdatePrice() {
    if (Text* text = priceText.Get()) {
        // A value of 5 with a stored progress of 2 shows 3.
        text->SetText(
            std::to_string(price.value - UserProgress::Current().GetItemPurchaseProgress(item)));
    }
    if (Element* icon = coinIcon.Get()) {
        icon->SetActive(price.type == PriceType::Coins);
    }
    if (Element* icon = adsIcon.Get()) {
        icon->SetActive(price.type == PriceType::Ads);
    }
}

}  // namespace sevenfold

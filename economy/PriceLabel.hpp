#pragma once

#include <string>

#include "platform/Component.hpp"
#include "platform/Text.hpp"
#include "platform/WeakRef.hpp"
#include "progress/Price.hpp"

namespace sevenfold {

// Shows what is still to be paid for one item: the price's value minus the item's stored
// advertisement progress, with the coin icon for a Coins price and the advertisement icon for
// an Ads price. Follows UserProgress::ProgressUpdate from its creation (the text keeps its
// content until the first refresh) until it is destroyed.
class PriceLabel : public Component {
public:
    // Editor values.
    WeakRef<Text> priceText;
    WeakRef<Element> coinIcon;
    WeakRef<Element> adsIcon;

    const std::string& Item() const { return item; }
    void SetItem(std::string value) { item = std::move(value); }
    const sevenfold::Price& Price() const { return price; }
    void SetPriceValue(const sevenfold::Price& value) { price = value; }

    // Sets Item and Price, then UpdatePrice.
    void SetPrice(std::string item, const sevenfold::Price& price);
    void UpdatePrice();

protected:
    void Awake() override;

private:
    std::string item;
    sevenfold::Price price;
};

}  // namespace sevenfold

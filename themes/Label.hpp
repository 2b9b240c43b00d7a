#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.hpp"
#include "themes/LabelType.hpp"
#include "themes/SpritesCollection.hpp"

namespace sevenfold {

// How a theme draws the numbers on bricks.
struct Label {
    LabelType labelType = LabelType::Text;
    // The pictures of a Sprite label, one per colour index; unused by a Text label.
    std::optional<SpritesCollection> collection;

    friend bool operator==(const Label&, const Label&) = default;

    // {"labelType":1,"collection":{...}}; "collection" may be absent or null. A labelType
    // other than 0 or 1 reads as Text with a warning naming `what`.
    static Label FromJson(const json::Json& object, std::string_view what);
};

}  // namespace sevenfold

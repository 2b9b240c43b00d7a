/*
 * Builds a label from JSON, starting from a Text label without a collection and replacing only
 * what the content gives in valid form.
 */
#include "themes/Label.hpp"

#include "platform/Log.hpp"

namespace sevenfold {

Label Label::FromJson(const json::Json& object, std::string_view what) {
    Label label;
    int type = static_cast<int>(LabelType::Text);
    if (json::Read(object, "labelType", type, what)) {
        // Checked before the cast, so a number such as 2 never becomes a LabelType.
        if (type == static_cast<int>(LabelType::Text) ||
            type == static_cast<int>(LabelType::Sprite)) {
            label.labelType = static_cast<LabelType>(type);
        } else {
            Log::Warning(std::string(what) + ": \"labelType\" " + std::to_string(type) +
                         " is neither 0 (Text) nor 1 (Sprite); using Text");
        }
    }
    if (object.is_object()) {
        const auto it = object.find("collection");
        // An absent or null collection is accepted silently; other values that are not objects,
        // such as a list, draw a warning.
        if (it != object.end() && !it->is_null()) {
            if (it->is_object()) {
                label.collection = SpritesCollection::FromJson(*it, what);
            } else {
                Log::Warning(std::string(what) +
                             ": key \"collection\" is not an object; keeping no collection");
            }
        }
    }
    return label;
}

}  // namespace sevenfold

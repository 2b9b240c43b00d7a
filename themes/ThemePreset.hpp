#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ColorRgba.hpp"
#include "platform/Json.hpp"
#include "progress/Price.hpp"
#include "themes/Label.hpp"

namespace sevenfold {

// One colour theme of a game. `name` identifies it: it is the item name of its purchase,
// shared by every game whose collection holds a theme of that name, and the value stored as a
// game's current theme id. Pictures and sounds are referenced by name; the renderer and the
// audio device resolve them.
//
// Lists read by a colour index are read clamped into the list (Clamped), so a theme may hold
// fewer entries than there are numbers; every such list needs at least one entry, which
// Repair guarantees for loaded content.
struct ThemePreset {
    std::string name;

    Price price;                          // value below 1: free
    Label label;                          // digits or pictures on bricks
    std::vector<ColorRgba> labelColors;   // number colour per colour index
    std::vector<ColorRgba> spriteColors;  // brick body colour per colour index
    std::vector<ColorRgba> buttonColors;  // buttons; the preview's sample bricks
    ColorRgba emptyColor;                 // empty cells
    ColorRgba fieldColor;                 // the board field; the preview's background
    ColorRgba text;                       // ordinary texts; the preview's price and icon
    ColorRgba backgroundColor;            // screen background, its image tint, clear colour
    std::string backgroundSprite;         // picture name of the screen background
    std::string diceSound;                // clip name of the theme-dependent sound
    std::vector<std::string> diceSprite;  // picture names of the preview's sample bricks

    friend bool operator==(const ThemePreset&, const ThemePreset&) = default;

    // list[index] with index clamped into 0..size-1. An empty list (only possible for a preset
    // built by hand and never repaired) gives a default-constructed value instead of crashing.
    template <typename T>
    static const T& Clamped(const std::vector<T>& list, int index) {
        static const T none{};
        if (list.empty()) {
            return none;
        }
        const int last = static_cast<int>(list.size()) - 1;
        return list[static_cast<std::size_t>(index < 0 ? 0 : (index > last ? last : index))];
    }

    const ColorRgba& LabelColor(int colorIndex) const { return Clamped(labelColors, colorIndex); }
    const ColorRgba& SpriteColor(int colorIndex) const { return Clamped(spriteColors, colorIndex); }
    const ColorRgba& ButtonColor(int index) const { return Clamped(buttonColors, index); }

    // Reads the stored form: the field names as keys, "price" as {"type":..,"value":..},
    // colours as "#RRGGBB" or "#RRGGBBAA". Missing keys keep the defaults; values of the wrong
    // type keep them with a warning naming `what` and the key. Does not repair.
    static ThemePreset FromJson(const json::Json& object, std::string_view what);

    // Makes the preset safe for every reader: an empty labelColors, spriteColors, buttonColors
    // or diceSprite takes the fallback's list, and a Sprite label without pictures draws
    // digits instead. Returns one line per repair (empty when nothing was wrong).
    std::vector<std::string> Repair(const ThemePreset& fallback);

    // A free theme with digit labels and seven body colours, for when content is unusable.
    static const ThemePreset& BuiltInDefault();
};

}  // namespace sevenfold

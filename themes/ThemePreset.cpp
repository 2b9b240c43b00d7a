/*
 * Builds theme presets from JSON, fills the gaps that readers cannot cope with, and holds one
 * built-in theme. FromJson starts from a default preset and overwrites the fields it finds, so its
 * result can still hold empty lists. Repair, run on that result, copies such lists from a fallback
 * preset and reports each change as text. ThemesCollection passes the built-in theme as the
 * fallback, so that theme's own four lists must stay filled.
 */
#include "themes/ThemePreset.hpp"

#include "themes/ColorJson.hpp"

namespace sevenfold {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xE69F00 gives 230/255, 159/255 and
// 0, about 0.90, 0.62 and 0.
ColorRgba Rgb(unsigned rgb) {
    auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), 1};
}

// Replaces a list only when it is empty; a short one stays, since indexed reads clamp to its last
// entry.
template <typename T>
void FillIfEmpty(std::vector<T>& list, const std::vector<T>& fallback, std::string_view key,
                 std::vector<std::string>& repairs) {
    if (list.empty()) {
        list = fallback;
        repairs.push_back("\"" + std::string(key) + "\" is empty; using the default theme's");
    }
}

// The colour-blind-safe palette: seven bodies that stay apart under the common colour-vision
// deficiencies, black digits (white on the blue), so the fallback suits every player.
ThemePreset MakeBuiltInDefault() {
    ThemePreset theme;
    theme.name = "Default";
    const ColorRgba black = Rgb(0x000000);
    const ColorRgba white = Rgb(0xFFFFFF);
    // Pairs by index with spriteColors: the white at index 4 goes on 0x0072B2.
    theme.labelColors = {black, black, black, black, white, black, black};
    theme.spriteColors = {Rgb(0xE69F00), Rgb(0x56B4E9), Rgb(0x009E73), Rgb(0xF0E442),
                          Rgb(0x0072B2), Rgb(0xD55E00), Rgb(0xCC79A7)};
    theme.buttonColors = {Rgb(0x0072B2), Rgb(0xE69F00), Rgb(0x009E73)};
    theme.emptyColor = Rgb(0x3B3B3B);
    theme.fieldColor = Rgb(0x262626);
    theme.text = white;
    theme.backgroundColor = black;
    theme.backgroundSprite = "Backgrounds/Plain";
    theme.diceSound = "Dice/Click";
    theme.diceSprite = {"Dice/1", "Dice/2", "Dice/3"};
    return theme;
}

}  // namespace

ThemePreset ThemePreset::FromJson(const json::Json& object, std::string_view what) {
    ThemePreset theme;
    json::Read(object, "name", theme.name, what);
    // Price and Label have their own readers, which run only when the key exists; otherwise the
    // preset's defaults stay.
    if (object.is_object() && object.contains("price")) {
        theme.price = Price::FromJson(object.at("price"), what);
    }
    if (object.is_object() && object.contains("label")) {
        theme.label = Label::FromJson(object.at("label"), what);
    }
    json::Read(object, "labelColors", theme.labelColors, what);
    json::Read(object, "spriteColors", theme.spriteColors, what);
    json::Read(object, "buttonColors", theme.buttonColors, what);
    json::Read(object, "emptyColor", theme.emptyColor, what);
    json::Read(object, "fieldColor", theme.fieldColor, what);
    json::Read(object, "text", theme.text, what);
    json::Read(object, "backgroundColor", theme.backgroundColor, what);
    json::Read(object, "backgroundSprite", theme.backgroundSprite, what);
    json::Read(object, "diceSound", theme.diceSound, what);
    json::Read(object, "diceSprite", theme.diceSprite, what);
    return theme;
}

std::vector<std::string> ThemePreset::Repair(const ThemePreset& fallback) {
    std::vector<std::string> repairs;
    FillIfEmpty(labelColors, fallback.labelColors, "labelColors", repairs);
    FillIfEmpty(spriteColors, fallback.spriteColors, "spriteColors", repairs);
    FillIfEmpty(buttonColors, fallback.buttonColors, "buttonColors", repairs);
    FillIfEmpty(diceSprite, fallback.diceSprite, "diceSprite", repairs);
    // The null test must come first, because the second reads through collection. The whole label
    // is reset, so no part of the picture setup stays behind.
    if (label.labelType == LabelType::Sprite &&
        (!label.collection || label.collection->sprites.empty())) {
        label = Label{};
        repairs.push_back("picture label has no pictures; drawing digits instead");
    }
    return repairs;
}

const ThemePreset& ThemePreset::BuiltInDefault() {
    static const ThemePreset theme = MakeBuiltInDefault();
    return theme;
}

}  // namespace sevenfold

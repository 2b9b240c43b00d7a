#include "themes/ThemePreset.hpp"

#include "themes/ColorJson.hpp"

namespace sevenfold {
namespace {

ColorRgba Rgb(unsigned rgb) {
    auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), 1};
}

template <typename T>
void FillIfEmpty(std::vector<T>& list, const std::vector<T>& fallback, std::string_view key,
                 std::vector<std::string>& repairs) {
    if (list.empty()) {
        list = fallback;
        repairs.push_back("\"" + std::string(key) + "\" is empty; using the built-in colours");
    }
}

ThemePreset MakeBuiltInDefault() {
    ThemePreset theme;
    theme.name = "Default";
    theme.labelColors = {Rgb(0xFFFFFF)};
    // Dark enough everywhere for white digits to stay legible.
    theme.spriteColors = {Rgb(0x2E6DB4), Rgb(0x2F8F5B), Rgb(0xB8572A), Rgb(0x7B4FB0),
                          Rgb(0xA8325E), Rgb(0x1F7F86), Rgb(0x4A4A4A)};
    theme.buttonColors = {Rgb(0x2E6DB4), Rgb(0x2F8F5B), Rgb(0xB8572A)};
    theme.emptyColor = Rgb(0x3A3F47);
    theme.fieldColor = Rgb(0x2A2E35);
    theme.text = Rgb(0xF2F2F2);
    theme.backgroundColor = Rgb(0x1E2127);
    theme.backgroundSprite = "Backgrounds/Plain";
    theme.diceSound = "Dice/Wood";
    theme.diceSprite = {"Dice/1", "Dice/2", "Dice/3"};
    return theme;
}

}  // namespace

ThemePreset ThemePreset::FromJson(const json::Json& object, std::string_view what) {
    ThemePreset theme;
    json::Read(object, "name", theme.name, what);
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
    if (diceSprite.empty()) {
        diceSprite = fallback.diceSprite;
        repairs.push_back("\"diceSprite\" is empty; using the built-in pictures");
    }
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

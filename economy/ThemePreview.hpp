#pragma once

#include <memory>
#include <vector>

#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Image.hpp"
#include "platform/Text.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

struct ThemePreset;

// One tile of the theme panel: a small picture of a theme. Sample bricks take the theme's
// button colours and sample pictures, the background parts its field colour, and a locked
// theme (price of at least 1, not bought) shows what is left to pay, with the advertisement
// icon for an advertisement price; the check marks show only on the tile of the theme in force.
//
// From its creation (first shown) until destroyed it redraws on every ThemeChanged,
// ThemePurchased and progress update, and on every enabling. A tap on `button` raises Click in the
// input phase.
class ThemePreview : public Component {
public:
    using ThemeRef = std::shared_ptr<const ThemePreset>;

    // Editor values.
    WeakRef<Button> button;
    // Sample brick bodies, coloured buttonColors[i] (clamped).
    std::vector<WeakRef<Image>> bricks;
    // Sample brick faces, picture diceSprite[i] (clamped); one per entry of `bricks`.
    std::vector<WeakRef<Image>> brick_image;
    // Parts coloured fieldColor.
    std::vector<WeakRef<Image>> background;
    // What is left to pay for a locked theme, in the theme's text colour; empty otherwise.
    WeakRef<Text> price;
    // Shown for a locked theme with an advertisement price, in the theme's text colour.
    WeakRef<Image> ads;
    std::vector<WeakRef<Element>> checkMarks;

    Event<ThemePreview&> Click;

    const ThemeRef& Theme() const { return theme; }
    // Stores the theme and redraws.
    void SetTheme(ThemeRef value);
    bool IsLocked() const;

    void OnClick();
    // Redraws whatever theme is passed.
    void OnThemeUpdate(const ThemePreset& changed);
    // Nothing happens while no theme is set.
    void UpdateTheme();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    ThemeRef theme;
};

}  // namespace sevenfold

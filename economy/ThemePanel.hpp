#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/MonetizeButton.hpp"
#include "economy/ThemePreview.hpp"
#include "platform/Template.hpp"
#include "widgets/Panel.hpp"

namespace sevenfold {

struct ThemePreset;

// The theme panel: one tile per theme of the current game. A tap on a tile makes its theme
// current at once (the whole screen recolours through ThemeChanged) and shows the play button
// when the theme may be used (free, bought, or let through once by `watchAds`), else the
// monetize button offering it. Closing the panel (its toggle off) makes the last usable theme
// of the visit current again and stores it as the game's theme; a visit in which nothing usable
// was current leaves the theme that was current at the opening, and stores nothing; nor does a
// visit during which the current game changed.
//
// Main thread only; everything runs synchronously inside the tap, the toggle or the payment.
class ThemePanel : public Panel {
public:
    using ThemeRef = std::shared_ptr<const ThemePreset>;

    // Set by every reward of a monetize button; lets the current theme count as usable at the
    // next UpdateButtons, which clears it. Shared by all theme panels.
    static inline bool watchAds = false;

    // Editor values.
    // The tile copied maxPresetsCount times into themePreviewParent at start.
    Template<ThemePreview> previewTemplate;
    WeakRef<Element> themePreviewParent;
    // Shown when the current theme may be used.
    WeakRef<Element> playButton;
    // Shown for a locked theme; its PurchaseComplete records the theme.
    WeakRef<sevenfold::MonetizeButton> monetizeButton;
    // Number of tiles; a collection's themes past it get none.
    int maxPresetsCount = 8;

    // The tiles, named "ThemeTile0", "ThemeTile1", ... in order; made at start.
    std::vector<WeakRef<ThemePreview>> previews;
    // The last theme found usable during this visit; empty when the panel opens.
    ThemeRef lastAvailableTheme;

    // Fills the tiles, then shows the content.
    void Show() override;
    // Hides the content and every tile, then makes lastAvailableTheme current and stores it.
    void Hide() override;
    void UpdateButtons();
    void OnThemeClick(ThemePreview& themePreview);
    void OnPurchaseComplete();
    void UpdatePresets();

protected:
    void Start() override;

private:
    void MakePreviews();

    bool previewsMade = false;
    bool listensToPurchases = false;
    // Current when the panel opened: what a visit without a usable theme goes back to.
    ThemeRef themeAtOpening;
    std::string gameAtOpening;
};

}  // namespace sevenfold

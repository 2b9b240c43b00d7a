#include "economy/ThemePanel.hpp"

#include <string>

#include "platform/Element.hpp"
#include "platform/Log.hpp"
#include "progress/UserProgress.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {
namespace {

void SetShown(Element* element, bool shown) {
    if (element != nullptr) {
        element->SetActive(shown);
    }
}

}  // namespace

void ThemePanel::Start() {
    MakePreviews();
}

void ThemePanel::MakePreviews() {
    if (previewsMade) {
        return;
    }
    previewsMade = true;
    Element* parent = themePreviewParent.Get();
    if (parent == nullptr || !previewTemplate) {
        Log::Error("ThemePanel on " + GetElement().Name() + " has no tile or no place for tiles");
        return;
    }
    for (int i = 0; i < maxPresetsCount; ++i) {
        ThemePreview* preview = previewTemplate.Instantiate(*parent);
        preview->GetElement().SetName("ThemeTile" + std::to_string(i));
        Listen(preview->Click, [this](ThemePreview& clicked) { OnThemeClick(clicked); });
        preview->GetElement().SetActive(false);
        previews.emplace_back(preview);
    }
}

void ThemePanel::Show() {
    lastAvailableTheme = nullptr;
    themeAtOpening = ThemeController::Instance().CurrentThemeShared();
    gameAtOpening = ThemeController::Instance().CurrentGameId();
    UpdatePresets();
    Panel::Show();
}

void ThemePanel::Hide() {
    Panel::Hide();
    for (const WeakRef<ThemePreview>& preview : previews) {
        if (ThemePreview* tile = preview.Get()) {
            tile->GetElement().SetActive(false);
        }
    }
    ThemeController& themes = ThemeController::Instance();
    // When another game came in while the panel was open, its own theme, just loaded, stays
    // and nothing of this visit is stored in it.
    const bool sameGame = themes.CurrentGameId() == gameAtOpening;
    if (sameGame && lastAvailableTheme) {
        themes.SetCurrentTheme(lastAvailableTheme);
        themes.SaveCurrentTheme();
    } else if (sameGame && themeAtOpening && themeAtOpening != themes.CurrentThemeShared()) {
        // Nothing usable was chosen: the visit leaves no trace, and nothing locked stays on.
        themes.SetCurrentTheme(themeAtOpening);
    }
    themeAtOpening = nullptr;
}

void ThemePanel::UpdatePresets() {
    MakePreviews();
    const std::vector<ThemeRef> themes = ThemeController::Instance().GetThemes();
    for (std::size_t i = 0; i < previews.size(); ++i) {
        ThemePreview* tile = previews[i].Get();
        if (tile == nullptr) {
            continue;
        }
        if (i < themes.size()) {
            tile->SetTheme(themes[i]);
            tile->GetElement().SetActive(true);
        } else {
            tile->GetElement().SetActive(false);
        }
    }
    if (!listensToPurchases) {
        if (sevenfold::MonetizeButton* button = monetizeButton.Get()) {
            Listen(button->PurchaseComplete, [this] { OnPurchaseComplete(); });
            listensToPurchases = true;
        }
    }
    UpdateButtons();
}

void ThemePanel::UpdateButtons() {
    ThemeController& themes = ThemeController::Instance();
    const ThemeRef current = themes.CurrentThemeShared();
    sevenfold::MonetizeButton* button = monetizeButton.Get();
    SetShown(playButton.Get(), false);
    SetShown(button != nullptr ? &button->GetElement() : nullptr, false);
    if (current->price.value < 1 || themes.IsThemePurchased(*current) || watchAds) {
        lastAvailableTheme = current;
        SetShown(playButton.Get(), true);
        watchAds = false;
        return;
    }
    if (button != nullptr) {
        // Shown before the price is set: a payment the stored progress already covers
        // completes inside SetPrice, and the play button it shows must stay the only one.
        button->GetElement().SetActive(true);
        button->SetPrice(current->name, current->price);
    }
}

void ThemePanel::OnThemeClick(ThemePreview& themePreview) {
    if (!themePreview.Theme()) {
        return;
    }
    ThemeController::Instance().SetCurrentTheme(themePreview.Theme());
    UpdateButtons();
}

void ThemePanel::OnPurchaseComplete() {
    ThemeController& themes = ThemeController::Instance();
    const ThemeRef current = themes.CurrentThemeShared();
    const sevenfold::MonetizeButton* button = monetizeButton.Get();
    if (button != nullptr && button->Item() != current->name) {
        // Paid after the panel moved on (a video that ended late): the theme paid for is
        // recorded, and the theme in force stays.
        for (const ThemeRef& theme : themes.GetThemes()) {
            if (theme->name == button->Item()) {
                themes.OnThemePurchased(*theme);
                return;
            }
        }
        UserProgress::Current().OnItemPurchased(button->Item());
        return;
    }
    themes.OnThemePurchased(*current);
    lastAvailableTheme = current;
    themes.SaveCurrentTheme();
    UpdateButtons();
}

}  // namespace sevenfold

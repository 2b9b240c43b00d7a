/*
 * Draws one theme as a tile by full repaints. Theme events, progress updates, enabling and
 * SetTheme all end in UpdateTheme, which reads the payment progress and the theme in force afresh.
 * The tile itself keeps only the theme, so no trigger has to say what changed. Taps go the other
 * way, out through Click.
 */
#include "economy/ThemePreview.hpp"

#include <string>

#include "platform/Element.hpp"
#include "progress/UserProgress.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {

void ThemePreview::Awake() {
    if (Button* tap = button.Get()) {
        Listen(tap->OnClick(), [this] { OnClick(); });
    }
    ThemeController& themes = ThemeController::Instance();
    Listen(themes.ThemeChanged, [this](const ThemePreset& changed) { OnThemeUpdate(changed); });
    Listen(themes.ThemePurchased, [this](const ThemePreset& bought) { OnThemeUpdate(bought); });
    // A counted advertisement changes what is left to pay without a theme event.
    Listen(UserProgress::Current().ProgressUpdate, [this] { UpdateTheme(); });
}

void ThemePreview::OnEnable() {
    UpdateTheme();
}

void ThemePreview::SetTheme(ThemeRef value) {
    theme = std::move(value);
    UpdateTheme();
}

bool ThemePreview::IsLocked() const {
    return theme && theme->price.value >= 1 &&
           !ThemeController::Instance().IsThemePurchased(*theme);
}

void ThemePreview::OnClick() {
    Click.Raise(*this);
}

// The argument is ignored because a change to another theme also concerns this tile: it may have
// to lose its check marks.
void ThemePreview::OnThemeUpdate(const ThemePreset&) {
    UpdateTheme();
}

void ThemePreview::UpdateTheme() {
    if (!theme) {
        return;
    }
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        const int at = static_cast<int>(i);
        if (Image* body = bricks[i].Get()) {
            body->SetColor(theme->ButtonColor(at));
        }
        // brick_image may be shorter than bricks; a brick past its end gets a colour but no
        // picture.
        if (i < brick_image.size()) {
            if (Image* face = brick_image[i].Get()) {
                face->SetPicture(ThemePreset::Clamped(theme->diceSprite, at));
            }
        }
    }
    for (const WeakRef<Image>& part : background) {
        if (Image* image = part.Get()) {
            image->SetColor(theme->fieldColor);
        }
    }
    const bool locked = IsLocked();
    if (Text* label = price.Get()) {
        label->SetColor(theme->text);
        // A locked theme priced 5 with a stored progress of 2 shows "3"; once it is unlocked the
        // empty string clears the number.
        label->SetText(
            locked ? std::to_string(theme->price.value -
                                    UserProgress::Current().GetItemPurchaseProgress(theme->name))
                   : std::string());
    }
    if (Image* icon = ads.Get()) {
        icon->SetColor(theme->text);
        icon->GetElement().SetActive(locked && theme->price.type == PriceType::Ads);
    }
    // Compared by address, so an equal copy of the theme in force would not get the marks.
    const bool current = theme.get() == &ThemeController::Instance().CurrentTheme();
    for (const WeakRef<Element>& mark : checkMarks) {
        if (Element* element = mark.Get()) {
            element->SetActive(current);
        }
    }
}

}  // namespace sevenfold

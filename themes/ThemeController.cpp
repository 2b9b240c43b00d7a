/*
 * Keeps one controller that holds the current game's themes and the one in force, and tells
 * listeners when that is set. The first request loads the collection and then subscribes to
 * progress updates; an update showing another game id loads again. Both loads end in
 * SetCurrentTheme, the one place that replaces the theme and raises ThemeChanged.
 */
#include "themes/ThemeController.hpp"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "platform/Log.hpp"
#include "progress/UserProgress.hpp"
#include "themes/ThemesCollection.hpp"

namespace sevenfold {
namespace {

std::unique_ptr<ThemeController>& Slot() {
    static std::unique_ptr<ThemeController> instance;
    return instance;
}

}  // namespace

ThemeController& ThemeController::Create() {
    std::unique_ptr<ThemeController>& instance = Slot();
    if (!instance) {
        instance.reset(new ThemeController());
        // Set before the load, so code that asks for Instance() while it runs gets this object
        // without coming back through Create.
        current_ = instance.get();
        instance->LoadThemeCollection();
        instance->progressUpdate = UserProgress::Current().ProgressUpdate.Scoped(
            [controller = instance.get()] { controller->OnProgressUpdate(); });
    }
    return *instance;
}

void ThemeController::ResetForTests() {
    // If this were left set, Instance() would return a dangling pointer after the reset.
    current_ = nullptr;
    Slot().reset();
}

void ThemeController::SetCurrentTheme(std::shared_ptr<const ThemePreset> theme) {
    assert(theme && "a theme is always in force");
    if (!theme) {
        Log::Error("ThemeController: refused to make an empty theme current");
        return;
    }
    currentTheme = std::move(theme);
    // Hold the theme: a listener may set another one while this raise is running.
    const std::shared_ptr<const ThemePreset> raised = currentTheme;
    ThemeChanged.Raise(*raised);
}

bool ThemeController::IsThemePurchased(const ThemePreset& theme) const {
    return UserProgress::Current().IsItemPurchased(theme.name);
}

void ThemeController::OnThemePurchased(const ThemePreset& theme) {
    UserProgress::Current().OnItemPurchased(theme.name);
    ThemePurchased.Raise(theme);
}

void ThemeController::SaveCurrentTheme() {
    UserProgress::Current().SetCurrentThemeId(currentTheme->name);
}

void ThemeController::LoadThemeCollection() {
    UserProgress& progress = UserProgress::Current();
    // Remembered even when the content has no such game, so later updates with the same id do not
    // load again.
    currentGameId = progress.CurrentGameId();
    const bool aGame = gameIds_.empty() ||
                       std::find(gameIds_.begin(), gameIds_.end(), currentGameId) != gameIds_.end();
    // An empty id gives the built-in default theme without looking anything up.
    themes = ThemesCollection::Load(aGame ? std::string_view(currentGameId) : "").themes;
    const std::optional<std::string> storedId = progress.CurrentThemeId();
    // front() is valid because a loaded collection holds at least one theme.
    std::shared_ptr<const ThemePreset> chosen = themes.front();
    if (storedId) {
        for (const auto& theme : themes) {
            if (theme->name == *storedId) {
                chosen = theme;
                break;
            }
        }
    }
    // Comes last, so listeners already see the new game's id and list.
    SetCurrentTheme(std::move(chosen));
}

void ThemeController::OnProgressUpdate() {
    // Without this test, every update would put the stored theme back over one that was set but
    // not saved.
    if (UserProgress::Current().CurrentGameId() != currentGameId) {
        LoadThemeCollection();
    }
}

}  // namespace sevenfold

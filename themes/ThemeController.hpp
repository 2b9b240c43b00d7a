#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Event.hpp"
#include "themes/ThemePreset.hpp"

namespace sevenfold {

// The single owner of the current game's themes and of the theme in force. It follows the
// current game id of UserProgress: whenever a progress update shows another game, it loads
// that game's collection and makes the game's stored theme current (the first theme when none
// is stored or the stored name is not in the collection). The stored id changes only through
// SaveCurrentTheme; purchases are device-wide items named like the theme.
//
// Lives for the run once created; main thread only. Listeners run synchronously, in
// subscription order, inside the call that raised them.
class ThemeController {
public:
    // Created on first use: loads the current game's collection (raising ThemeChanged) and
    // follows UserProgress::ProgressUpdate from then on.
    // Inline: builds ask for it at every themed colour.
    static ThemeController& Instance() { return current_ ? *current_ : Create(); }
    // Tests only: forgets the instance (and its listeners); reset UserProgress with it.
    static void ResetForTests();
    // The ids of the content's games. A current game id that names none of them (a stored id
    // the content does not have) has no collection to look up: the built-in default theme
    // stands in, quietly, until a game of the content is current. Empty, the default: every
    // id is looked up.
    static void SetGameIds(std::vector<std::string> ids) { gameIds_ = std::move(ids); }

    ThemeController(const ThemeController&) = delete;
    ThemeController& operator=(const ThemeController&) = delete;

    // Raised with the new theme every time the current theme is set, even to the same theme.
    Event<const ThemePreset&> ThemeChanged;
    // Raised after a purchase has been recorded (IsThemePurchased already answers true).
    Event<const ThemePreset&> ThemePurchased;

    // Never empty: there is always a theme in force.
    const ThemePreset& CurrentTheme() const { return *currentTheme; }
    const std::shared_ptr<const ThemePreset>& CurrentThemeShared() const { return currentTheme; }
    // Makes the theme current and raises ThemeChanged; stores nothing. An empty pointer is a
    // programming error and is ignored.
    void SetCurrentTheme(std::shared_ptr<const ThemePreset> theme);

    // A copy of the current game's list, in display order.
    std::vector<std::shared_ptr<const ThemePreset>> GetThemes() const { return themes; }
    // The game whose collection is loaded ("" before any game).
    const std::string& CurrentGameId() const { return currentGameId; }

    bool IsThemePurchased(const ThemePreset& theme) const;
    // Records the purchase (saved at once), then raises ThemePurchased.
    void OnThemePurchased(const ThemePreset& theme);
    // Stores the current theme's name as the current game's theme id (saved, announced).
    void SaveCurrentTheme();

private:
    ThemeController() = default;
    static ThemeController& Create();
    void LoadThemeCollection();
    void OnProgressUpdate();

    std::vector<std::shared_ptr<const ThemePreset>> themes;
    std::shared_ptr<const ThemePreset> currentTheme;
    std::string currentGameId;
    Event<>::Subscription progressUpdate;
    // The instance while it exists (owned by the slot in ThemeController.cpp).
    static inline ThemeController* current_ = nullptr;
    static inline std::vector<std::string> gameIds_;
};

}  // namespace sevenfold

#pragma once

#include <string_view>

#include "app/backends/UrlOpener.hpp"
#include "platform/AppServices.hpp"

namespace sevenfold {

// The application services of the desktop program.
//
// Implemented: quit (the window's frame loop ends after the current frame); opening web
// addresses in the desktop's browser (UrlOpener: http and https only); keeping the screen
// awake while the game runs (SDL's screen saver switch, which also holds off screen blanking).
// Missing: nothing the game asks for.
//
// Main thread only.
class DesktopApp : public AppServices {
public:
    explicit DesktopApp(UrlOpener opener = UrlOpener()) : opener_(std::move(opener)) {}

    void Quit() override { quitRequested_ = true; }
    void OpenUrl(std::string_view url) override { opener_.Open(url); }
    void SetKeepScreenOn(bool keepOn) override;

    bool QuitRequested() const { return quitRequested_; }

private:
    UrlOpener opener_;
    bool quitRequested_ = false;
};

}  // namespace sevenfold

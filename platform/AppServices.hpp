#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sevenfold {

// What the game asks of the application around it. Diagnostics go through Log.
class AppServices {
public:
    virtual ~AppServices() = default;
    // Ends the application after the current frame.
    virtual void Quit() = 0;
    // Opens the address in the system's browser.
    virtual void OpenUrl(std::string_view url) = 0;
    // true: the screen never dims or sleeps while the game runs.
    virtual void SetKeepScreenOn(bool keepOn) = 0;
};

// Application services that only record what was asked (tests, headless runs).
class HeadlessApp : public AppServices {
public:
    void Quit() override { quitRequested_ = true; }
    void OpenUrl(std::string_view url) override { openedUrls_.emplace_back(url); }
    void SetKeepScreenOn(bool keepOn) override { keepScreenOn_ = keepOn; }

    bool QuitRequested() const { return quitRequested_; }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    bool KeepScreenOn() const { return keepScreenOn_; }

private:
    bool quitRequested_ = false;
    bool keepScreenOn_ = false;
    std::vector<std::string> openedUrls_;
};

}  // namespace sevenfold

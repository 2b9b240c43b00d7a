#pragma once

namespace sevenfold {

// The platform's text entry: the on-screen keyboard of a phone, or the desktop's text input
// (input methods for CJK included). The focused text input shows it when an edit begins and
// hides it when the edit ends; typed text reaches the engine as Keyboard text while it is
// shown. Main thread only.
class ScreenKeyboard {
public:
    virtual ~ScreenKeyboard() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
};

// Records what was asked (tests, headless runs).
class HeadlessScreenKeyboard : public ScreenKeyboard {
public:
    void Show() override {
        shown_ = true;
        ++shows_;
    }
    void Hide() override { shown_ = false; }
    bool IsShown() const override { return shown_; }
    int ShowCount() const { return shows_; }

private:
    bool shown_ = false;
    int shows_ = 0;
};

}  // namespace sevenfold

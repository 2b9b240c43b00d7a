// The components that carry the current theme onto screen elements: a colour of the theme on a
// label or image, the background picture and tint, the camera's clear colour.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ContentScope.hpp"
#include "common/ProgressFixture.hpp"
#include "platform/Camera.hpp"
#include "platform/ColorText.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Image.hpp"
#include "platform/Resources.hpp"
#include "platform/Text.hpp"
#include "themes/SetCameraColor.hpp"
#include "themes/SetThemeBackground.hpp"
#include "themes/SetThemeColor.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {
namespace {

using ColorType = SetThemeColor::ColorType;

// Dereferences the parse result without a check, so pass well-formed literals such as "#610000"
// or, with alpha, "#71000080".
ColorRgba Hex(const char* text) {
    return *ParseColor(text);
}

// Two themes whose every colour differs, with three button colours and half-transparent
// backgrounds, so a channel taken from the wrong place shows.
class ThemeAppliersTest : public ProgressFixture {
protected:
    // The data is registered before the game becomes current, so the collection can be found under
    // the game's id as soon as the themes are looked up. The state holds no theme id, so the first
    // theme, Day, is in force at the start.
    ThemeAppliersTest() {
        json::Json themes = json::Json::array();
        for (const char* name : {"Day", "Night"}) {
            const bool day = std::string(name) == "Day";
            // The first hex digit tells the field and the second the theme or list place: 0x21 is
            // Day's first sprite colour. The second entries #130000, #230000 and #330000 are the
            // same in both themes, so cases that read them expect no change at a switch.
            themes.push_back(
                {{"name", name},
                 {"labelColors", {day ? "#110000" : "#120000", "#130000"}},
                 {"spriteColors", {day ? "#210000" : "#220000", "#230000"}},
                 {"buttonColors",
                  {day ? "#310000" : "#320000", "#330000", day ? "#340000" : "#350000"}},
                 {"emptyColor", day ? "#410000" : "#420000"},
                 {"fieldColor", day ? "#510000" : "#520000"},
                 {"text", day ? "#610000" : "#620000"},
                 {"backgroundColor", day ? "#71000080" : "#72000040"},
                 {"backgroundSprite", day ? "Backgrounds/Day" : "Backgrounds/Night"},
                 {"diceSprite", {"Dice/1"}}});
        }
        Resources::RegisterData("Themes/ThemesCollectionAppliers", {{"themes", themes}});
        auto state = std::make_shared<GameState>();
        UserProgress::Current().SetGameState("Appliers", state);
        UserProgress::Current().SetCurrentGameId("Appliers");
    }

    // Registers `build` as the content of a screen and loads it at once. The lambda keeps its own
    // copy of the function, but whatever that function captured by reference must still exist
    // during the load. When Load() returns, the first colours can be read without another frame.
    void Load(std::function<void(Element&)> build) {
        runner.Register("Appliers",
                        [build](Screen& screen) { build(screen.CreateCanvas("Canvas")); });
        runner.Load("Appliers");
    }

    // The fields are set after AddComponent() has returned, so call it inside a Load() builder,
    // before the applier takes its first colour.
    static SetThemeColor& Tinted(Element& canvas, const std::string& name, ColorType type,
                                 int index = 0, bool setAlpha = true) {
        Element& element = canvas.CreateChild(name);
        element.AddComponent<Image>();
        SetThemeColor& applier = element.AddComponent<SetThemeColor>();
        applier.colorType = type;
        applier.index = index;
        applier.setAlpha = setAlpha;
        return applier;
    }

    // The path must lead to an element with a Graphic, since the result is dereferenced unchecked.
    // Image and Text are both found this way.
    Graphic& GraphicAt(const std::string& path) { return *runner.Find<Graphic>(path); }

    // Loops over the copy that GetThemes() returns, so switching inside the loop cannot disturb
    // it. A name the collection lacks changes nothing and reports nothing.
    static void Use(const std::string& name) {
        ThemeController& controller = ThemeController::Instance();
        for (const auto& theme : controller.GetThemes()) {
            if (theme->name == name) {
                controller.SetCurrentTheme(theme);
            }
        }
    }

    // Declared before the runner and therefore destroyed after it: the registered themes are still
    // there while the screen is taken down.
    test::ContentScope content;
    HeadlessRunner runner;
};

TEST_F(ThemeAppliersTest, EachColourTypeTakesItsColourWithTheListIndexClamped) {
    struct Case {
        const char* name;
        ColorType type;
        int index;
        const char* day;
        const char* night;
    };
    // Indices are clamped to the list: button 7 takes the last of three colours, button -2 the
    // first, and label 5 the last of two, #130000. The background cases expect the theme's alpha
    // as well, since Tinted() turns setAlpha on by default.
    const Case cases[] = {
        {"Text", ColorType::Text, 0, "#610000", "#620000"},
        {"Background", ColorType::Background, 0, "#71000080", "#72000040"},
        {"Field", ColorType::Field, 0, "#510000", "#520000"},
        {"Empty", ColorType::Empty, 0, "#410000", "#420000"},
        {"Label", ColorType::Label, 0, "#110000", "#120000"},
        {"LabelPastTheEnd", ColorType::Label, 5, "#130000", "#130000"},
        {"Sprite", ColorType::Sprite, 0, "#210000", "#220000"},
        {"SpriteSecond", ColorType::Sprite, 1, "#230000", "#230000"},
        {"ButtonSeven", ColorType::Button, 7, "#340000", "#350000"},
        {"ButtonMinusTwo", ColorType::Button, -2, "#310000", "#320000"},
        {"ButtonMiddle", ColorType::Button, 1, "#330000", "#330000"},
    };
    Load([&cases](Element& canvas) {
        for (const Case& c : cases) {
            Tinted(canvas, c.name, c.type, c.index);
        }
    });
    for (const Case& c : cases) {
        EXPECT_EQ(GraphicAt(std::string("Canvas/") + c.name).Color(), Hex(c.day)) << c.name;
    }
    // No frame runs between the switch and the checks, so the appliers must recolour within the
    // call itself.
    Use("Night");
    for (const Case& c : cases) {
        EXPECT_EQ(GraphicAt(std::string("Canvas/") + c.name).Color(), Hex(c.night)) << c.name;
    }
}

TEST_F(ThemeAppliersTest, AnUnknownColourTypeLeavesTheColourAsItWas) {
    Load([](Element& canvas) {
        // The cast gives a value outside the known types. The image's own colour is set before the
        // applier starts, so a write at the start or at the switch would show.
        Tinted(canvas, "Odd", static_cast<ColorType>(9))
            .GetComponent<Image>()
            ->SetColor(Hex("#ABCDEF"));
    });
    Use("Night");
    EXPECT_EQ(GraphicAt("Canvas/Odd").Color(), Hex("#ABCDEF"));
    // One warning in total, although a theme is in force at the load and another one after the
    // switch.
    EXPECT_EQ(log.Count(LogLevel::Warning, {"Odd", "colour type 9"}), 1);
}

TEST_F(ThemeAppliersTest, WithoutSetAlphaTheElementKeepsItsOwnAlphaInEveryTheme) {
    Load([](Element& canvas) {
        for (const ColorType type : {ColorType::Background, ColorType::Text}) {
            SetThemeColor& applier =
                Tinted(canvas, type == ColorType::Text ? "Text" : "Back", type, 0, false);
            // Night's background has alpha 0x40, about 0.25, and the text colour is opaque, so an
            // alpha taken from the theme would not pass for 0.5.
            applier.GetComponent<Image>()->SetColor({1, 1, 1, 0.5f});
        }
        // A label, not an image: the applier colours any drawable element.
        Element& label = canvas.CreateChild("Label");
        label.AddComponent<Text>().SetColor({0, 0, 0, 0.25f});
        // No colour type is set here; the text colours expected below show that Text is the
        // default.
        label.AddComponent<SetThemeColor>().setAlpha = false;
    });
    // Coming back to Day shows that the kept alpha does not drift over repeated switches.
    for (const char* theme : {"Day", "Night", "Day"}) {
        Use(theme);
        const bool day = std::string(theme) == "Day";
        // Red is taken from the theme's colour and alpha from the element; green and blue are 0 in
        // both themes' backgrounds.
        EXPECT_EQ(GraphicAt("Canvas/Back").Color(),
                  (ColorRgba{Hex(day ? "#710000" : "#720000").r, 0, 0, 0.5f}))
            << theme;
        EXPECT_EQ(GraphicAt("Canvas/Text").Color().a, 0.5f) << theme;
        EXPECT_EQ(GraphicAt("Canvas/Label").Color(),
                  (ColorRgba{Hex(day ? "#610000" : "#620000").r, 0, 0, 0.25f}))
            << theme;
    }
}

TEST_F(ThemeAppliersTest, AHiddenElementIsRecolouredWhileHiddenAndOneCreatedHiddenWaitsToBeShown) {
    Load([](Element& canvas) {
        Tinted(canvas, "Shown", ColorType::Field);
        Element& late = Tinted(canvas, "Late", ColorType::Field).GetElement();
        late.GetComponent<Image>()->SetColor(Hex("#ABCDEF"));
        // Hidden while the screen is still being built, so its applier does not start. Shown is
        // hidden after the load instead, when its applier is already listening.
        late.SetActive(false);
    });
    Element& shown = *runner.Find("Canvas/Shown");
    shown.SetActive(false);
    Use("Night");
    EXPECT_EQ(GraphicAt("Canvas/Shown").Color(), Hex("#520000"));
    EXPECT_EQ(GraphicAt("Canvas/Late").Color(), Hex("#ABCDEF")) << "never started";
    // Activating alone is not relied on: the frame lets the applier start, and it then takes
    // Night, the theme in force now, rather than Day from the time of the load.
    runner.Find("Canvas/Late")->SetActive(true);
    runner.Frame();
    EXPECT_EQ(GraphicAt("Canvas/Late").Color(), Hex("#520000"));
    // Once started, the late element follows further switches like the others.
    Use("Day");
    EXPECT_EQ(GraphicAt("Canvas/Late").Color(), Hex("#510000"));
}

TEST_F(ThemeAppliersTest, TheBackgroundAndTheCameraFollowTheTheme) {
    Load([](Element& canvas) {
        Element& background = canvas.CreateChild("Background");
        background.AddComponent<Image>();
        background.AddComponent<SetThemeBackground>();
        // The image named by the field wins over the element's own.
        Element& other = canvas.CreateChild("Other");
        // Target has no applier of its own, so a picture on it can only come from the one on
        // Other, whose own image must stay empty.
        Image& target = canvas.CreateChild("Target").AddComponent<Image>();
        other.AddComponent<Image>();
        other.AddComponent<SetThemeBackground>().image = &target;
        Element& camera = canvas.CreateChild("Camera");
        camera.AddComponent<Camera>();
        camera.AddComponent<SetCameraColor>();
    });
    // Night comes first because Day is already in force after the load; going to Day first could
    // pass on the starting values alone.
    for (const char* theme : {"Night", "Day"}) {
        Use(theme);
        const ThemePreset& current = ThemeController::Instance().CurrentTheme();
        const Image& background = *runner.Find<Image>("Canvas/Background");
        EXPECT_EQ(background.Picture(), current.backgroundSprite);
        EXPECT_EQ(background.Color(), current.backgroundColor) << "all four channels";
        EXPECT_EQ(runner.Find<Image>("Canvas/Target")->Picture(), current.backgroundSprite);
        EXPECT_EQ(runner.Find<Image>("Canvas/Other")->Picture(), "");
        EXPECT_EQ(runner.Find<Camera>("Canvas/Camera")->ClearColor(), current.backgroundColor);
        // The colour has to reach the engine as well as the camera component, because both hold a
        // clear colour.
        EXPECT_EQ(runner.GetEngine().ClearColor(), current.backgroundColor);
    }
}

TEST_F(ThemeAppliersTest, ADestroyedApplierIsNoLongerCalled) {
    Load([](Element& canvas) {
        Tinted(canvas, "Kept", ColorType::Text);
        Tinted(canvas, "Gone", ColorType::Text);
        Element& camera = canvas.CreateChild("Camera");
        camera.AddComponent<Camera>();
        camera.AddComponent<SetCameraColor>();
        Element& background = canvas.CreateChild("Background");
        background.AddComponent<Image>();
        background.AddComponent<SetThemeBackground>();
    });
    // Taken as a baseline rather than a fixed number, so other listeners do not matter. Four
    // appliers are on the screen at this point.
    const std::size_t listening = ThemeController::Instance().ThemeChanged.SubscriberCount();
    Element& gone = *runner.Find("Canvas/Gone");
    // Removes the applier and leaves the Image, so the last colour applied can still be read
    // afterwards. The camera below is treated the same way, while the background goes as a whole
    // element.
    gone.RemoveComponent(*gone.GetComponent<SetThemeColor>());
    Element& camera = *runner.Find("Canvas/Camera");
    camera.RemoveComponent(*camera.GetComponent<SetCameraColor>());
    runner.Find("Canvas/Background")->Destroy();
    // The memory goes at the frame's safe point; a listener left behind would now dangle.
    runner.Frame();
    // Two components removed plus one element destroyed make three subscriptions fewer; Kept still
    // listens.
    EXPECT_EQ(ThemeController::Instance().ThemeChanged.SubscriberCount(), listening - 3);
    Use("Night");
    EXPECT_EQ(GraphicAt("Canvas/Kept").Color(), Hex("#620000"));
    // Gone and the camera hold on to Day's colours, which shows that the switch to Night did not
    // reach them.
    EXPECT_EQ(GraphicAt("Canvas/Gone").Color(), Hex("#610000"));
    EXPECT_EQ(runner.Find<Camera>("Canvas/Camera")->ClearColor(), Hex("#71000080"));
}

}  // namespace
}  // namespace sevenfold

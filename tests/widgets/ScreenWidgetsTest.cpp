// The small screen widgets: toggled panels, pause, the one-time preview, the quit and link
// buttons, binding a layer to the camera, and single-instance managers.

#include <gtest/gtest.h>

#include <string>

#include "common/ProgressFixture.hpp"
#include "common/ScreenKit.hpp"
#include "platform/AppServices.hpp"
#include "platform/Button.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Layer.hpp"
#include "platform/Services.hpp"
#include "platform/Time.hpp"
#include "platform/Toggle.hpp"
#include "progress/StoreKeys.hpp"
#include "shell/GamePreviewControl.hpp"
#include "widgets/OpenUrlButton.hpp"
#include "widgets/Panel.hpp"
#include "widgets/Pause.hpp"
#include "widgets/QuitButton.hpp"
#include "widgets/SetCameraToCanvas.hpp"
#include "widgets/SingleReference.hpp"

namespace sevenfold {
namespace {

using testing::Box;

// Passing itself as the template argument gives this type an instance slot of its own; its name
// also appears in the messages checked below.
class Manager : public SingleReference<Manager> {};

class ScreenWidgetsTest : public ProgressFixture {
protected:
    ScreenWidgetsTest() { Services::SetApp(&app); }
    // This body runs before the members are destroyed, so Services drops its pointer while app
    // still exists.
    ~ScreenWidgetsTest() override { Services::SetApp(nullptr); }

    // Builds a screen on one canvas and runs its first frame.
    void Load(std::function<void(Element&)> build) {
        // The lambda keeps its own copy of build, because the registered builder lives on after
        // Load returns.
        runner.Register("Widgets",
                        [build](Screen& screen) { build(screen.CreateCanvas("Canvas")); });
        runner.Load("Widgets");
    }

    bool Shown(const std::string& path) const {
        // A path that finds nothing counts as not shown, so a false result covers both a missing
        // and a hidden element.
        return runner.Find(path) != nullptr && runner.Find(path)->ActiveInHierarchy();
    }

    HeadlessRunner runner;
    HeadlessApp app;
};

TEST_F(ScreenWidgetsTest, APanelFollowsItsToggleAndItsHideButtonsTurnTheToggleOff) {
    int changes = 0;
    Load([&changes](Element& canvas) {
        Toggle& toggle = Box(canvas, "Options", {-300, 0}, {100, 100}).AddComponent<Toggle>();
        toggle.OnValueChanged().Subscribe([&changes](bool) { ++changes; });
        Element& content = Box(canvas, "Content", {200, 0}, {400, 400});
        // Starts hidden to match the toggle, which is off until the first tap.
        content.SetActive(false);
        Panel& panel = canvas.AddComponent<Panel>();
        panel.showToggle = &toggle;
        panel.content = &content;
        panel.hideButtons.emplace_back(
            &Box(content, "Hide", {0, 0}, {100, 100}).AddComponent<Button>());
    });
    runner.Tap("Canvas/Options");
    EXPECT_TRUE(Shown("Canvas/Content"));
    runner.Tap("Canvas/Content/Hide");
    EXPECT_FALSE(Shown("Canvas/Content"));
    // One change from the tap that turned the toggle on and one from Hide turning it off, which
    // shows that Hide works through the toggle.
    EXPECT_EQ(changes, 2);
    // Hidden, the button is out of reach; pressed in code it finds the toggle already off.
    runner.Find<Button>("Canvas/Content/Hide")->OnClick().Raise();
    // Setting a toggle that is already off to off must not raise another change, so the count
    // stays at 2.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(Shown("Canvas/Content"));
}

TEST_F(ScreenWidgetsTest, PauseStopsGameTimeWhileShownAndRealTimeGoesOn) {
    Load([](Element& canvas) {
        Element& pause = canvas.CreateChild("PausePanel");
        pause.AddComponent<Pause>();
        // Hidden before the first frame, so the game starts unpaused.
        pause.SetActive(false);
    });
    const double realBefore = Time::RealTime();
    runner.Find("Canvas/PausePanel")->SetActive(true);
    runner.Advance(1);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // Accepts 0.98 to 1.02 seconds of real time for the one second advanced.
    EXPECT_NEAR(Time::RealTime() - realBefore, 1.0, 0.02);
    // Sampled when the pause has already lasted a second, so the frame in which it began cannot
    // disturb the exact comparison below.
    const double gameBefore = Time::GameTime();
    runner.Advance(1);
    EXPECT_EQ(Time::GameTime(), gameBefore);
    runner.Find("Canvas/PausePanel")->SetActive(false);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ScreenWidgetsTest, ThePreviewShowsUntilItIsClosedOnce) {
    const auto build = [](Element& canvas) {
        Element& preview = Box(canvas, "Preview", {0, 0}, {800, 800});
        // The control sits on the canvas, not on the preview, so it stays active when the preview
        // is hidden.
        GamePreviewControl& control = canvas.AddComponent<GamePreviewControl>();
        control.previewScreen = &preview;
        control.closeButton =
            &Box(preview, "PreviewClose", {0, 0}, {100, 100}).AddComponent<Button>();
    };
    Load(build);
    EXPECT_TRUE(Shown("Canvas/Preview"));
    // Reloading without closing must leave the preview due, so merely showing it may not count as
    // closing it.
    runner.GetEngine().ReloadScreen();
    EXPECT_TRUE(Shown("Canvas/Preview")) << "shown until closed";
    runner.Tap("Canvas/Preview/PreviewClose");
    EXPECT_FALSE(Shown("Canvas/Preview"));
    // The default of 0 stands for a key that was not written, so 1 proves that closing stored it.
    EXPECT_EQ(store.GetInt(StoreKeys::IntroClosed, 0), 1);
    // As after a restart of the program.
    ResetInstances();
    // The stored 1 is still there after the reset, and it alone keeps the preview hidden in the
    // rebuilt screen.
    Load(build);
    EXPECT_FALSE(Shown("Canvas/Preview"));
}

TEST_F(ScreenWidgetsTest, QuitAndLinkButtonsAskTheApplication) {
    Load([](Element& canvas) {
        Box(canvas, "Quit", {-200, 0}, {100, 100}).AddComponent<Button>();
        canvas.Find("Quit")->AddComponent<QuitButton>();
        Box(canvas, "Link", {200, 0}, {100, 100}).AddComponent<Button>();
        canvas.Find("Link")->AddComponent<OpenUrlButton>().url = "https://example.org/sevenfold";
        Box(canvas, "NoLink", {0, 300}, {100, 100}).AddComponent<Button>();
        // Its url is left unset: the tap must open nothing and log a warning that names the
        // element.
        canvas.Find("NoLink")->AddComponent<OpenUrlButton>();
    });
    runner.Tap("Canvas/Link");
    runner.Tap("Canvas/NoLink");
    // Two link buttons were tapped but one address is expected; the assertion also guards the
    // index on the next line.
    ASSERT_EQ(app.OpenedUrls().size(), 1u);
    EXPECT_EQ(app.OpenedUrls()[0], "https://example.org/sevenfold");
    EXPECT_EQ(log.Count(LogLevel::Warning, {"NoLink"}), 1);
    // Checked before the tap on Quit, so the request seen afterwards can only come from that tap.
    EXPECT_FALSE(app.QuitRequested());
    runner.Tap("Canvas/Quit");
    EXPECT_TRUE(app.QuitRequested());
}

TEST_F(ScreenWidgetsTest, SetCameraToCanvasBindsTheFirstLayerAtOrBelowIt) {
    Load([](Element& canvas) {
        Element& board = canvas.CreateChild("Board");
        Element& field = board.CreateChild("Field");
        // Board has no Layer of its own, so the search has to go down to Field. The canvas above
        // also has one, which must stay unbound.
        field.AddComponent<Layer>();
        board.AddComponent<SetCameraToCanvas>();
    });
    const Layer* layer = runner.Find<Layer>("Canvas/Board/Field");
    EXPECT_TRUE(layer->BoundToCamera());
    EXPECT_EQ(runner.Find<SetCameraToCanvas>("Canvas/Board")->Canvas(), layer);
    EXPECT_FALSE(runner.Find<Layer>("Canvas")->BoundToCamera());
}

TEST_F(ScreenWidgetsTest, ASecondManagerDestroysItselfAndTheFirstStaysTheInstance) {
    Load([](Element& canvas) {
        canvas.CreateChild("First").AddComponent<Manager>();
        canvas.CreateChild("Second").AddComponent<Manager>();
    });
    EXPECT_EQ(Manager::Instance(), runner.Find<Manager>("Canvas/First"));
    // The whole element is gone, not just its Manager component.
    EXPECT_EQ(runner.Find("Canvas/Second"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        {"Second Has been destroyed. Another instance of Manager already exists"}),
              1);
    runner.Find("Canvas/First")->Destroy();
    // Asked right after Destroy, with no frame run in between. The query itself logs the error
    // counted below, while the earlier one found an instance and logged none.
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        {"An instance of Manager is needed in the scene, but there is none."}),
              1);
}

}  // namespace
}  // namespace sevenfold

// The one-time how-to-play screen of the described game screen: shown on a fresh install until
// it is closed once, drawn with the current game's brick colours.

#include <gtest/gtest.h>

#include "common/ShellScreenFixture.hpp"
#include "platform/Image.hpp"
#include "progress/StoreKeys.hpp"
#include "shell/GamePreviewControl.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold::testing {
namespace {

class PreviewScreenTest : public ShellScreenFixture {
protected:
    PreviewScreenTest() { GamePreviewControl::TreatAsSeen(false); }
    ~PreviewScreenTest() override { GamePreviewControl::TreatAsSeen(true); }
};

TEST_F(PreviewScreenTest, ShowsOncePerInstallAboveTheBoard) {
    LoadShipped();
    ASSERT_TRUE(Shown("Preview"));
    EXPECT_EQ(Named<Image>("Preview/First")->Color(),
              ThemeController::Instance().CurrentTheme().SpriteColor(1))
        << "the sample bricks are the game's own";
    Tap("PreviewClose");
    EXPECT_FALSE(Shown("Preview"));
    EXPECT_EQ(store.GetInt(StoreKeys::IntroClosed, 0), 1);

    runner.GetEngine().ReloadScreen();
    runner.Frame();
    EXPECT_FALSE(Shown("Preview"));
}

}  // namespace
}  // namespace sevenfold::testing

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ProgressFixture.hpp"
#include "economy/StoreKeys.hpp"
#include "economy/UserProgress.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {
namespace {

class ThemeControllerTest : public ProgressFixture {
protected:
    static std::shared_ptr<const ThemePreset> Named(std::string name) {
        ThemePreset theme = ThemePreset::BuiltInDefault();
        theme.name = std::move(name);
        return std::make_shared<const ThemePreset>(std::move(theme));
    }
};

TEST_F(ThemeControllerTest, SettingTheThemeInForceRaisesAgainAndStoresNothing) {
    ThemeController& controller = ThemeController::Instance();
    std::vector<std::string> raised;
    auto listening = controller.ThemeChanged.Scoped(
        [&](const ThemePreset& theme) { raised.push_back(theme.name); });
    const auto night = Named("Night");

    controller.SetCurrentTheme(night);
    controller.SetCurrentTheme(night);

    EXPECT_EQ(raised, (std::vector<std::string>{"Night", "Night"}));
    EXPECT_EQ(&controller.CurrentTheme(), night.get());
    EXPECT_FALSE(store.HasKey(StoreKeys::UserProgress)) << "browsing themes saves nothing";
}

TEST_F(ThemeControllerTest, APurchaseIsRecordedBeforeItsListenersRun) {
    ThemeController& controller = ThemeController::Instance();
    const auto night = Named("Night");
    std::vector<bool> purchasedInsideListener;
    auto listening = controller.ThemePurchased.Scoped([&](const ThemePreset& theme) {
        purchasedInsideListener.push_back(controller.IsThemePurchased(theme));
    });

    EXPECT_FALSE(controller.IsThemePurchased(*night));
    controller.OnThemePurchased(*night);

    EXPECT_EQ(purchasedInsideListener, std::vector<bool>{true});
    ResetInstances();
    EXPECT_TRUE(ThemeController::Instance().IsThemePurchased(*night)) << "kept across a restart";
}

}  // namespace
}  // namespace sevenfold

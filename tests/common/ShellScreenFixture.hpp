#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "common/GameScreenFixture.hpp"
#include "economy/AdsManager.hpp"
#include "economy/BoosterButton.hpp"
#include "economy/BoostersPanel.hpp"
#include "economy/GameOverAds.hpp"
#include "economy/MonetizeButton.hpp"
#include "economy/PriceLabel.hpp"
#include "economy/RewardedUIDialogue.hpp"
#include "platform/Button.hpp"
#include "platform/DrawList.hpp"
#include "platform/LocalAdProvider.hpp"
#include "platform/NamedElements.hpp"
#include "platform/ScreenBuilder.hpp"
#include "platform/Services.hpp"
#include "shell/RestartButton.hpp"

namespace sevenfold::testing {

// The described game screen with its whole shell (content/Screens/Game.json) over the local
// advertising package (ready unless a test says otherwise). Taps aim at the stable names
// ("GameBuy", "BoostersPanel/Buy", ...). Two settings the content fixes are opened to tests:
// the first interstitial's wait, and whether a get-coins tap asks for confirmation first.
class ShellScreenFixture : public GameScreenFixture {
protected:
    ShellScreenFixture() { Services::SetAds(&ads); }
    ~ShellScreenFixture() override { Services::SetAds(nullptr); }

    void Load(std::vector<GamePreset> presets) {
        boot.SetGames(std::move(presets));
        const ScreenDescription* game = boot.FindScreen(GameScreen::kName);
        ASSERT_NE(game, nullptr);
        runner.Register(std::string(GameScreen::kName), [game, this](Screen& screen) {
            ScreenBuilder::Build(*game, boot.Registry(), screen);
            for (const auto& root : screen.Roots()) {
                if (AdsManager* manager = root->GetComponent<AdsManager>()) {
                    manager->adShowDuration = firstAdDuration;
                }
            }
            if (!withConfirmDialogue) {
                screen.Find("Shell/GameOffer")
                    ->GetComponent<MonetizeButton>()
                    ->confirmWatchDialogue = nullptr;
            }
        });
        runner.Load(GameScreen::kName);
    }
    void LoadShipped() { Load(boot.Content().presets); }

    // Classic one drop from its end: a chequered board of 1s and 2s with the top-right corner
    // free, to take a 3 (which merges nothing and ends the game).
    static std::vector<std::tuple<int, int, int>> ClassicOneDropFromTheEnd() {
        std::vector<std::tuple<int, int, int>> bricks;
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                if (x != 4 || y != 4) {
                    bricks.emplace_back(x, y, (x + y) % 2 + 1);
                }
            }
        }
        return bricks;
    }

    // The element of a stable name (NamedElements); fails the test when there is none.
    Element* Named(const std::string& name) const {
        const NamedElements::Found found = NamedElements::Find(runner.GetEngine(), name);
        EXPECT_NE(found.element, nullptr) << found.problem;
        return found.element;
    }
    template <typename T>
    T* Named(const std::string& name) const {
        Element* element = Named(name);
        return element ? element->GetComponent<T>() : nullptr;
    }
    // A tap at the centre of the named element; a test failure when something else would take
    // it, unless `covered` says that is expected (a hidden element is tapped all the same).
    void Tap(const std::string& name, bool covered = false) {
        if (Element* element = Named(name)) {
            const auto corners = element->Rect().WorldCorners();
            const Float2 centre{(corners[0].x + corners[2].x) / 2,
                                (corners[0].y + corners[2].y) / 2};
            if (element->ActiveInHierarchy() && !covered) {
                const Element* hit = runner.GetEngine().BuildDrawList().HitTest(centre);
                bool within = false;
                for (const Element* e = hit; e != nullptr && !within; e = e->Parent()) {
                    within = e == element;
                }
                EXPECT_TRUE(within)
                    << name << " is covered by " << (hit ? NamedElements::PathOf(*hit) : "nothing");
            }
            runner.Tap(centre);
        }
    }

    // The centre of a board cell of the current game, in screen units.
    Float2 CellCentre(Int2 cell) {
        const GameController_Merged& game = *Selector().CurrentGame();
        const auto corners = game.fieldTransform->Rect().WorldCorners();
        const Float2 size{(corners[2].x - corners[0].x) / static_cast<float>(game.bricksCount.x),
                          (corners[2].y - corners[0].y) / static_cast<float>(game.bricksCount.y)};
        return {corners[0].x + (static_cast<float>(cell.x) + 0.5f) * size.x,
                corners[0].y + (static_cast<float>(cell.y) + 0.5f) * size.y};
    }

    bool Shown(const std::string& name) const {
        const Element* element = NamedElements::Find(runner.GetEngine(), name).element;
        return element != nullptr && element->ActiveInHierarchy();
    }

    LocalAdProvider ads;
    int firstAdDuration = 0;
    bool withConfirmDialogue = false;
};

}  // namespace sevenfold::testing

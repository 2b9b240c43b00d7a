#pragma once

#include <string>
#include <vector>

#include "common/GameScreenFixture.hpp"
#include "common/ScreenKit.hpp"
#include "economy/AdsManager.hpp"
#include "economy/BoosterButton.hpp"
#include "economy/BoostersPanel.hpp"
#include "economy/GameOverAds.hpp"
#include "economy/MonetizeButton.hpp"
#include "economy/PriceLabel.hpp"
#include "economy/RewardedUIDialogue.hpp"
#include "platform/Button.hpp"
#include "platform/Image.hpp"
#include "platform/LocalAdProvider.hpp"
#include "platform/ScreenBuilder.hpp"
#include "platform/Services.hpp"
#include "shell/RestartButton.hpp"

namespace sevenfold::testing {

// The game screen with the shell's offers and panels built around it by code, over the local
// advertising package (ready unless a test says otherwise). Elements carry the names a player's
// taps aim at: "Shell/GameMonetize/GameBuy", "Shell/BoostersPanel/Content/Buy", ...
class ShellScreenFixture : public GameScreenFixture {
protected:
    static constexpr int kShellOrder = 5;

    ShellScreenFixture() { Services::SetAds(&ads); }
    ~ShellScreenFixture() override { Services::SetAds(nullptr); }

    void Load(std::vector<GamePreset> presets) {
        boot.SetGames(std::move(presets));
        const ScreenDescription* game = boot.FindScreen(GameScreen::kName);
        ASSERT_NE(game, nullptr);
        runner.Register(std::string(GameScreen::kName), [game, this](Screen& screen) {
            ScreenBuilder::Build(*game, boot.Registry(), screen);
            BuildShell(screen);
        });
        runner.Load(GameScreen::kName);
    }
    void LoadShipped() { Load(boot.Content().presets); }

    static Button& AddButton(Element& parent, std::string name, Float2 position,
                             Float2 size = {200, 100}) {
        return Box(parent, std::move(name), position, size).AddComponent<Button>();
    }
    static Text& AddLabel(Element& parent, std::string name, Float2 position) {
        Element& element = parent.CreateChild(std::move(name));
        element.Rect().SetAnchoredPosition(position);
        element.Rect().SetSizeDelta({200, 60});
        Text& text = element.AddComponent<Text>();
        text.SetRaycastTarget(false);
        return text;
    }

    // One booster button: 160 units square, laid left to right in its row.
    static BoosterButton& BuildBoosterButton(Element& root) {
        const auto index = static_cast<float>(root.Parent()->ChildCount() - 1);
        root.Rect().SetSizeDelta({160, 160});
        root.Rect().SetAnchoredPosition({index * 180, 0});
        root.AddComponent<Graphic>();
        Button& button = root.AddComponent<Button>();
        Element& icon = root.CreateChild("Icon");
        Image& image = icon.AddComponent<Image>();
        image.SetRaycastTarget(false);
        Element& count = root.CreateChild("Counter");
        Text& countText = AddLabel(count, "Count", {50, 50});
        Element& empty = root.CreateChild("Empty");
        Text& emptyText = AddLabel(empty, "Plus", {50, 50});
        emptyText.SetText("+");
        BoosterButton& booster = root.AddComponent<BoosterButton>();
        booster.icon = &image;
        booster.button = &button;
        booster.counter = &count;
        booster.counterEmpty = &empty;
        booster.countText = &countText;
        booster.emptyText = &emptyText;
        return booster;
    }

    static void WireMonetize(MonetizeButton& monetize, Element& holder, Element& warning,
                             const std::string& prefix) {
        monetize.buy = &AddButton(holder, prefix + "Buy", {-250, 0});
        monetize.watchAds = &AddButton(holder, prefix + "WatchAds", {0, 0});
        monetize.getCoins = &AddButton(holder, prefix + "GetCoins", {250, 0});
        monetize.loading = &holder.CreateChild("Loading");
        monetize.adsWarningPanel = &warning;
    }

    void BuildShell(Screen& screen) {
        GameSelector& selector = *screen.Find("GameSelector")->GetComponent<GameSelector>();
        Element& adsRoot = screen.CreateRoot("Ads");
        adsRoot.AddComponent<AdsManager>().adShowDuration = firstAdDuration;

        Element& shell = screen.CreateCanvas("Shell", kShellOrder);
        // Ahead of the blocker, so only a highlighted button is drawn above it.
        Element& row = shell.CreateChild("BoostersRow");
        row.Rect().SetAnchoredPosition({-390, -710});

        Element& blocker = Box(shell, "BoostersBlocker", {0, 0}, {1080, 1920});
        Button& blockerButton = blocker.AddComponent<Button>();
        blocker.SetActive(false);

        Element& warning = Box(shell, "AdsWarning", {0, 400}, {700, 300});
        Button& warningClose = AddButton(warning, "AdsWarningClose", {0, -80});
        warning.SetActive(false);

        Element& priceHolder = shell.CreateChild("GamePrice");
        priceHolder.Rect().SetAnchoredPosition({0, 200});
        PriceLabel& price = priceHolder.AddComponent<PriceLabel>();
        price.priceText = &AddLabel(priceHolder, "Text", {0, 0});
        price.coinIcon = &priceHolder.CreateChild("CoinIcon");
        price.adsIcon = &priceHolder.CreateChild("AdsIcon");

        Element& confirm = shell.CreateChild("WatchConfirmHolder");
        RewardedUIDialogue& dialogue = confirm.AddComponent<RewardedUIDialogue>();
        Element& confirmPanel = Box(confirm, "WatchConfirm", {0, -300}, {700, 300});
        dialogue._confirmWatchDialogue = &confirmPanel;
        dialogue.confirmButton = &AddButton(confirmPanel, "WatchConfirmOk", {-150, 0});
        dialogue.cancelButton = &AddButton(confirmPanel, "WatchConfirmCancel", {150, 0});
        dialogue._adsError = &warning;
        confirmPanel.SetActive(false);

        Element& gameMonetize = shell.CreateChild("GameMonetize");
        gameMonetize.Rect().SetAnchoredPosition({0, 0});
        MonetizeButton& monetize = gameMonetize.AddComponent<MonetizeButton>();
        WireMonetize(monetize, gameMonetize, warning, "Game");
        monetize.adsWarningClose = &warningClose;
        if (withConfirmDialogue) {
            monetize.confirmWatchDialogue = &dialogue;
        }

        Element& panelHolder = shell.CreateChild("BoostersPanel");
        BoostersPanel& panel = panelHolder.AddComponent<BoostersPanel>();
        Element& content = Box(panelHolder, "Content", {0, 300}, {1000, 1000});
        panel.content = &content;
        Image& icon = content.CreateChild("Icon").AddComponent<Image>();
        icon.SetRaycastTarget(false);
        panel.icon = &icon;
        panel.description = &AddLabel(content, "Description", {0, 300});
        panel.count = &AddLabel(content, "Count", {0, 200});
        Element& panelPrice = content.CreateChild("Price");
        PriceLabel& panelPriceLabel = panelPrice.AddComponent<PriceLabel>();
        panelPriceLabel.priceText = &AddLabel(panelPrice, "Text", {0, 100});
        panel.priceLabel = &panelPriceLabel;
        Element& panelMonetize = content.CreateChild("Monetize");
        MonetizeButton& panelButton = panelMonetize.AddComponent<MonetizeButton>();
        WireMonetize(panelButton, panelMonetize, warning, "");
        panelButton.boosterVariant = true;
        panel.monetizeButton = &panelButton;
        panel.hideButtons.emplace_back(&AddButton(content, "Close", {400, 400}, {120, 120}));
        content.SetActive(false);

        Element& gameOverElement = shell.CreateChild("GameOver");
        GameOverAds& offer = gameOverElement.AddComponent<GameOverAds>();
        Element& lastChanceGroup = gameOverElement.CreateChild("LastChanceGroup");
        offer.lastChanceGroup = &lastChanceGroup;
        offer.lastChanceButton = &AddButton(lastChanceGroup, "LastChanceButton", {0, 0});
        offer.maskImage = &Box(lastChanceGroup, "LastChanceBar", {0, -150}, {600, 40});
        offer.maskImage->GetComponent<Graphic>()->SetRaycastTarget(false);
        offer.skipButton = &AddButton(lastChanceGroup, "SkipButton", {0, -300});
        Element& restartGroup = gameOverElement.CreateChild("RestartGroup");
        offer.restartGroup = &restartGroup;
        AddButton(restartGroup, "GameOverRestart", {0, 300})
            .GetElement()
            .AddComponent<RestartButton>();
        offer.adsWarningPanel = &warning;
        gameOverElement.SetActive(false);

        Element& navigation = shell.CreateChild("Navigation");
        navigation.Rect().SetAnchoredPosition({0, 700});
        selector.navigation = &navigation;
        selector.previousGame = &AddButton(navigation, "PrevGame", {-400, 0}, {120, 100});
        selector.nextGame = &AddButton(navigation, "NextGame", {400, 0}, {120, 100});
        selector.gameName = &AddLabel(navigation, "GameName", {0, 0});

        selector.boostersParent = &row;
        selector.boosterTemplate = Template<BoosterButton>("Booster", BuildBoosterButton);
        selector.boostersBlocker = &blockerButton;
        selector.boostersPanel = &panel;
        selector.priceLabel = &price;
        selector.monetizeButton = &monetize;
        selector.gameOver = &offer;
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

    bool Shown(const std::string& path) const {
        const Element* element = runner.Find(path);
        return element != nullptr && element->ActiveInHierarchy();
    }

    LocalAdProvider ads;
    int firstAdDuration = 0;
    bool withConfirmDialogue = false;
};

}  // namespace sevenfold::testing

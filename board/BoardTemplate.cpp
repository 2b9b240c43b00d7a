/*
 * Describes how one game's board is built; nothing is built until the returned template is
 * instantiated. The brick and cell templates and the animations are prepared once and captured
 * with copies of the config and the links, so the caller's config need not outlive the call. The
 * builder then makes the root, the field in its centre and the animator, and hands them to the
 * controller, which fills the board itself when it starts.
 */
#include "board/BoardTemplate.hpp"

#include "board/AnimatorContent.hpp"
#include "board/BrickTemplates.hpp"
#include "platform/Animator.hpp"
#include "platform/Element.hpp"
#include "platform/Image.hpp"
#include "platform/Layer.hpp"
#include "platform/PointerHitTester.hpp"
#include "themes/SetThemeColor.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {
Template<GameController_Merged> BoardTemplate::Make(std::string gameId, const BoardConfig& config,
                                                    BoardSceneLinks links) {
    const Template<NumberedBrick> brick = BrickTemplates::NumberedBrickView(config);
    const Template<Brick> emptyCell = BrickTemplates::EmptyCellView(config);
    std::shared_ptr<const AnimatorController> animations = LoadAnimatorController(kBoardAnimations);
    return Template<GameController_Merged>(
        std::move(gameId), [=](Element& root) -> GameController_Merged& {
            // Anchors at opposite corners with no size difference stretch the root over its whole
            // parent.
            root.Rect().SetAnchors({0, 0}, {1, 1});
            root.Rect().SetSizeDelta({0, 0});
            Layer& layer = root.AddComponent<Layer>();
            layer.SetSortOrder(links.sortOrder);
            root.AddComponent<PointerHitTester>();

            Element& field = root.CreateChild(kFieldName);
            field.Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            field.Rect().SetPivot({0.5f, 0.5f});
            // Bricks and cells are anchored to the field's lower left corner, so its size has to
            // match the grid: 5 × 5 cells of 180 give 900 × 900.
            field.Rect().SetSizeDelta(
                {config.bricksCount.x * config.cellSize, config.bricksCount.y * config.cellSize});
            field.Rect().SetAnchoredPosition(links.fieldPosition);
            Image& background = field.AddComponent<Image>();
            background.SetStyle(ImageStyle::Rounded);
            background.SetCornerRadius(config.cellSpacing * 2);
            // The background does not take the pointer; clicks are meant for the cells lying on
            // it.
            background.SetRaycastTarget(false);
            // Drawn in the theme's colour from the first frame, and in every theme set later.
            SetThemeColor& themed = field.AddComponent<SetThemeColor>();
            themed.colorType = SetThemeColor::ColorType::Field;
            themed.UpdateColor(ThemeController::Instance().CurrentTheme());

            Animator& animator = root.AddComponent<Animator>();
            animator.SetController(animations);

            // Added after the field and the animator because it links to both. Its fields are set
            // before the builder returns, ahead of the Start that reads them.
            GameController_Merged& controller = root.AddComponent<GameController_Merged>();
            controller.bricksCount = config.bricksCount;
            controller.fieldTransform = &field;
            controller.brickTemplate = brick;
            controller.brickPivot = {0.5f, 0.5f};
            controller.soundCollection = links.sounds;
            controller.coinProbability = config.coinProbability;
            controller.fieldAnimator = &animator;
            controller.bricksToMerge = config.bricksToMerge;
            controller.nextBrickMaxCount = config.nextBrickMaxCount;
            controller.emptyBrickTemplate = emptyCell;
            controller.nextBrickController = links.piece;
            controller.nextBrickAnimator = links.indicator;
            return controller;
        });
}

}  // namespace sevenfold

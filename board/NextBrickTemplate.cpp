/*
 * Builds the piece's element tree from board settings. Make returns a template whose build
 * function sets up the root rectangle, the hit area and the controller.
 */
#include "board/NextBrickTemplate.hpp"

#include "board/GameController_Merged.hpp"
#include "platform/Element.hpp"
#include "platform/Image.hpp"

namespace sevenfold {

Template<NextBrickController> NextBrickTemplate::Make(const BoardConfig& config,
                                                      Float2 restPosition) {
    // Read out here so the build function carries plain floats and doesn't depend on config after
    // Make returns.
    const float side = config.BrickViewSize();
    const float verticalOffset = config.verticalOffset;
    const float restScale = config.pieceRestScale;
    return Template<NextBrickController>("Piece", [=](Element& root) -> NextBrickController& {
        // With a side of 100 and an offset of 5 this gives 2 * 100 + 2 * 5 = 210.
        const float width = 2 * side + 2 * GameController_Merged::OffsetBetweenNextBricks;
        root.Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        root.Rect().SetPivot({0.5f, 0.5f});
        // Square, so that a turned pair still lies inside the hit area.
        root.Rect().SetSizeDelta({width, width});
        root.Rect().SetAnchoredPosition(restPosition);
        root.Rect().SetLocalScale({restScale, restScale, 1});
        Image& hitArea = root.AddComponent<Image>();
        hitArea.SetColor(ColorRgba::Clear());
        NextBrickController& piece = root.AddComponent<NextBrickController>();
        piece.verticalOffset = verticalOffset;
        return piece;
    });
}

}  // namespace sevenfold

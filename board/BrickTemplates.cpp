/*
 * Builds the two kinds of view that fill a board: numbered bricks and empty cells. Both take their
 * side from the config's BrickViewSize and share the sizing and rounded-body helpers, so a brick
 * covers its cell exactly. Sizes are worked out when the template is made and copied into the
 * builder, so changing the config afterwards does not affect it. Each builder adds the brick
 * component last, once the parts it links to exist.
 */
#include "board/BrickTemplates.hpp"

#include "board/AnimatorContent.hpp"
#include "board/MergedBrick.hpp"
#include "platform/AlphaGroup.hpp"
#include "platform/Animator.hpp"
#include "platform/Element.hpp"
#include "platform/Image.hpp"
#include "platform/Text.hpp"
#include "themes/SetThemeColor.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {
namespace {

void SizeAsCell(Element& root, float side) {
    root.Rect().SetSizeDelta({side, side});
    root.Rect().SetPivot({0.5f, 0.5f});
}

// The corner radius follows the side: with the default cell of 180 and spacing of 12, the side is
// 168 and the radius about 27.
Image& RoundedImage(Element& element, float side) {
    Image& image = element.AddComponent<Image>();
    image.SetStyle(ImageStyle::Rounded);
    image.SetCornerRadius(side * 0.16f);
    return image;
}

}  // namespace

Template<NumberedBrick> BrickTemplates::NumberedBrickView(const BoardConfig& config) {
    const float side = config.BrickViewSize();
    const float moveDuration = config.moveDuration;
    std::shared_ptr<const AnimatorController> animations = LoadAnimatorController(kBrickAnimations);
    return Template<NumberedBrick>("Brick", [=](Element& root) -> NumberedBrick& {
        SizeAsCell(root, side);
        Image& body = RoundedImage(root, side);
        root.AddComponent<AlphaGroup>();
        root.AddComponent<Animator>().SetController(animations);

        Element& labelElement = root.CreateChild("Label");
        labelElement.Rect().SetAnchors({0, 0}, {1, 1});
        labelElement.Rect().SetSizeDelta({0, 0});
        Text& label = labelElement.AddComponent<Text>();
        // Text and picture scale with the brick: a side of 168 gives a font size of 84 and a
        // picture about 121 wide.
        label.SetFontSize(side * 0.5f);
        label.SetBold(true);
        label.SetRaycastTarget(false);

        Element& pictureElement = root.CreateChild("LabelImage");
        pictureElement.Rect().SetSizeDelta({side * 0.72f, side * 0.72f});
        Image& picture = pictureElement.AddComponent<Image>();
        picture.SetRaycastTarget(false);
        // The picture starts inactive, so a new brick shows its text label alone until the picture
        // is activated.
        pictureElement.SetActive(false);

        // The returned reference is a NumberedBrick, but the component added is a MergedBrick, so
        // overridden behaviour comes from that class.
        MergedBrick& brick = root.AddComponent<MergedBrick>();
        brick.sprite = &body;
        brick.label = &label;
        brick.labelImage = &picture;
        brick.moveDuration = moveDuration;
        brick.xBrick = kMaxNumberPicture;
        return brick;
    });
}

Template<Brick> BrickTemplates::EmptyCellView(const BoardConfig& config) {
    const float side = config.BrickViewSize();
    return Template<Brick>("EmptyCell", [=](Element& root) -> Brick& {
        SizeAsCell(root, side);
        Image& body = RoundedImage(root, side);
        // Drawn in the theme's colour from the first frame, and in every theme set later.
        SetThemeColor& themed = root.AddComponent<SetThemeColor>();
        themed.colorType = SetThemeColor::ColorType::Empty;
        themed.UpdateColor(ThemeController::Instance().CurrentTheme());
        Brick& cell = root.AddComponent<Brick>();
        cell.sprite = &body;
        return cell;
    });
}

}  // namespace sevenfold

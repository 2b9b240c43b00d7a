/*
 * Fills a component registry with the engine's built-in types, tying the names and keys a
 * description may write to C++ setters and data members. Each Register call opens one type and the
 * calls chained to it add that type's keys: Property takes a setter, Field a plain data member,
 * and Enum a setter with a table of accepted words. The strings are the description format, so
 * renaming one breaks descriptions that use it, while a C++ member can be renamed freely. The
 * function keeps no state of its own and works only on the registry it is given.
 */
#include "platform/PlatformComponents.hpp"

#include "platform/AlphaGroup.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/GridLayoutGroup.hpp"
#include "platform/Image.hpp"
#include "platform/InputField.hpp"
#include "platform/ModalPanel.hpp"
#include "platform/RectMask.hpp"
#include "platform/ScrollView.hpp"
#include "platform/Text.hpp"
#include "platform/Toggle.hpp"
#include "platform/VerticalLayoutGroup.hpp"

namespace sevenfold {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    // Marks a key that a description may leave out; a key registered without it falls back on the
    // default need.
    constexpr Need kOptional = Need::Optional;

    registry.Register<Image>("Image", ComponentKind::Drawing)
        .Property("picture", &Image::SetPicture, kOptional)
        .Enum("style", &Image::SetStyle,
              {{"Simple", ImageStyle::Simple},
               {"Sliced", ImageStyle::Sliced},
               {"Rounded", ImageStyle::Rounded}},
              kOptional)
        .Property("cornerRadius", &Image::SetCornerRadius, kOptional)
        .Property("color", &Image::SetColor, kOptional)
        .Property("raycastTarget", &Image::SetRaycastTarget, kOptional)
        .As<Graphic>();

    // The words for weight and align are paired with enumerators by hand, so a new enumerator
    // cannot be written in a description until it gets a row here.
    registry.Register<Text>("Text", ComponentKind::Drawing)
        .Property("text", &Text::SetText, kOptional)
        .Property("fontSize", &Text::SetFontSize, kOptional)
        .Enum("weight", &Text::SetWeight,
              {{"Regular", FontWeight::Regular}, {"Bold", FontWeight::Bold}}, kOptional)
        .Enum(
            "align", &Text::SetAlign,
            {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}},
            kOptional)
        .Property("wrap", &Text::SetWrap, kOptional)
        .Property("color", &Text::SetColor, kOptional)
        .Property("raycastTarget", &Text::SetRaycastTarget, kOptional)
        .As<Graphic>();

    registry.Register<Button>("Button", ComponentKind::Widget)
        .Property("interactable", &Button::SetInteractable, kOptional);

    // The isOn key is bound to SetIsOnWithoutNotify, so a state set by a description takes that
    // path and not an ordinary change of the toggle.
    registry.Register<Toggle>("Toggle", ComponentKind::Widget)
        .Property("isOn", &Toggle::SetIsOnWithoutNotify, kOptional)
        .Property("interactable", &Toggle::SetInteractable, kOptional)
        .Property("mark", &Toggle::SetMark, kOptional);

    registry.Register<InputField>("InputField", ComponentKind::Widget)
        .Property("text", &InputField::SetText, kOptional)
        .Property("characterLimit", &InputField::SetCharacterLimit, kOptional)
        .Property("interactable", &InputField::SetInteractable, kOptional)
        .Property("textLabel", &InputField::SetTextLabel, kOptional)
        .Property("placeholder", &InputField::SetPlaceholder, kOptional);

    // From here on no ComponentKind is passed, so these types take Register's default kind.
    registry.Register<Camera>("Camera").Property("clearColor", &Camera::SetClearColor, kOptional);
    // Field names the member itself, so no setter runs; a member that needs work done when it
    // changes has to be bound with Property.
    registry.Register<ModalPanel>("ModalPanel")
        .Field("closable", &ModalPanel::closable, kOptional)
        .Field("closeButton", &ModalPanel::closeButton, kOptional);
    registry.Register<AlphaGroup>("AlphaGroup").Property("alpha", &AlphaGroup::SetAlpha, kOptional);
    registry.Register<RectMask>("RectMask");
    // The content key is the one registration in this function without kOptional.
    registry.Register<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("wheelStep", &ScrollView::wheelStep, kOptional)
        .Field("inertia", &ScrollView::inertia, kOptional)
        .Field("decelerationRate", &ScrollView::decelerationRate, kOptional);
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Field("spacing", &VerticalLayoutGroup::spacing, kOptional)
        .Field("stretchChildren", &VerticalLayoutGroup::stretchChildren, kOptional)
        .Field("fitContent", &VerticalLayoutGroup::fitContent, kOptional);
    registry.Register<GridLayoutGroup>("GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize, kOptional)
        .Field("spacing", &GridLayoutGroup::spacing, kOptional)
        .Field("columns", &GridLayoutGroup::columns, kOptional)
        .Field("fitContent", &GridLayoutGroup::fitContent, kOptional);
}

}  // namespace sevenfold

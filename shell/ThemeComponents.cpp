/*
 * Teaches the component registry to build the theme components from descriptions and to turn a
 * colour role into a colour. Register installs the role resolver and binder first, then the
 * appliers, the preview tile and the panel. The lambdas are only handed over here; they read the
 * current theme or fill a component when they are called. The panel's tile is given by template
 * name and looked up through Resources, so that template has to hold a ThemePreview.
 */
#include "shell/ThemeComponents.hpp"

#include <algorithm>
#include <string>

#include "economy/MonetizeButton.hpp"
#include "economy/ThemePanel.hpp"
#include "economy/ThemePreview.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Log.hpp"
#include "platform/Resources.hpp"
#include "themes/SetCameraColor.hpp"
#include "themes/SetThemeBackground.hpp"
#include "themes/SetThemeColor.hpp"
#include "themes/ThemeColor.hpp"
#include "themes/ThemeController.hpp"
#include "themes/ThemeRoleBinding.hpp"
#include "widgets/Panel.hpp"

namespace sevenfold {
namespace {

constexpr Need kOptional = Need::Optional;
// Sample bricks and field parts a tile description may name.
constexpr std::size_t kTileBricks = 4;
constexpr std::size_t kTileFieldParts = 2;

// Sets entry `at`, growing the list to it; room for `most` entries is made at once, since a
// tile names its parts one by one.
template <typename V>
void Put(std::vector<V>& list, std::size_t at, std::size_t most, V value) {
    // With brick2 named first on an empty list, 0 <= 2 reserves max(4, 3) = 4 and resizes to 3,
    // leaving entries 0 and 1 empty; a later brick0 fills its place without growing. Parts can
    // thus be named in any order, and readers of the list must expect empty entries.
    if (list.size() <= at) {
        list.reserve(std::max(most, at + 1));
        list.resize(at + 1);
    }
    list[at] = std::move(value);
}

void RegisterAppliers(ComponentRegistry& registry) {
    std::vector<std::pair<std::string, SetThemeColor::ColorType>> types;
    // The names offered for colorType come from ThemeColor itself. Each of them has to resolve
    // through Named, as the result is dereferenced directly.
    for (const std::string& name : ThemeColor::Names()) {
        types.emplace_back(name, *ThemeColor::Named(name));
    }
    registry.Register<SetThemeColor>("SetThemeColor")
        .Enum("colorType", &SetThemeColor::SetColorType, types, kOptional)
        .Field("index", &SetThemeColor::index, kOptional)
        .Field("setAlpha", &SetThemeColor::setAlpha, kOptional);
    registry.Register<SetThemeBackground>("SetThemeBackground")
        .Field("image", &SetThemeBackground::image, kOptional);
    registry.Register<SetCameraColor>("SetCameraColor");
}

void RegisterPreview(ComponentRegistry& registry) {
    // Kept as a reference so that the loops below add their numbered keys to this same
    // registration.
    auto& preview = registry.Register<ThemePreview>("ThemePreview")
                        .Field("button", &ThemePreview::button, kOptional)
                        .Field("price", &ThemePreview::price, kOptional)
                        .Field("ads", &ThemePreview::ads, kOptional)
                        .Setter<WeakRef<Element>>(
                            "checkMark",
                            [](ThemePreview& tile, WeakRef<Element> mark) {
                                tile.checkMarks.push_back(std::move(mark));
                            },
                            kOptional);
    // Adds brick0 and face0 up to brick3 and face3. The index is captured by value, so each setter
    // keeps its own after the loop moves on.
    for (std::size_t i = 0; i < kTileBricks; ++i) {
        preview.Setter<WeakRef<Image>>(
            "brick" + std::to_string(i),
            [i](ThemePreview& tile, WeakRef<Image> body) {
                Put(tile.bricks, i, kTileBricks, std::move(body));
            },
            kOptional);
        preview.Setter<WeakRef<Image>>(
            "face" + std::to_string(i),
            [i](ThemePreview& tile, WeakRef<Image> face) {
                Put(tile.brick_image, i, kTileBricks, std::move(face));
            },
            kOptional);
    }
    for (std::size_t i = 0; i < kTileFieldParts; ++i) {
        preview.Setter<WeakRef<Image>>(
            "field" + std::to_string(i),
            [i](ThemePreview& tile, WeakRef<Image> part) {
                Put(tile.background, i, kTileFieldParts, std::move(part));
            },
            kOptional);
    }
}

void RegisterPanel(ComponentRegistry& registry) {
    // Appends instead of assigning, so the buttons of both keys that use it end up together in
    // hideButtons.
    const auto addHideButton = [](ThemePanel& panel, WeakRef<Button> button) {
        panel.hideButtons.push_back(std::move(button));
    };
    registry.Register<ThemePanel>("ThemePanel")
        .Field("showToggle", &ThemePanel::showToggle, kOptional)
        .Field("content", &ThemePanel::content)
        .Setter<WeakRef<Button>>("hideButton", addHideButton, kOptional)
        // The play control closes the panel too, keeping the theme it was offered for.
        .Setter<WeakRef<Button>>("playHideButton", addHideButton, kOptional)
        .Setter<std::string>("previewTemplate",
                             [](ThemePanel& panel, std::string name) {
                                 // Loaded under the base type first, so that an unregistered name
                                 // is told apart and logged before the narrowing to ThemePreview.
                                 const Template<Component> any =
                                     Resources::LoadTemplate<Component>(name);
                                 if (!any) {
                                     Log::Error("the template \"" + name + "\" is not registered");
                                 }
                                 panel.previewTemplate = any.Downcast<ThemePreview>();
                             })
        .Field("themePreviewParent", &ThemePanel::themePreviewParent)
        .Field("playButton", &ThemePanel::playButton)
        .Field("monetizeButton", &ThemePanel::monetizeButton)
        .Field("maxPresetsCount", &ThemePanel::maxPresetsCount, kOptional)
        .OnBuild([](ThemePanel& panel) {
            // Links the button back to its panel, which the description does not state. This reads
            // monetizeButton, so that field must be filled before the step runs; an empty
            // reference is skipped.
            if (MonetizeButton* button = panel.monetizeButton.Get()) {
                button->themePanel = &panel;
            }
        })
        .As<Panel>();
}

}  // namespace

void ThemeComponents::Register(ComponentRegistry& registry) {
    // The first function answers what a role's colour is at this moment; the second ties a
    // component's setter to the role.
    registry.SetColorRoles(
        ThemeColor::Names(),
        [](const ColorRole& role) {
            const auto type = ThemeColor::Named(role.colorType);
            const ThemePreset& theme = ThemeController::Instance().CurrentTheme();
            // A role name that ThemeColor does not know falls back to the theme's text colour, and
            // its index is then ignored.
            return type ? ThemeColor::Pick(theme, *type, role.index) : theme.text;
        },
        [](Component& owner, const ColorRole& role, const ColorSetterSource& setter) {
            ThemeRoleBinding::Bind(owner, role, setter);
        });
    RegisterAppliers(registry);
    RegisterPreview(registry);
    RegisterPanel(registry);
}

}  // namespace sevenfold

#include "themes/ThemeRoleBinding.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Element.hpp"
#include "platform/Graphic.hpp"
#include "platform/ScreenField.hpp"
#include "themes/SetThemeColor.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {

namespace {

// Whether the component is its element's drawing (the first live Graphic there), from the
// roles found when it was attached: builds ask this of every themed colour.
bool IsFirstGraphic(const Component& owner) {
    if ((owner.DrawRoles() & Component::kGraphic) == 0) {
        return false;
    }
    for (const auto& c : owner.GetElement().Components()) {
        if (c->IsAlive() && (c->DrawRoles() & Component::kGraphic) != 0) {
            return c.get() == &owner;
        }
    }
    return false;
}

}  // namespace

void ThemeRoleBinding::Bind(Component& owner, const ColorRole& role,
                            const ColorSetterSource& setter) {
    const std::optional<ColorType> type = ThemeColor::Named(role.colorType);
    if (!type) {
        return;
    }
    Element& element = owner.GetElement();
    if (IsFirstGraphic(owner)) {
        // The element's alpha is the role's own alpha from the build on, which is what
        // SetThemeColor keeps when setAlpha is false.
        SetThemeColor& applier = element.AddComponent<SetThemeColor>();
        applier.colorType = *type;
        applier.index = role.index;
        applier.setAlpha = role.setAlpha;
        return;
    }
    ThemeRoleBinding& binding = element.AddComponent<ThemeRoleBinding>();
    binding.colorType = *type;
    binding.index = role.index;
    binding.setter = setter.Make();
}

void ThemeRoleBinding::Start() {
    ThemeController& themes = ThemeController::Instance();
    UpdateColor(themes.CurrentTheme());
    Listen(themes.ThemeChanged, [this](const ThemePreset& theme) { UpdateColor(theme); });
}

void ThemeRoleBinding::UpdateColor(const ThemePreset& theme) {
    if (setter) {
        setter(ThemeColor::Pick(theme, colorType, index));
    }
}

}  // namespace sevenfold

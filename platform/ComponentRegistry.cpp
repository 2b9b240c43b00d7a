/*
 * Keeps component types by name, along with the theme's colour roles. Add fills a map that Find
 * searches; SetColorRoles replaces the role names, resolver and binder together, and Resolve
 * passes the resolver's answer through Apply.
 */
#include "platform/ComponentRegistry.hpp"

#include <algorithm>
#include <cassert>

namespace sevenfold {

void ComponentRegistry::Add(std::string name, std::unique_ptr<ComponentTypeBase> type) {
    // The insertion stands outside the assert so that it still runs when asserts are compiled out.
    const bool added = types_.emplace(std::move(name), std::move(type)).second;
    assert(added && "a component type name is registered twice");
    (void)added;
}

const ComponentTypeBase* ComponentRegistry::Find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : types_) {
        names.push_back(name);
    }
    return names;
}

void ComponentRegistry::SetColorRoles(std::vector<std::string> names, ColorResolver resolver,
                                      ColorBinder binder) {
    roleNames_ = std::move(names);
    resolver_ = std::move(resolver);
    binder_ = std::move(binder);
}

bool ComponentRegistry::HasColorRole(std::string_view name) const {
    return std::find(roleNames_.begin(), roleNames_.end(), name) != roleNames_.end();
}

ColorRgba ComponentRegistry::Resolve(const ColorRole& role) const {
    // Without a resolver the role is white, still under its alpha rule: setAlpha false with alpha
    // 0.5 gives white at 0.5.
    return Apply(role, resolver_ ? resolver_(role) : ColorRgba::White());
}

ColorRgba ComponentRegistry::Apply(const ColorRole& role, ColorRgba themeColor) {
    if (!role.setAlpha) {
        themeColor.a = role.alpha;
    }
    return themeColor;
}

}  // namespace sevenfold

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ComponentType.hpp"

namespace sevenfold {

// Gives a colour binder (ComponentRegistry::ColorBinder) the setter of one colour taken from a
// role, made only when the binder asks: a binder that follows the colour by other means keeps
// none, and a build then pays for none. Valid only during the binder's call.
class ColorSetterSource {
public:
    using ColorSetter = std::function<void(ColorRgba themeColor)>;
    virtual ColorSetter Make() const = 0;

protected:
    ~ColorSetterSource() = default;
};

// Maps the component type names of screen descriptions to the types that make them. Each
// kind of component (a widget, a drawing, a behaviour of the game) is added with one
// Register call that also binds its fields (ComponentType). The registry knows no game type:
// the engine's own are added by RegisterPlatformComponents, the game adds its own.
//
// Theme colour roles: a described colour may name a role ({"colorType": "Text", ...}) instead
// of a literal. The game lists the role names and the resolver that turns a role into a colour
// against its current theme; a role name not listed is an error of the description. The
// optional binder is told, at build time, of every colour taken from a role, with the source of
// a setter that sets that colour again (the role's alpha rule applied; nothing once the component
// is gone; never after the registry is gone), so that colours can follow later theme changes.
//
// Main thread only; the registry must outlive every description read against it.
class ComponentRegistry {
public:
    using ColorResolver = std::function<ColorRgba(const ColorRole&)>;
    using ColorSetter = ColorSetterSource::ColorSetter;
    using ColorBinder = std::function<void(Component& owner, const ColorRole& role,
                                           const ColorSetterSource& setter)>;

    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registering a name twice is a programming error. Without a factory the component is
    // made with element.AddComponent<T>().
    template <typename T>
    ComponentType<T>& Register(std::string name, ComponentKind kind = ComponentKind::Behaviour,
                               typename ComponentType<T>::Factory factory = {}) {
        auto type = std::make_unique<ComponentType<T>>(name, kind, std::move(factory));
        ComponentType<T>& typed = *type;
        Add(std::move(name), std::move(type));
        return typed;
    }

    const ComponentTypeBase* Find(std::string_view name) const;
    std::vector<std::string> TypeNames() const;

    void SetColorRoles(std::vector<std::string> names, ColorResolver resolver,
                       ColorBinder binder = {});
    bool HasColorRole(std::string_view name) const;
    const std::vector<std::string>& ColorRoleNames() const { return roleNames_; }
    // The role's colour now; with setAlpha false its alpha is the role's own alpha.
    ColorRgba Resolve(const ColorRole& role) const;
    // The colour as the role takes it from a theme colour (the alpha rule).
    static ColorRgba Apply(const ColorRole& role, ColorRgba themeColor);
    const ColorBinder& Binder() const { return binder_; }

private:
    void Add(std::string name, std::unique_ptr<ComponentTypeBase> type);

    std::map<std::string, std::unique_ptr<ComponentTypeBase>, std::less<>> types_;
    std::vector<std::string> roleNames_;
    ColorResolver resolver_;
    ColorBinder binder_;
};

}  // namespace sevenfold

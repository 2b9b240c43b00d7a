#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Element.hpp"
#include "platform/ScreenField.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// Where a component type may stand in an element's description: as its "drawing" (a Graphic),
// its "widget" (a control: button, toggle, text input …) or among its "components".
enum class ComponentKind { Drawing, Widget, Behaviour };

enum class Need { Required, Optional };

// A component type as screen descriptions name it: how to make it and which fields it takes.
// Made and kept by a ComponentRegistry; the typed ComponentType<T> binds the fields.
class ComponentTypeBase {
public:
    virtual ~ComponentTypeBase() = default;

    const std::string& Name() const { return name_; }
    ComponentKind Kind() const { return kind_; }
    const std::deque<FieldSpec>& Fields() const { return fields_; }
    const FieldSpec* FindField(std::string_view name) const;
    // Whether a component made by this type can be referred to as the given type (its own
    // type, or a base declared with As).
    bool Makes(std::type_index type) const;

    // Adds the component to the element (a factory may build children of the element too).
    virtual Component& Create(Element& element) const = 0;
    // Sets a field read from a description. For Element and ComponentRef fields `target` is
    // the element the path names (the build has checked it carries the component).
    void Apply(Component& component, const FieldSpec& field, const FieldValue& value,
               Element* target) const {
        const Applier& applier = appliers_[field.slot];
        applier.apply(applier, component, value, target);
    }
    // Runs after every field of the whole tree is set, before any component is awoken.
    virtual void Finish(Component& component) const = 0;

protected:
    // Sets one field: a plain function with the member it sets kept beside it as bytes (a
    // pointer to a data member or to a member function), so that a build applying a field
    // makes one direct call. A setter given as a function is kept in `function`.
    struct Applier {
        using Function = std::function<void(Component&, const FieldValue&, Element*)>;
        void (*apply)(const Applier& self, Component&, const FieldValue&, Element*) = nullptr;
        alignas(std::max_align_t) unsigned char member[16] = {};
        Function function;

        template <typename M>
        static Applier For(M pointer,
                           void (*apply)(const Applier&, Component&, const FieldValue&, Element*)) {
            static_assert(sizeof(M) <= sizeof(Applier::member) && std::is_trivially_copyable_v<M>);
            Applier applier;
            std::memcpy(applier.member, &pointer, sizeof pointer);
            applier.apply = apply;
            return applier;
        }
        template <typename M>
        M Member() const {
            M pointer;
            std::memcpy(&pointer, member, sizeof pointer);
            return pointer;
        }
    };

    ComponentTypeBase(std::string name, ComponentKind kind, std::type_index type)
        : name_(std::move(name)), kind_(kind), types_{type} {}

    void AddField(FieldSpec spec, Applier applier);
    void AddBase(std::type_index type) { types_.push_back(type); }

private:
    std::string name_;
    ComponentKind kind_;
    std::vector<std::type_index> types_;
    std::deque<FieldSpec> fields_;
    std::vector<Applier> appliers_;
};

namespace screen_field {

// How a C++ field type is read from a FieldValue.
template <typename V>
struct Traits;

template <>
struct Traits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static int From(const FieldValue& v, Element*) { return v.integer; }
};
template <>
struct Traits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static float From(const FieldValue& v, Element*) { return v.number; }
};
template <>
struct Traits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static bool From(const FieldValue& v, Element*) { return v.integer != 0; }
};
template <>
struct Traits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string From(const FieldValue& v, Element*) { return v.text; }
};
template <>
struct Traits<Float2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static Float2 From(const FieldValue& v, Element*) { return v.vector; }
};
template <>
struct Traits<ColorRgba> {
    static constexpr FieldKind kind = FieldKind::Color;
    static ColorRgba From(const FieldValue& v, Element*) { return v.color; }
};
template <>
struct Traits<Element*> {
    static constexpr FieldKind kind = FieldKind::Element;
    static Element* From(const FieldValue&, Element* target) { return target; }
};
template <>
struct Traits<WeakRef<Element>> {
    static constexpr FieldKind kind = FieldKind::Element;
    static WeakRef<Element> From(const FieldValue&, Element* target) { return target; }
};
template <typename U>
requires std::is_base_of_v<Component, U>
struct Traits<U*> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    using Target = U;
    static U* From(const FieldValue&, Element* target) {
        return target ? target->GetComponent<U>() : nullptr;
    }
};
template <typename U>
requires std::is_base_of_v<Component, U>
struct Traits<WeakRef<U>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    using Target = U;
    static WeakRef<U> From(const FieldValue&, Element* target) {
        return target ? target->GetComponent<U>() : nullptr;
    }
};

template <typename V>
std::type_index TargetOf() {
    if constexpr (Traits<V>::kind == FieldKind::ComponentRef) {
        return typeid(typename Traits<V>::Target);
    } else {
        return typeid(void);
    }
}

}  // namespace screen_field

// The fields of component type T, bound by member or by setter:
//
//   registry.Register<Image>("Image", ComponentKind::Drawing)
//       .Property("picture", &Image::SetPicture, Need::Optional)
//       .Enum("style", &Image::SetStyle, {{"Simple", ImageStyle::Simple}, ...}, Need::Optional)
//       .As<Graphic>();
//   registry.Register<GameSelector>("GameSelector").Field("fieldBlocker",
//                                                          &GameSelector::fieldBlocker);
//
// A field's kind follows its C++ type (screen_field::Traits): int, float, bool, std::string,
// Float2, ColorRgba, Element* / WeakRef<Element> (Element), U* / WeakRef<U> of a component U
// (ComponentRef). A required field missing from a description is an error of that description.
template <typename T>
class ComponentType final : public ComponentTypeBase {
public:
    using Factory = std::function<T&(Element&)>;
    using Hook = std::function<void(T&)>;

    ComponentType(std::string name, ComponentKind kind, Factory factory)
        : ComponentTypeBase(std::move(name), kind, typeid(T)), factory_(std::move(factory)) {}

    template <typename C, typename V>
    requires std::is_base_of_v<C, T> ComponentType& Field(std::string name, V C::*member,
                                                          Need need = Need::Required) {
        using Traits = screen_field::Traits<V>;
        using Member = V C::*;
        AddField(Spec<V>(std::move(name), need),
                 Applier::For(member, [](const Applier& self, Component& c, const FieldValue& v,
                                         Element* target) {
                     static_cast<T&>(c).*(self.Member<Member>()) = Traits::From(v, target);
                 }));
        return *this;
    }

    template <typename C, typename V>
    requires std::is_base_of_v<C, T> ComponentType& Property(std::string name, void (C::*setter)(V),
                                                             Need need = Need::Required) {
        using Value = std::remove_cvref_t<V>;
        using Traits = screen_field::Traits<Value>;
        using Member = void (C::*)(V);
        AddField(Spec<Value>(std::move(name), need),
                 Applier::For(setter, [](const Applier& self, Component& c, const FieldValue& v,
                                         Element* target) {
                     (static_cast<T&>(c).*(self.Member<Member>()))(Traits::From(v, target));
                 }));
        return *this;
    }

    template <typename C, typename E>
    requires std::is_base_of_v<C, T> && std::is_enum_v<E> ComponentType& Enum(
        std::string name, void (C::*setter)(E), std::vector<std::pair<std::string, E>> names,
        Need need = Need::Required) {
        FieldSpec spec{std::move(name), FieldKind::Enum, need == Need::Required, {}, typeid(void)};
        for (auto& [text, value] : names) {
            spec.enumNames.emplace_back(std::move(text), static_cast<int>(value));
        }
        using Member = void (C::*)(E);
        AddField(std::move(spec), Applier::For(setter, [](const Applier& self, Component& c,
                                                          const FieldValue& v, Element*) {
                     (static_cast<T&>(c).*(self.Member<Member>()))(static_cast<E>(v.integer));
                 }));
        return *this;
    }

    // A field written with the given kind and handed to a function of the component.
    template <typename V>
    ComponentType& Setter(std::string name, std::function<void(T&, V)> set,
                          Need need = Need::Required) {
        using Traits = screen_field::Traits<V>;
        Applier applier;
        applier.function = [set = std::move(set)](Component& c, const FieldValue& v,
                                                  Element* target) {
            set(static_cast<T&>(c), Traits::From(v, target));
        };
        applier.apply = [](const Applier& self, Component& c, const FieldValue& v,
                           Element* target) { self.function(c, v, target); };
        AddField(Spec<V>(std::move(name), need), std::move(applier));
        return *this;
    }

    // References to a Base may name an element carrying this type.
    template <typename Base>
    requires std::is_base_of_v<Base, T> ComponentType& As() {
        AddBase(typeid(Base));
        return *this;
    }

    // Runs once the whole tree's fields are set (values from content, say).
    ComponentType& OnBuild(Hook hook) {
        hook_ = std::move(hook);
        return *this;
    }

    Component& Create(Element& element) const override {
        if (factory_) {
            return factory_(element);
        }
        return element.AddComponent<T>();
    }

    void Finish(Component& component) const override {
        if (hook_) {
            hook_(static_cast<T&>(component));
        }
    }

private:
    template <typename V>
    static FieldSpec Spec(std::string name, Need need) {
        return FieldSpec{std::move(name),
                         screen_field::Traits<V>::kind,
                         need == Need::Required,
                         {},
                         screen_field::TargetOf<V>()};
    }

    Factory factory_;
    Hook hook_;
};

}  // namespace sevenfold

#pragma once

#include <cassert>
#include <functional>
#include <string>
#include <utility>

#include "platform/ComponentCast.hpp"
#include "platform/Element.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace sevenfold {

// A factory for a ready-made element tree (a brick view, a button, a row, an effect): the
// builder fills a fresh root element (its rectangle, children, components and their fields)
// and returns the root component. Instantiate makes a new, independent tree every time; nothing
// is copied from a live object. All components of the new tree are awoken and enabled after the
// builder has returned, so Awake sees the fields the builder set; they start in the next Start
// phase. An empty template instantiates nothing.
template <typename T>
class Template {
public:
    using Builder = std::function<T&(Element& root)>;

    Template() = default;
    Template(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& Name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(builder_); }

    // The new tree becomes the last child of parent (local placement: the builder's values
    // are relative to parent).
    T* Instantiate(Element& parent) const {
        if (!builder_) {
            return nullptr;
        }
        Engine::ConstructionScope scope;
        return &builder_(parent.CreateChild(name_));
    }

    // The new tree becomes a root of the active screen.
    T* InstantiateAtRoot() const {
        if (!builder_) {
            return nullptr;
        }
        Engine::ConstructionScope scope;
        return &builder_(Engine::Current().ActiveScreen().CreateRoot(name_));
    }

    // Views the same builder as a template of a base type of T.
    template <typename Base>
    requires std::is_base_of_v<Base, T>
    operator Template<Base>() const {
        Builder builder = builder_;
        return Template<Base>(name_, [builder](Element& root) -> Base& { return builder(root); });
    }

    // Views a template of T as one of a type derived from T: the Derived is the component
    // made, or else the first Derived on the made component's element. A tree without one is
    // logged as an error and gets a bare Derived on its root, so a wrong template in content
    // never takes the screen down.
    template <typename Derived>
    requires std::is_base_of_v<T, Derived> Template<Derived> Downcast()
    const {
        if (!builder_) {
            return {};
        }
        Builder builder = builder_;
        return Template<Derived>(name_, [builder, name = name_](Element& root) -> Derived& {
            T& made = builder(root);
            if (auto* derived = ComponentCast<Derived>(&made)) {
                return *derived;
            }
            if (auto* derived = made.GetElement().template GetComponent<Derived>()) {
                return *derived;
            }
            Log::Error("the template \"" + name + "\" does not make the component expected");
            return root.AddComponent<Derived>();
        });
    }

private:
    std::string name_;
    Builder builder_;
};

}  // namespace sevenfold

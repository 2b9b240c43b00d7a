#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Object.hpp"
#include "platform/UiRect.hpp"

namespace sevenfold {

class Component;
class Engine;
class Graphic;

// A node of the screen tree: a name, an active flag, a parent, ordered children (sibling order
// is drawing order: later siblings are drawn above earlier ones), a UiRect and owned components.
// Elements are created with Screen::CreateRoot, Element::CreateChild or a Template, never
// directly, and destroyed with Destroy. Main thread only.
class Element : public Object {
public:
    using List = std::vector<std::unique_ptr<Element>>;

    ~Element() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Root/Child/Leaf": the names from the root down.
    std::string Path() const;

    // Show or hide. Hiding runs OnDisable of every enabled component below (self included)
    // and stops their routines; showing runs Awake (the first time) and OnEnable.
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    // Own flag and every ancestor's.
    bool ActiveInHierarchy() const;
    // Whether this is the ancestor or lies below it.
    bool IsInside(const Element& ancestor) const;

    Element* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Element& Child(std::size_t index) const { return *children_[index]; }
    const List& Children() const { return children_; }

    // Position among the siblings (roots count among the roots of their screen).
    int SiblingIndex() const;
    // Clamped to the valid range; the others keep their relative order.
    void SetSiblingIndex(int index);
    // Drawn above its siblings.
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Moves the element under a new parent (nullptr: a root of the active screen), as its last
    // child. keepWorldPlacement true keeps where it is on screen (position, rotation, scale are
    // recomputed in the new parent's space; anchors, size and pivot stay); false keeps the
    // local values as they are (the element moves with its new parent).
    void SetParent(Element* parent, bool keepWorldPlacement = true);

    Element& CreateChild(std::string name);
    // Room for that many children and components, for a builder that knows their numbers.
    void Reserve(std::size_t children, std::size_t components) {
        children_.reserve(children);
        components_.reserve(components);
    }

    // A direct child by name, or nothing.
    Element* FindChild(std::string_view name) const;
    // A descendant by path "a/b/c" below this element, or nothing.
    Element* Find(std::string_view path) const;
    // The first element of this subtree (self included, tree order) with the name, or nothing.
    Element* FindInSubtree(std::string_view name);

    UiRect& Rect() { return rect_; }
    const UiRect& Rect() const { return rect_; }

    // Creates and attaches a component. On a live active element outside a template build it
    // is awoken and enabled before this returns.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    // The first live component of type T (or derived), or nothing.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // GetComponent<Graphic>(), found by the roles kept at attach instead of by casts.
    Graphic* FirstGraphic() const;
    // Searches self, then descendants in tree order; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false);
    // Searches self, then the ancestors.
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Every draw role (Component::DrawRole) any component ever attached here has: a hint that
    // lets tree walks skip elements with nothing to draw, clip or sort (never too few roles).
    unsigned char RolesPresent() const { return roles_; }

    // Removes a component now: its OnDisable and OnDestroy run at once.
    void RemoveComponent(Component& component);

    // Destroys the element and its subtree. With no delay it happens at once: every component
    // gets OnDisable (if enabled) and OnDestroy, its routines stop, weak references report it
    // gone; memory is released at the end of the frame. With a delay the destruction happens
    // in the delayed-destroy phase of the frame in which that many seconds of game time have
    // passed (counted like WaitSeconds: from the next frame on).
    void Destroy(float delaySeconds = 0);
    bool IsDestroying() const { return destroying_; }

private:
    friend class Engine;
    friend class Screen;
    friend class TreeHitTest;

    Element(std::string name, Element* parent, List* container);
    // The draw and pointer roles of a component type (Component::DrawRole, PointerRole).
    struct Roles {
        unsigned char draw = 0;
        unsigned char pointer = 0;
    };
    static Roles RolesOf(const Component& component);
    // GetComponentInChildren below an element known to be shown (or with inactive ones asked
    // for): each level tests only its own flag.
    template <typename T>
    T* FindInShownSubtree(bool includeInactive);
    void Attach(Component& component, Roles roles);
    std::unique_ptr<Element> DetachFromContainer();

    std::string name_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    unsigned char roles_ = 0;
    Element* parent_ = nullptr;
    List* container_ = nullptr;
    List children_;
    std::vector<std::unique_ptr<Component>> components_;
    UiRect rect_{*this};
    // The engine's hit test notes here which of its nodes this element is, so that finding it
    // asks no index; the note counts only while the pass is the hit test's current one.
    mutable std::uint64_t hitTestPass_ = 0;
    mutable std::int32_t hitTestNode_ = -1;
};

}  // namespace sevenfold

#include "platform/Component.hpp"
#include "platform/ComponentCast.hpp"

namespace sevenfold {

template <typename T, typename... Args>
T& Element::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    components_.push_back(std::move(owned));
    // The component is exactly a T: its roles are found by casts once per type, not looked up
    // at every attach.
    static const Roles roles = RolesOf(component);
    Attach(component, roles);
    return component;
}

template <typename T>
T* Element::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsAlive()) {
            if (T* typed = ComponentCast<T>(c.get())) {
                return typed;
            }
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Element::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (c->IsAlive()) {
            if (T* typed = ComponentCast<T>(c.get())) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

template <typename T>
T* Element::GetComponentInChildren(bool includeInactive) {
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    return FindInShownSubtree<T>(includeInactive);
}

template <typename T>
T* Element::FindInShownSubtree(bool includeInactive) {
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children_) {
        if (!child->IsAlive() || (!includeInactive && !child->ActiveSelf())) {
            continue;
        }
        if (T* found = child->FindInShownSubtree<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* Element::GetComponentInParent() const {
    for (const Element* e = this; e; e = e->Parent()) {
        if (T* found = e->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace sevenfold

/*
 * Implements the screen tree's nodes: moving them among siblings and parents, finding them by name
 * or path, and attaching and destroying their components. Each element is owned by a unique_ptr in
 * one list, either its parent's children or a list of roots, and container_ points at that list,
 * so detaching and reordering work alike for both. Structural edits change the tree first and then
 * report to Engine, which runs the lifecycle callbacks and keeps its update order in step with the
 * tree.
 */
#include "platform/Element.hpp"

#include <algorithm>
#include <cassert>

#include "platform/AlphaGroup.hpp"
#include "platform/Engine.hpp"
#include "platform/Graphic.hpp"
#include "platform/Layer.hpp"
#include "platform/PointerEvent.hpp"
#include "platform/PointerHitTester.hpp"
#include "platform/RectMask.hpp"

namespace sevenfold {

Element::Element(std::string name, Element* parent, List* container)
    : name_(std::move(name)), parent_(parent), container_(container) {}

Element::~Element() {
    // Components go first: their destructors may still look at the element.
    components_.clear();
    children_.clear();
}

std::string Element::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool Element::IsInside(const Element& ancestor) const {
    for (const Element* e = this; e; e = e->parent_) {
        if (e == &ancestor) {
            return true;
        }
    }
    return false;
}

bool Element::ActiveInHierarchy() const {
    for (const Element* e = this; e; e = e->parent_) {
        if (!e->activeSelf_) {
            return false;
        }
    }
    return true;
}

void Element::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    Engine::Current().NoteStructureChanged(*this);
    // The flag is already changed here, because the refresh works out from it whether each
    // component should be enabled. Below a hidden ancestor nothing becomes enabled; the flag takes
    // effect once the ancestors are shown.
    if (IsAlive() && !destroying_) {
        Engine::Current().RefreshSubtree(*this);
    }
}

int Element::SiblingIndex() const {
    for (std::size_t i = 0; i < container_->size(); ++i) {
        if ((*container_)[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Element::SetSiblingIndex(int index) {
    int current = SiblingIndex();
    if (current < 0) {
        return;
    }
    int last = static_cast<int>(container_->size()) - 1;
    int target = std::clamp(index, 0, last);
    if (target == current) {
        return;
    }
    auto& list = *container_;
    std::unique_ptr<Element> self = std::move(list[current]);
    list.erase(list.begin() + current);
    // The target counts positions in the finished list, with the element already taken out: moving
    // A to 2 in A B C D leaves B C D, then gives B C A D. The last index therefore inserts at the
    // end.
    list.insert(list.begin() + target, std::move(self));
    // Updates run in tree order, so the engine re-sorts its list if a listed component lies in the
    // moved subtree.
    Engine::Current().ElementMoved(*this);
}

void Element::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(container_->size()));
}
void Element::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

std::unique_ptr<Element> Element::DetachFromContainer() {
    // From the end: a screen's roots go last first, and views made late are looked for most.
    auto& list = *container_;
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (it->get() == this) {
            // Ownership is taken out before the erase, which would otherwise delete this element.
            // container_ still names the old list afterwards, so the caller has to set it or
            // dispose of the element.
            std::unique_ptr<Element> self = std::move(*it);
            list.erase(it);
            return self;
        }
    }
    assert(false && "an element is always in its container");
    return nullptr;
}

void Element::SetParent(Element* parent, bool keepWorldPlacement) {
    assert(IsAlive());
    // A null parent goes on even for an element that is already a root: it moves to the end of the
    // active screen's roots.
    if (parent == parent_ && parent) {
        return;
    }
    // IsInside counts the element itself, so this also refuses self-parenting. A cycle would leave
    // the walks up parent_ without an end.
    if (parent && parent->IsInside(*this)) {
        assert(false && "an element cannot become its own descendant");
        return;
    }
    Engine& engine = Engine::Current();
    // Visibility and world placement must be read while the old ancestors are still linked.
    const bool wasShown = ActiveInHierarchy();
    Float3 worldPosition = rect_.WorldPosition();
    Quat worldRotation = rect_.WorldRotation();
    Float3 worldScale = rect_.LossyScale();

    std::unique_ptr<Element> self = DetachFromContainer();
    List* container = parent ? &parent->children_ : &engine.ActiveScreen().roots_;
    container->push_back(std::move(self));
    container_ = container;
    parent_ = parent;
    UiRect::NoteReparented();
    engine.ElementMoved(*this);

    if (keepWorldPlacement) {
        Quat parentRotation = Quat::Identity();
        Float3 parentScale{1, 1, 1};
        if (parent) {
            parentRotation = parent->rect_.WorldRotation();
            parentScale = parent->rect_.LossyScale();
        }
        rect_.SetLocalRotation(parentRotation.Inverse() * worldRotation);
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally. Under a parent scale
        // of 0 no local value can restore it, so the world value is kept as it is.
        auto safeDivide = [](float a, float b) { return b == 0 ? a : a / b; };
        rect_.SetLocalScale({safeDivide(worldScale.x, parentScale.x),
                             safeDivide(worldScale.y, parentScale.y),
                             safeDivide(worldScale.z, parentScale.z)});
        rect_.SetWorldPosition(worldPosition);
    }
    // Between two shown parents, or two hidden ones, no component is enabled or disabled.
    if (ActiveInHierarchy() != wasShown) {
        engine.RefreshSubtree(*this);
    }
}

Element& Element::CreateChild(std::string name) {
    assert(IsAlive());
    auto child = std::unique_ptr<Element>(new Element(std::move(name), this, &children_));
    Element& ref = *child;
    // The vector may reallocate, but only the pointers move; references to the children stay
    // valid.
    children_.push_back(std::move(child));
    Engine::Current().NoteEmptyElementMade();
    return ref;
}

Element* Element::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->IsAlive() && child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

Element* Element::Find(std::string_view path) const {
    const Element* current = this;
    // For "a/b" the first round looks up "a" and leaves "b"; without a slash the whole rest is one
    // name. The first live child with a matching name is taken with no backtracking, so a later
    // namesake is not tried. An empty path ends at this element, which is reported as nothing.
    while (current && !path.empty()) {
        std::size_t slash = path.find('/');
        current = current->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Element*>(current == this ? nullptr : current);
}

Element* Element::FindInSubtree(std::string_view name) {
    if (name_ == name) {
        return this;
    }
    for (const auto& child : children_) {
        if (child->IsAlive()) {
            if (Element* found = child->FindInSubtree(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Once per component type (AddComponent keeps the answer), so these casts never run per build.
Element::Roles Element::RolesOf(const Component& component) {
    Component* c = const_cast<Component*>(&component);
    Roles roles;
    // The casts look at the object's dynamic type, so the component must be fully constructed.
    // Their results are only tested for null, to set one bit per role.
    roles.draw = static_cast<unsigned char>(
        (dynamic_cast<Graphic*>(c) ? Component::kGraphic : 0) |
        (dynamic_cast<Layer*>(c) ? Component::kLayer : 0) |
        (dynamic_cast<PointerHitTester*>(c) ? Component::kHitTester : 0) |
        (dynamic_cast<AlphaGroup*>(c) ? Component::kAlphaGroup : 0) |
        (dynamic_cast<RectMask*>(c) ? Component::kRectMask : 0));
    roles.pointer = static_cast<unsigned char>(
        (dynamic_cast<IPointerDownHandler*>(c) ? Component::kPointerDown : 0) |
        (dynamic_cast<IPointerUpHandler*>(c) ? Component::kPointerUp : 0) |
        (dynamic_cast<IPointerClickHandler*>(c) ? Component::kPointerClick : 0) |
        (dynamic_cast<IBeginDragHandler*>(c) ? Component::kBeginDrag : 0) |
        (dynamic_cast<IDragHandler*>(c) ? Component::kDrag : 0) |
        (dynamic_cast<IEndDragHandler*>(c) ? Component::kEndDrag : 0) |
        (dynamic_cast<IScrollHandler*>(c) ? Component::kScroll : 0) |
        (dynamic_cast<IClickCancelHandler*>(c) ? Component::kClickCancel : 0));
    return roles;
}

Graphic* Element::FirstGraphic() const {
    // Bits in roles_ are not cleared when a component is removed, so a clear bit rules a graphic
    // out, while a set one still needs the scan.
    if ((roles_ & Component::kGraphic) == 0) {
        return nullptr;
    }
    for (const auto& c : components_) {
        if (c->IsAlive() && (c->DrawRoles() & Component::kGraphic) != 0) {
            // The role bit was set by a successful cast to Graphic, which makes the unchecked cast
            // valid.
            return static_cast<Graphic*>(c.get());
        }
    }
    return nullptr;
}

void Element::Attach(Component& component, Roles roles) {
    component.element_ = this;
    component.roles_ = roles.draw;
    component.pointerRoles_ = roles.pointer;
    roles_ |= component.roles_;
    component.lateUpdate_ = component.WantsLateUpdate();
    // This comes last because the engine may run Awake and OnEnable before returning, and they may
    // use the element and roles set above.
    Engine::Current().ComponentAttached(component);
}

void Element::RemoveComponent(Component& component) {
    assert(&component.GetElement() == this);
    Engine::Current().DestroyComponent(component);
}

void Element::Destroy(float delaySeconds) {
    if (!IsAlive()) {
        return;
    }
    // A zero or negative delay destroys at once. With a positive one the element stays alive and
    // in the tree until its time has passed.
    if (delaySeconds > 0) {
        Engine::Current().DestroyLater(*this, delaySeconds);
    } else {
        Engine::Current().DestroyElement(*this);
    }
}

}  // namespace sevenfold

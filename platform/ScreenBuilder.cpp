/*
 * Turns a checked description into live elements and components. The screen build and the template
 * build both make one Build object, call Fill on each root and then Finish once. Fill walks the
 * tree depth first, making elements and setting plain values, and notes in shared lists what has
 * to wait; Finish works through those lists. The lists hold pointers into the description, so it
 * must stay unchanged during a build. Indexes and reservations rely on the numbers and counts set
 * when the description was read.
 */
#include "platform/ScreenBuilder.hpp"

#include <cassert>
#include <utility>
#include <vector>

#include "platform/Element.hpp"
#include "platform/Layer.hpp"
#include "platform/PointerHitTester.hpp"
#include "platform/Quat.hpp"
#include "platform/Screen.hpp"

namespace sevenfold {
namespace {

using Node = ScreenDescription::Node;

// One build of a description: the elements made, indexed by Node::index, and the components
// made, in build order.
class Build {
public:
    Build(const ScreenDescription& description, const ComponentRegistry& registry)
        : registry_(registry), built_(description.nodeCount, nullptr) {
        made_.reserve(description.componentCount);
        hidden_.reserve(description.hiddenCount);
        references_.reserve(description.referenceCount);
    }

    void Fill(const Node& node, Element& element) {
        assert(node.index < built_.size() && "a description is numbered when read");
        built_[node.index] = &element;
        if (!node.active) {
            hidden_.push_back(&element);
        }
        // Room for what this node may add: two components, one theme colour and a layer with hit
        // testing ask for 2 + 1 + 2 = 5.
        element.Reserve(node.children.size(), node.components.size() + BoundColors(node) +
                                                  (node.layer ? 1 + node.layer->hitTest : 0));
        ApplyRect(node, element.Rect());
        if (node.layer) {
            Layer& layer = element.AddComponent<Layer>();
            layer.SetSortOrder(node.layer->sortOrder);
            layer.SetOverrideSorting(node.layer->overrideSorting);
            layer.SetBoundToCamera(node.layer->boundToCamera);
            if (node.layer->hitTest) {
                element.AddComponent<PointerHitTester>();
            }
        }
        for (const ScreenDescription::ComponentUse& use : node.components) {
            Component& component = use.type->Create(element);
            made_.push_back({&use, &component});
            for (const auto& [field, value] : use.values) {
                // The target may come later in the walk and not be made yet, so such a field is
                // set in Finish.
                if (field->kind == FieldKind::Element || field->kind == FieldKind::ComponentRef) {
                    references_.push_back({&use, field, &value, &component});
                    continue;
                }
                // A theme colour is resolved and set now, and the binder, if there is one, also
                // gets the means to set it again later. The FieldSetter is a temporary that dies
                // after the call, so a binder that wants to recolour must call Make during it.
                if (value.hasRole) {
                    use.type->Apply(component, *field, ColorValue(registry_.Resolve(value.role)),
                                    nullptr);
                    if (registry_.Binder()) {
                        registry_.Binder()(component, value.role,
                                           FieldSetter(*use.type, *field, value.role, component));
                    }
                } else {
                    use.type->Apply(component, *field, value, nullptr);
                }
            }
        }
        for (const Node& child : node.children) {
            Fill(child, element.CreateChild(child.name));
        }
    }

    // References, hooks, then the described visibility.
    void Finish() {
        for (const Reference& reference : references_) {
            const FieldValue& value = *reference.value;
            assert(value.target < built_.size() && built_[value.target] != nullptr &&
                   "a checked description names only its elements");
            reference.use->type->Apply(*reference.component, *reference.field, value,
                                       built_[value.target]);
        }
        // Hooks come after all references are set, so they can count on linked fields; the
        // described elements are switched off only once every hook has run.
        for (const auto& [use, component] : made_) {
            use->type->Finish(*component);
        }
        for (Element* element : hidden_) {
            element->SetActive(false);
        }
    }

    // Finds the component made for the node's first entry by the entry's address, as one type may
    // appear several times. The node must have at least one component; for a template root the
    // reader has checked that.
    Component* FirstOf(const Node& node) const {
        for (const auto& [use, component] : made_) {
            if (use == &node.components.front()) {
                return component;
            }
        }
        return nullptr;
    }

private:
    // Colours taken from a theme role: the binder may add a component for each.
    static std::size_t BoundColors(const Node& node) {
        std::size_t count = 0;
        for (const ScreenDescription::ComponentUse& use : node.components) {
            for (const auto& entry : use.values) {
                count += entry.second.hasRole ? 1 : 0;
            }
        }
        return count;
    }

    // A colour field's value: appliers of colours read the colour alone.
    static FieldValue ColorValue(ColorRgba color) {
        FieldValue value;
        value.kind = FieldKind::Color;
        value.color = color;
        return value;
    }

    // Sets the field again from a theme colour, while the component lives. The setter keeps
    // only the role's alpha rule, not the description's texts.
    class FieldSetter final : public ColorSetterSource {
    public:
        FieldSetter(const ComponentTypeBase& type, const FieldSpec& field, const ColorRole& role,
                    Component& component)
            : type_(type), field_(field), role_(role), component_(component) {}

        // The returned setter may outlive this object, so it copies the role's index and alpha
        // settings and holds the component weakly; once the component is gone, a call does
        // nothing. Type and field are captured by reference and must outlive the setter.
        ColorSetter Make() const override {
            return [&type = type_, &field = field_,
                    rule = ColorRole{{}, role_.index, role_.setAlpha, role_.alpha},
                    target = WeakRef<Component>(component_)](ColorRgba color) {
                if (Component* live = target.Get()) {
                    type.Apply(*live, field, ColorValue(ComponentRegistry::Apply(rule, color)),
                               nullptr);
                }
            };
        }

    private:
        const ComponentTypeBase& type_;
        const FieldSpec& field_;
        const ColorRole& role_;
        Component& component_;
    };

    // A value the description leaves out is not touched, so a screen root keeps the full-screen
    // anchors from CreateRoot unless the description gives its own.
    static void ApplyRect(const Node& node, UiRect& rect) {
        if (node.anchorMin) {
            rect.SetAnchorMin(*node.anchorMin);
        }
        if (node.anchorMax) {
            rect.SetAnchorMax(*node.anchorMax);
        }
        if (node.pivot) {
            rect.SetPivot(*node.pivot);
        }
        if (node.position) {
            rect.SetAnchoredPosition(*node.position);
        }
        if (node.size) {
            rect.SetSizeDelta(*node.size);
        }
        if (node.rotation) {
            rect.SetLocalEulerAngles(*node.rotation);
        }
        if (node.scale) {
            rect.SetLocalScale(*node.scale);
        }
    }

    const ComponentRegistry& registry_;
    std::vector<Element*> built_;
    std::vector<Element*> hidden_;
    std::vector<std::pair<const ScreenDescription::ComponentUse*, Component*>> made_;
    // The fields naming elements, in build order: set once every element exists.
    struct Reference {
        const ScreenDescription::ComponentUse* use;
        const FieldSpec* field;
        const FieldValue* value;
        Component* component;
    };
    std::vector<Reference> references_;
};

}  // namespace

void ScreenBuilder::Build(const ScreenDescription& description, const ComponentRegistry& registry,
                          Screen& screen) {
    assert(description.kind == ScreenDescription::Kind::Screen);
    // The word class is needed: inside this member function the plain name Build means the
    // function, not the helper type.
    class Build build(description, registry);
    for (const Node& root : description.roots) {
        build.Fill(root, screen.CreateRoot(root.name));
    }
    build.Finish();
}

Component& ScreenBuilder::BuildTemplate(const ScreenDescription& description,
                                        const ComponentRegistry& registry, Element& root) {
    assert(description.kind == ScreenDescription::Kind::Template && !description.roots.empty());
    class Build build(description, registry);
    const Node& node = description.roots.front();
    build.Fill(node, root);
    build.Finish();
    return *build.FirstOf(node);
}

Template<Component> ScreenBuilder::MakeTemplate(
    std::shared_ptr<const ScreenDescription> description, const ComponentRegistry& registry) {
    // Copied before the capture below moves the pointer away: the order in which arguments are
    // evaluated is not fixed, so reading description->name inside the call could meet an empty
    // pointer.
    const std::string name = description->name;
    // The registry is captured by reference, so it must outlive the template and its copies.
    return Template<Component>(
        name, [description = std::move(description), &registry](Element& root) -> Component& {
            return BuildTemplate(*description, registry, root);
        });
}

}  // namespace sevenfold

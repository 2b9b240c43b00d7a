#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Float2.hpp"
#include "platform/Float3.hpp"
#include "platform/Json.hpp"
#include "platform/ScreenField.hpp"

namespace sevenfold {

class ComponentRegistry;
class ComponentTypeBase;

// A screen or a template as data: a tree of named elements with their rectangles, drawing,
// widget, drawing layer and behaviour components, read and checked once against a registry
// (the written form is documented in content/README.md). A description that reads without
// problems builds without surprises: every type is registered, every required field is
// written with a value of its kind, every path names an element of the description and every
// component reference an element that carries such a component.
struct ScreenDescription {
    struct ComponentUse {
        const ComponentTypeBase* type = nullptr;
        // (field, value) in the order written.
        std::vector<std::pair<const FieldSpec*, FieldValue>> values;
    };

    struct Layer {
        int sortOrder = 0;
        bool overrideSorting = false;
        bool hitTest = true;
        bool boundToCamera = false;
    };

    struct Node {
        // Its place in the description's elements, depth first from the first root (0 ..
        // nodeCount - 1): builds index their tables by it.
        std::size_t index = 0;
        std::string name;
        // From the top of the description: "Background/Score" (for a template the root is
        // ".", its children "Child", ...). Used in messages and references.
        std::string path;
        bool active = true;
        // Unset values keep the engine's defaults (a root fills the screen).
        std::optional<Float2> anchorMin;
        std::optional<Float2> anchorMax;
        std::optional<Float2> pivot;
        std::optional<Float2> position;
        std::optional<Float2> size;
        std::optional<Float3> rotation;  // Euler angles, degrees
        std::optional<Float3> scale;
        std::optional<Layer> layer;
        // The drawing first, then the widget, then the behaviours, as written.
        std::vector<ComponentUse> components;
        std::vector<Node> children;
    };

    // A state the screen can be in besides its built one, for checks over every state:
    // elements shown and hidden in it.
    struct State {
        std::string name;
        std::vector<std::string> show;
        std::vector<std::string> hide;
    };

    enum class Kind { Screen, Template };

    Kind kind = Kind::Screen;
    std::string name;
    // The file it was read from, for messages.
    std::string file;
    // A screen's roots; a template's one root.
    std::vector<Node> roots;
    std::vector<State> states;
    // Elements, component uses, hidden elements and fields naming elements in the whole
    // description (builds reserve their tables by them).
    std::size_t nodeCount = 0;
    std::size_t componentCount = 0;
    std::size_t hiddenCount = 0;
    std::size_t referenceCount = 0;

    // Reads and checks a description. Every problem is one line naming the file and, where it
    // concerns one, the element's path; with any problem there is no description.
    static std::optional<ScreenDescription> Read(const json::Json& data, std::string file,
                                                 const ComponentRegistry& registry,
                                                 std::vector<std::string>& problems);

    // The described element at a path (see Node::path), or nothing.
    const Node* Find(std::string_view path) const;
};

}  // namespace sevenfold

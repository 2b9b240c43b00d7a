#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Element.hpp"

namespace sevenfold {

// The active screen (scene): its root elements, in order. Built by the builder registered for
// its name (Engine::RegisterScreen) and replaced as a whole when a screen is loaded.
class Screen {
public:
    using Builder = std::function<void(Screen&)>;

    explicit Screen(std::string name) : name_(std::move(name)) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const std::string& Name() const { return name_; }

    // A root element; its rectangle is the whole screen (anchors 0..1, no size delta).
    Element& CreateRoot(std::string name);
    // A root that is drawn and takes pointer input: a Layer of this order and a hit-tester.
    Element& CreateCanvas(std::string name, int sortOrder = 0);

    const Element::List& Roots() const { return roots_; }
    // By path from a root: "Root/Child/Leaf".
    Element* Find(std::string_view path) const;
    static Element* FindPath(const Element::List& roots, std::string_view path);

private:
    friend class Engine;
    friend class Element;

    std::string name_;
    Element::List roots_;
};

}  // namespace sevenfold

#pragma once

#include <string>
#include <string_view>

namespace sevenfold {

class Element;
class Engine;

// Finds an element of the screen (and the kept roots) by its stable name, as scripts and tests
// from outside name it: "Name" is the one element of that name anywhere in the tree, shown or
// not; "A/B/C" is, below the one element named A, the one descendant named B (at any depth),
// below it the one named C, and so on. So "BoostersPanel/Buy" holds however deep Buy sits.
struct NamedElements {
    struct Found {
        Element* element = nullptr;
        // Why nothing was found: "no element is named X", "X names 3 elements".
        std::string problem;
    };

    static Found Find(const Engine& engine, std::string_view path);
    // The element's path from its root, parts joined by "/".
    static std::string PathOf(const Element& element);
};

}  // namespace sevenfold

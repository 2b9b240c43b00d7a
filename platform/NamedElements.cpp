/*
 * Resolves a path part by part: each part must match exactly one element below the previous match,
 * and the first part is searched for in the whole tree. A part that is empty, unknown or ambiguous
 * ends the search with a text saying why.
 */
#include "platform/NamedElements.hpp"

#include <vector>

#include "platform/Element.hpp"
#include "platform/Engine.hpp"

namespace sevenfold {
namespace {

// Goes on below a match and past it, so that duplicates are found and can be reported.
void Collect(const Element& element, std::string_view name, std::vector<const Element*>& found) {
    if (element.Name() == name) {
        found.push_back(&element);
    }
    for (const auto& child : element.Children()) {
        Collect(*child, name, found);
    }
}

}  // namespace

NamedElements::Found NamedElements::Find(const Engine& engine, std::string_view path) {
    if (path.empty()) {
        return {nullptr, "an empty name"};
    }
    const Element* within = nullptr;
    std::size_t start = 0;
    // The test includes equality so that a trailing slash is noticed: for "A/" start becomes 2,
    // the size, and the part there is empty. For "A" it also becomes 2, past the size of 1, and
    // the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view name = path.substr(start, end - start);
        if (name.empty()) {
            return {nullptr, "\"" + std::string(path) + "\" has an empty part"};
        }
        std::vector<const Element*> found;
        if (within == nullptr) {
            engine.ForEachRoot([&](const Element& root) { Collect(root, name, found); });
        } else {
            // Starts at the children, so an element does not match itself: "A/A" looks for a
            // second A below the first.
            for (const auto& child : within->Children()) {
                Collect(*child, name, found);
            }
        }
        const std::string where =
            within == nullptr ? "" : " below \"" + std::string(path.substr(0, start - 1)) + "\"";
        if (found.empty()) {
            return {nullptr, "no element is named \"" + std::string(name) + "\"" + where};
        }
        if (found.size() > 1) {
            return {nullptr, "\"" + std::string(name) + "\" names " + std::to_string(found.size()) +
                                 " elements" + where};
        }
        within = found.front();
        start = end + 1;
    }
    // The engine owns the tree; the lookup only walked it.
    return {const_cast<Element*>(within), {}};
}

std::string NamedElements::PathOf(const Element& element) {
    std::string path = element.Name();
    // Walks up to the root, putting each parent's name in front. Find accepts the result only if
    // every part is unique below the one before it.
    for (const Element* e = element.Parent(); e != nullptr; e = e->Parent()) {
        path = e->Name() + "/" + path;
    }
    return path;
}

}  // namespace sevenfold

/*
 * Makes and finds the root elements of a screen: CreateCanvas builds on CreateRoot, which appends
 * to the owned list roots_, and Find walks that list by path.
 */
#include "platform/Screen.hpp"

#include "platform/Engine.hpp"
#include "platform/Layer.hpp"
#include "platform/PointerHitTester.hpp"

namespace sevenfold {

Element& Screen::CreateRoot(std::string name) {
    auto root = std::unique_ptr<Element>(new Element(std::move(name), nullptr, &roots_));
    Element& ref = *root;
    ref.Rect().SetAnchors({0, 0}, {1, 1});
    ref.Rect().SetSizeDelta({0, 0});
    roots_.push_back(std::move(root));
    Engine::Current().NoteEmptyElementMade();
    return ref;
}

Element& Screen::CreateCanvas(std::string name, int sortOrder) {
    Element& root = CreateRoot(std::move(name));
    root.AddComponent<Layer>().SetSortOrder(sortOrder);
    root.AddComponent<PointerHitTester>();
    return root;
}

Element* Screen::Find(std::string_view path) const {
    return FindPath(roots_, path);
}

// For "Menu/Panel/Title" the head is "Menu", and that root is asked for "Panel/Title". Roots may
// share a name, so a failed search goes on to the next one; null means that no live root led to
// the path.
Element* Screen::FindPath(const Element::List& roots, std::string_view path) {
    std::string_view head = path.substr(0, path.find('/'));
    for (const auto& root : roots) {
        if (root->IsAlive() && root->Name() == head) {
            if (head.size() == path.size()) {
                return root.get();
            }
            if (Element* found = root->Find(path.substr(head.size() + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace sevenfold

#pragma once

#include <memory>

#include "platform/ComponentRegistry.hpp"
#include "platform/ScreenDescription.hpp"
#include "platform/Template.hpp"

namespace sevenfold {

class Element;
class Screen;

// Builds element trees from checked descriptions (ScreenDescription::Read). The build runs in
// two steps: every element with its rectangle, layer and components (fields of plain values
// set), then every reference between elements; the types' OnBuild hooks run last, and the
// components are awoken after the whole build, as for any screen or template build. Theme
// colour roles are resolved against the registry's resolver at build time. Main thread only;
// the registry and the description must outlive the call.
class ScreenBuilder {
public:
    // The screen's roots, in order, on a screen being built (inside its builder).
    static void Build(const ScreenDescription& description, const ComponentRegistry& registry,
                      Screen& screen);

    // Fills a fresh template root (named by the caller) and returns the root's first
    // component.
    static Component& BuildTemplate(const ScreenDescription& description,
                                    const ComponentRegistry& registry, Element& root);

    // A template made from a description; the description is shared by every copy.
    static Template<Component> MakeTemplate(std::shared_ptr<const ScreenDescription> description,
                                            const ComponentRegistry& registry);
};

}  // namespace sevenfold

#pragma once

#include <optional>
#include <string>

namespace sevenfold {

class Element;

// The colour an element shows, as `sevenfold script`'s `screen` reports it ("#RRGGBBAA"): its
// drawing's colour (a text's or an image's, before the states of controls tint it), else the
// clear colour of a camera on it; nothing for an element that draws nothing.
std::optional<std::string> ShownColor(const Element& element);

}  // namespace sevenfold

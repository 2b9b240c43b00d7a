#pragma once

#include <cstddef>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/ColorRgba.hpp"
#include "platform/Float2.hpp"

namespace sevenfold {

// The kinds of value a described component field holds, with their written form in a screen
// file:
//   Int     a whole number            Float   a number
//   Bool    true / false              String  a text
//   Vector2 [x, y]                    Enum    one of the field's names, as a text
//   Color   "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] (0..1), or a theme colour role
//           {"colorType": name, "index": n, "setAlpha": bool, "alpha": a}
//   Element      a path to an element of the same description
//   ComponentRef a path to an element that carries a component of the field's type
enum class FieldKind { Int, Float, Bool, String, Vector2, Enum, Color, Element, ComponentRef };

// A colour taken from the current theme instead of a literal: `colorType` names one of the
// roles the game registered (ComponentRegistry::SetColorRoles), `index` picks an entry of the
// role's list where it has one, `setAlpha` false keeps `alpha` (the element's own alpha)
// instead of the theme colour's.
struct ColorRole {
    std::string colorType;
    int index = 0;
    bool setAlpha = true;
    float alpha = 1;
};

// One read value of a described field. Only the members of its kind are meaningful.
struct FieldValue {
    FieldKind kind = FieldKind::Int;
    int integer = 0;  // Int, Bool (0 or 1), Enum (the value)
    float number = 0;
    std::string text;  // String; the path of Element and ComponentRef
    // Element and ComponentRef of a read description: the Node::index of the element named.
    std::size_t target = 0;
    Float2 vector;
    ColorRgba color;
    bool hasRole = false;
    ColorRole role;
};

// A field a component type accepts in a description: its key, its kind, whether it must be
// written, for Enum the names and their values, for ComponentRef the component type the target
// must carry.
struct FieldSpec {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool required = true;
    std::vector<std::pair<std::string, int>> enumNames;
    std::type_index target = typeid(void);
    // Its place among its type's fields (set when it is added).
    std::size_t slot = 0;
};

}  // namespace sevenfold

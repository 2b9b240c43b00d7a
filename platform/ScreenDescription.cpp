/*
 * Reads a screen or template from JSON into a ScreenDescription, checking it before anything is
 * built. Reader works in passes over one tree: ReadNode and its helpers fill nodes and note the
 * paths they meet, CheckReferences looks those up once the tree is whole, Number gives every node
 * its index, and ResolveTargets turns field paths into indexes. Where reading can go on after a
 * mistake, it does; mistakes are added to the caller's list, and a single one makes the result
 * empty. The passes and outside callers share Find, so a path means the same to both.
 */
#include "platform/ScreenDescription.hpp"

#include <cassert>
#include <cmath>
#include <set>

#include "platform/ColorText.hpp"
#include "platform/ComponentRegistry.hpp"

namespace sevenfold {
namespace {

using Node = ScreenDescription::Node;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Numbers of a description are canvas units, degrees, scales or sizes: anything beyond a
// billion is a typing slip, and would overflow a float.
bool IsNumber(const json::Json& value) {
    // The bound is strict and works for both signs: 999999999 passes, 1e9 and -1e9 do not.
    return value.is_number() && std::abs(value.get<double>()) < 1e9;
}

std::optional<Float2> ReadVector2(const json::Json& value) {
    if (!value.is_array() || value.size() != 2 || !IsNumber(value[0]) || !IsNumber(value[1])) {
        return std::nullopt;
    }
    return Float2{value[0].get<float>(), value[1].get<float>()};
}

// A number (z only, or uniform when `uniform`), [x, y] (z = fill) or [x, y, z].
std::optional<Float3> ReadVector3(const json::Json& value, float fill, bool uniform) {
    // 45 becomes (0, 0, 45) for a rotation and 2 becomes (2, 2, 2) for a uniform scale; [1, 2]
    // with fill 1 becomes (1, 2, 1). A number beyond the bound falls through to the array test and
    // is refused there.
    if (IsNumber(value)) {
        const float v = value.get<float>();
        return uniform ? Float3{v, v, v} : Float3{0, 0, v};
    }
    if (!value.is_array() || value.size() < 2 || value.size() > 3) {
        return std::nullopt;
    }
    for (const json::Json& part : value) {
        if (!IsNumber(part)) {
            return std::nullopt;
        }
    }
    return Float3{value[0].get<float>(), value[1].get<float>(),
                  value.size() == 3 ? value[2].get<float>() : fill};
}

// Reads a description, collecting problems; paths are checked once the whole tree is known.
class Reader {
public:
    Reader(const ComponentRegistry& registry, std::string file, std::vector<std::string>& problems)
        : registry_(registry), file_(std::move(file)), problems_(problems) {}

    // Returns at once when the kind or name cannot be told, since the rest is read according to
    // them. From there on problems are gathered, so one run reports as many as it can.
    std::optional<ScreenDescription> Read(const json::Json& data) {
        ScreenDescription description;
        description.file = file_;
        if (!data.is_object()) {
            Problem("", "the description is not a JSON object");
            return std::nullopt;
        }
        const bool isScreen = data.contains("screen");
        const bool isTemplate = data.contains("template");
        if (isScreen == isTemplate) {
            Problem("", "give either \"screen\" or \"template\" (its name)");
            return std::nullopt;
        }
        description.kind =
            isScreen ? ScreenDescription::Kind::Screen : ScreenDescription::Kind::Template;
        const json::Json& name = data[isScreen ? "screen" : "template"];
        if (!name.is_string() || name.get<std::string>().empty()) {
            Problem("", "the name is not a text");
            return std::nullopt;
        }
        description.name = name.get<std::string>();
        CheckKeys(data, "",
                  {isScreen ? "screen" : "template", isScreen ? "roots" : "root", "states"});

        if (isScreen) {
            const auto roots = data.find("roots");
            if (roots == data.end() || !roots->is_array() || roots->empty()) {
                Problem("", "no \"roots\": a list of root elements");
            } else {
                // One set for the whole list: roots are siblings of one another, and a path must
                // lead to just one of them.
                std::set<std::string, std::less<>> names;
                for (const json::Json& root : *roots) {
                    if (auto node = ReadNode(root, "", names)) {
                        description.roots.push_back(std::move(*node));
                    }
                }
            }
        } else {
            const auto root = data.find("root");
            if (root == data.end()) {
                Problem("", "no \"root\": the template's root element");
            } else {
                std::set<std::string, std::less<>> names;
                // Set before ReadNode, which gives the root the path "." because of it; child
                // paths then start below the root.
                isTemplate_ = true;
                if (auto node = ReadNode(*root, "", names)) {
                    description.roots.push_back(std::move(*node));
                    // BuildTemplate returns the root's first component, so a root without one has
                    // nothing to return.
                    if (description.roots.front().components.empty()) {
                        Problem(".", "a template's root needs a component to hand back");
                    }
                }
            }
        }
        if (const auto states = data.find("states"); states != data.end()) {
            ReadStates(*states, description);
        }
        // Runs after the states as well, since their paths are in the same list. The tree may have
        // gaps where a node or component was refused, so one mistake can also bring messages about
        // references to it.
        CheckReferences(description);
        if (problemCount_ > 0) {
            return std::nullopt;
        }
        // Two loops, not one: a field in the first root may name an element in the second, whose
        // index must be set before it is copied.
        for (Node& root : description.roots) {
            Number(root, description);
        }
        for (Node& root : description.roots) {
            ResolveTargets(root, description);
        }
        return description;
    }

private:
    // A path met while reading, kept with what is needed to report it. The target is the component
    // type wanted there; void means that the element alone is enough.
    struct Reference {
        std::string from;  // the referring element's path
        std::string field;
        std::string path;
        std::type_index target = typeid(void);
    };

    // Every problem must come through here, or problemCount_ misses it and Read hands out a faulty
    // description. For the file menu.json and the path Panel/Title a message starts with
    // menu.json: element "Panel/Title"; an empty path leaves the element out.
    void Problem(std::string_view path, const std::string& text) {
        ++problemCount_;
        if (path.empty()) {
            problems_.push_back(file_ + ": " + text);
        } else {
            problems_.push_back(file_ + ": element " + Quoted(path) + ": " + text);
        }
    }

    // Refuses keys outside the known list, so a misspelt key is reported instead of being passed
    // over. Missing keys are left to the callers.
    void CheckKeys(const json::Json& object, std::string_view path,
                   std::initializer_list<std::string_view> known) {
        for (const auto& [key, value] : object.items()) {
            bool found = false;
            for (std::string_view k : known) {
                found = found || key == k;
            }
            if (!found) {
                Problem(path, "unknown key " + Quoted(key));
            }
        }
    }

    // Reads one element and, by calling itself, those below it. It gives nothing only when the
    // data is not an object or has no usable name, as no path can be formed then; the children are
    // skipped with it. Other mistakes are reported and the node is kept, so that what lies below
    // is read too.
    std::optional<Node> ReadNode(const json::Json& data, const std::string& parentPath,
                                 std::set<std::string, std::less<>>& siblingNames) {
        if (!data.is_object()) {
            Problem(parentPath, "a child is not a JSON object");
            return std::nullopt;
        }
        Node node;
        const auto name = data.find("name");
        // A slash would split the name into two steps of a path, and "." stands for a template's
        // root.
        if (name == data.end() || !name->is_string() || name->get<std::string>().empty() ||
            name->get<std::string>().find('/') != std::string::npos ||
            name->get<std::string>() == ".") {
            Problem(parentPath, "an element without a usable \"name\" (a text without \"/\")");
            return std::nullopt;
        }
        node.name = name->get<std::string>();
        // In a template the root is ".", its child Panel is "Panel" and Panel's child Title is
        // "Panel/Title"; on a screen the root's own name comes first. Find follows the same rule.
        if (isTemplate_ && parentPath.empty()) {
            node.path = ".";
        } else if (parentPath.empty() || parentPath == ".") {
            node.path = node.name;
        } else {
            node.path = parentPath + "/" + node.name;
        }
        // FindIn takes the first match among siblings, so a second element of that name could
        // never be reached by path.
        if (!siblingNames.insert(node.name).second) {
            Problem(node.path, "the name is used twice among its siblings");
        }
        CheckKeys(
            data, node.path,
            {"name", "active", "rect", "layer", "drawing", "widget", "components", "children"});
        if (const auto active = data.find("active"); active != data.end()) {
            if (!active->is_boolean()) {
                Problem(node.path, "\"active\" is not true or false");
            } else {
                node.active = active->get<bool>();
            }
        }
        if (const auto rect = data.find("rect"); rect != data.end()) {
            ReadRect(*rect, node);
        }
        if (const auto layer = data.find("layer"); layer != data.end()) {
            ReadLayer(*layer, node);
        }
        // The order of the entries is fixed here, whatever the order of keys in the file: drawing,
        // widget, then the list. The builder creates components in this order, and a template
        // hands back the first.
        if (const auto drawing = data.find("drawing"); drawing != data.end()) {
            ReadComponent(*drawing, node, ComponentKind::Drawing, "drawing");
        }
        if (const auto widget = data.find("widget"); widget != data.end()) {
            ReadComponent(*widget, node, ComponentKind::Widget, "widget");
        }
        if (const auto components = data.find("components"); components != data.end()) {
            if (!components->is_array()) {
                Problem(node.path, "\"components\" is not a list");
            } else {
                for (const json::Json& component : *components) {
                    ReadComponent(component, node, ComponentKind::Behaviour, "components");
                }
            }
        }
        if (const auto children = data.find("children"); children != data.end()) {
            if (!children->is_array()) {
                Problem(node.path, "\"children\" is not a list");
            } else {
                std::set<std::string, std::less<>> names;
                for (const json::Json& child : *children) {
                    if (auto built = ReadNode(child, node.path, names)) {
                        node.children.push_back(std::move(*built));
                    }
                }
            }
        }
        return node;
    }

    void ReadRect(const json::Json& rect, Node& node) {
        if (!rect.is_object()) {
            Problem(node.path, "\"rect\" is not a JSON object");
            return;
        }
        CheckKeys(rect, node.path,
                  {"stretch", "anchorMin", "anchorMax", "pivot", "position", "size", "rotation",
                   "scale"});
        // A missing key leaves the value unset, and the builder then leaves that part of the
        // rectangle alone.
        auto vector2 = [&](const char* key, std::optional<Float2>& into) {
            if (const auto found = rect.find(key); found != rect.end()) {
                into = ReadVector2(*found);
                if (!into) {
                    Problem(node.path, Quoted(key) + " is not [x, y]");
                }
            }
        };
        // Read before the single keys so that they can override it: stretch with a size of [0,
        // -40] keeps the anchors at 0 and 1 but ends with the size (0, -40). A stretch of false
        // changes nothing.
        if (const auto stretch = rect.find("stretch"); stretch != rect.end()) {
            if (!stretch->is_boolean()) {
                Problem(node.path, "\"stretch\" is not true or false");
            } else if (stretch->get<bool>()) {
                node.anchorMin = Float2{0, 0};
                node.anchorMax = Float2{1, 1};
                node.size = Float2{0, 0};
            }
        }
        vector2("anchorMin", node.anchorMin);
        vector2("anchorMax", node.anchorMax);
        vector2("pivot", node.pivot);
        vector2("position", node.position);
        vector2("size", node.size);
        if (const auto rotation = rect.find("rotation"); rotation != rect.end()) {
            node.rotation = ReadVector3(*rotation, 0, false);
            if (!node.rotation) {
                Problem(node.path, "\"rotation\" is not degrees (z) or [x, y, z]");
            }
        }
        if (const auto scale = rect.find("scale"); scale != rect.end()) {
            node.scale = ReadVector3(*scale, 1, true);
            if (!node.scale) {
                Problem(node.path, "\"scale\" is not a number, [x, y] or [x, y, z]");
            }
        }
    }

    void ReadLayer(const json::Json& data, Node& node) {
        if (!data.is_object()) {
            Problem(node.path, "\"layer\" is not a JSON object");
            return;
        }
        CheckKeys(data, node.path, {"sortOrder", "overrideSorting", "hitTest", "boundToCamera"});
        // Keys that are left out keep the defaults, so an empty object still gives the element a
        // layer.
        ScreenDescription::Layer layer;
        if (const auto order = data.find("sortOrder"); order != data.end()) {
            // Checked first because get<int> would convert a fraction or too large a number
            // without complaint.
            if (!json::IsInt32(*order)) {
                Problem(node.path, "\"sortOrder\" is not a whole number");
            } else {
                layer.sortOrder = order->get<int>();
            }
        }
        auto flag = [&](const char* key, bool& into) {
            if (const auto found = data.find(key); found != data.end()) {
                if (!found->is_boolean()) {
                    Problem(node.path, Quoted(key) + " is not true or false");
                } else {
                    into = found->get<bool>();
                }
            }
        };
        flag("overrideSorting", layer.overrideSorting);
        flag("hitTest", layer.hitTest);
        flag("boundToCamera", layer.boundToCamera);
        node.layer = layer;
    }

    // Adds one component to the node if its type is known and fits the section it stands in. Wrong
    // fields are reported one by one and the others still read, so the references among them also
    // reach CheckReferences.
    void ReadComponent(const json::Json& data, Node& node, ComponentKind kind,
                       std::string_view where) {
        if (!data.is_object()) {
            Problem(node.path, "an entry of " + Quoted(where) + " is not a JSON object");
            return;
        }
        const auto typeName = data.find("type");
        if (typeName == data.end() || !typeName->is_string()) {
            Problem(node.path, "an entry of " + Quoted(where) + " has no \"type\"");
            return;
        }
        const std::string name = typeName->get<std::string>();
        const ComponentTypeBase* type = registry_.Find(name);
        if (type == nullptr) {
            Problem(node.path, "unknown component type " + Quoted(name));
            return;
        }
        if (type->Kind() != kind) {
            Problem(node.path, Quoted(name) + " cannot stand in " + Quoted(where));
            return;
        }
        ScreenDescription::ComponentUse use;
        use.type = type;
        for (const auto& [key, value] : data.items()) {
            if (key == "type") {
                continue;
            }
            const FieldSpec* field = type->FindField(key);
            if (field == nullptr) {
                Problem(node.path, Quoted(name) + " has no field " + Quoted(key));
                continue;
            }
            if (auto read = ReadValue(*field, value, node, name)) {
                // The pair keeps a pointer to the type's own FieldSpec, so the registered types
                // must outlive the description.
                use.values.emplace_back(field, std::move(*read));
            }
        }
        for (const FieldSpec& field : type->Fields()) {
            // Asks whether the key was written, not whether it was read well: a bad value has been
            // reported already and is not called missing too.
            const bool written = data.contains(field.name);
            if (field.required && !written) {
                Problem(node.path, Quoted(name) + " misses its field " + Quoted(field.name));
            }
        }
        node.components.push_back(std::move(use));
    }

    // The kind decides which member of FieldValue is filled: integer for Int, Bool and Enum,
    // number for Float, text for String and for paths. A value of the wrong shape is reported with
    // the type and field name and gives nothing.
    std::optional<FieldValue> ReadValue(const FieldSpec& field, const json::Json& value,
                                        const Node& node, const std::string& typeName) {
        FieldValue read;
        read.kind = field.kind;
        const std::string what = Quoted(typeName) + " field " + Quoted(field.name);
        auto fail = [&](const std::string& expected) -> std::optional<FieldValue> {
            Problem(node.path, what + " is not " + expected);
            return std::nullopt;
        };
        switch (field.kind) {
            case FieldKind::Int:
                if (!json::IsInt32(value)) {
                    return fail("a whole number");
                }
                read.integer = value.get<int>();
                break;
            case FieldKind::Float:
                if (!IsNumber(value)) {
                    return fail("a number");
                }
                read.number = value.get<float>();
                break;
            case FieldKind::Bool:
                if (!value.is_boolean()) {
                    return fail("true or false");
                }
                read.integer = value.get<bool>() ? 1 : 0;
                break;
            case FieldKind::String:
                if (!value.is_string()) {
                    return fail("a text");
                }
                read.text = value.get<std::string>();
                break;
            case FieldKind::Vector2: {
                const auto vector = ReadVector2(value);
                if (!vector) {
                    return fail("[x, y]");
                }
                read.vector = *vector;
                break;
            }
            case FieldKind::Enum: {
                std::string names;
                // Looks for the text and gathers the allowed names in the same pass. A match
                // returns from inside the loop; reaching the end means there was none, and names
                // then holds every choice for the message.
                for (const auto& [text, number] : field.enumNames) {
                    names += (names.empty() ? "" : ", ") + text;
                    if (value.is_string() && value.get<std::string>() == text) {
                        read.integer = number;
                        return read;
                    }
                }
                return fail("one of " + names);
            }
            case FieldKind::Color:
                if (!ReadColor(value, read, node, what)) {
                    return std::nullopt;
                }
                break;
            case FieldKind::Element:
            case FieldKind::ComponentRef:
                if (!value.is_string() || value.get<std::string>().empty()) {
                    return fail("a path to an element");
                }
                read.text = value.get<std::string>();
                // Only the path is stored now, as the element it names may not have been read yet;
                // ResolveTargets fills in the target index.
                references_.push_back({node.path, what, read.text,
                                       field.kind == FieldKind::ComponentRef
                                           ? field.target
                                           : std::type_index(typeid(void))});
                break;
        }
        return read;
    }

    // Accepts a text, an array of channels or an object naming a theme colour. The first two fill
    // read.color; the object fills read.role, and its colour is looked up when the description is
    // built.
    bool ReadColor(const json::Json& value, FieldValue& read, const Node& node,
                   const std::string& what) {
        if (value.is_string()) {
            const auto color = ParseColor(value.get<std::string>());
            if (!color) {
                Problem(node.path, what + " is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                return false;
            }
            read.color = *color;
            return true;
        }
        if (value.is_array()) {
            // A wrong length makes inRange false from the start, so the loop never goes past the
            // four channels. With [1, 0.5, 0] the fourth keeps its 1, giving (1, 0.5, 0, 1).
            const bool sized = value.size() == 3 || value.size() == 4;
            bool inRange = sized;
            float channels[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; inRange && i < value.size(); ++i) {
                inRange =
                    IsNumber(value[i]) && value[i].get<float>() >= 0 && value[i].get<float>() <= 1;
                channels[i] = inRange ? value[i].get<float>() : 0;
            }
            if (!inRange) {
                Problem(node.path, what + " is not [r, g, b] or [r, g, b, a] of 0 to 1");
                return false;
            }
            read.color = {channels[0], channels[1], channels[2], channels[3]};
            return true;
        }
        if (!value.is_object()) {
            Problem(node.path, what + " is neither a colour nor a theme colour");
            return false;
        }
        // An unknown role name or a bad index, setAlpha or alpha does not end the reading;
        // comparing the count at the end tells whether this colour added a problem.
        const std::size_t before = problemCount_;
        CheckKeys(value, node.path, {"colorType", "index", "setAlpha", "alpha"});
        const auto type = value.find("colorType");
        if (type == value.end() || !type->is_string()) {
            Problem(node.path, what + " names no \"colorType\"");
            return false;
        }
        read.hasRole = true;
        read.role.colorType = type->get<std::string>();
        if (!registry_.HasColorRole(read.role.colorType)) {
            std::string names;
            for (const std::string& known : registry_.ColorRoleNames()) {
                names += (names.empty() ? "" : ", ") + known;
            }
            Problem(node.path, what + ": no theme colour " + Quoted(read.role.colorType) +
                                   (names.empty() ? "" : " (known: " + names + ")"));
        }
        if (const auto index = value.find("index"); index != value.end()) {
            if (!json::IsInt32(*index)) {
                Problem(node.path, what + ": \"index\" is not a whole number");
            } else {
                read.role.index = index->get<int>();
            }
        }
        if (const auto setAlpha = value.find("setAlpha"); setAlpha != value.end()) {
            if (!setAlpha->is_boolean()) {
                Problem(node.path, what + ": \"setAlpha\" is not true or false");
            } else {
                read.role.setAlpha = setAlpha->get<bool>();
            }
        }
        if (const auto alpha = value.find("alpha"); alpha != value.end()) {
            if (!IsNumber(*alpha) || alpha->get<float>() < 0 || alpha->get<float>() > 1) {
                Problem(node.path, what + ": \"alpha\" is not a number from 0 to 1");
            } else {
                read.role.alpha = alpha->get<float>();
            }
        }
        return problemCount_ == before;
    }

    // State paths go into the same reference list as field paths, so a state that names an unknown
    // element makes the whole description fail. They stay texts: ResolveTargets gives indexes to
    // component fields only.
    void ReadStates(const json::Json& data, ScreenDescription& description) {
        if (!data.is_object()) {
            Problem("", "\"states\" is not a JSON object of state names");
            return;
        }
        for (const auto& item : data.items()) {
            // Named, not bound: the lambda below captures them.
            const std::string name = item.key();
            const json::Json& value = item.value();
            ScreenDescription::State state;
            state.name = name;
            if (!value.is_object()) {
                Problem("", "state " + Quoted(name) + " is not {\"show\": [...], \"hide\": [...]}");
                continue;
            }
            CheckKeys(value, "", {"show", "hide"});
            auto paths = [&](const char* key, std::vector<std::string>& into) {
                const auto found = value.find(key);
                if (found == value.end()) {
                    return;
                }
                if (!found->is_array()) {
                    Problem("", "state " + Quoted(name) + ": " + Quoted(key) +
                                    " is not a list of paths");
                    return;
                }
                for (const json::Json& path : *found) {
                    if (!path.is_string()) {
                        Problem("", "state " + Quoted(name) + ": a path is not a text");
                        continue;
                    }
                    into.push_back(path.get<std::string>());
                    // The first entry is empty because a state belongs to no element; the message
                    // then names the file and the state.
                    references_.push_back({"", "state " + Quoted(name), into.back(), typeid(void)});
                }
            };
            paths("show", state.show);
            paths("hide", state.hide);
            description.states.push_back(std::move(state));
        }
    }

    // Numbers the nodes depth first, parents before children: a first root with children A and B,
    // where A has a child C, gets 0, then A 1, C 2 and B 3. Numbering runs on from root to root,
    // so each index is unique. The counts added up alongside let the builder reserve its lists
    // once.
    static void Number(Node& node, ScreenDescription& description) {
        node.index = description.nodeCount++;
        description.componentCount += node.components.size();
        description.hiddenCount += node.active ? 0 : 1;
        for (const ScreenDescription::ComponentUse& use : node.components) {
            for (const auto& [field, value] : use.values) {
                // The comparison adds 1 or 0. These must be the same two kinds that the builder
                // puts off until all elements exist.
                description.referenceCount +=
                    field->kind == FieldKind::Element || field->kind == FieldKind::ComponentRef;
            }
        }
        for (Node& child : node.children) {
            Number(child, description);
        }
    }

    // Paths are looked up once here, never at build time.
    static void ResolveTargets(Node& node, const ScreenDescription& description) {
        for (ScreenDescription::ComponentUse& use : node.components) {
            for (auto& [field, value] : use.values) {
                if (field->kind == FieldKind::Element || field->kind == FieldKind::ComponentRef) {
                    const Node* target = description.Find(value.text);
                    assert(target != nullptr && "references are checked before");
                    // Only the target changes, not a name or the shape of the tree, so Find gives
                    // the same answers throughout the walk.
                    value.target = target->index;
                }
            }
        }
        for (Node& child : node.children) {
            ResolveTargets(child, description);
        }
    }

    // An element reference is settled once the element exists; a component reference also needs at
    // least one entry there whose type makes the wanted one. The layer is kept apart from the
    // components and does not count.
    void CheckReferences(const ScreenDescription& description) {
        for (const Reference& reference : references_) {
            const Node* target = description.Find(reference.path);
            if (target == nullptr) {
                Problem(reference.from,
                        reference.field + ": no element at " + Quoted(reference.path));
                continue;
            }
            if (reference.target == std::type_index(typeid(void))) {
                continue;
            }
            bool carries = false;
            for (const ScreenDescription::ComponentUse& use : target->components) {
                carries = carries || use.type->Makes(reference.target);
            }
            if (!carries) {
                Problem(reference.from, reference.field + ": the element at " +
                                            Quoted(reference.path) +
                                            " has no component of the type it needs");
            }
        }
    }

    const ComponentRegistry& registry_;
    std::string file_;
    std::vector<std::string>& problems_;
    // The caller's list may already hold problems from elsewhere, so its size cannot tell whether
    // this description failed; this count can.
    std::size_t problemCount_ = 0;
    bool isTemplate_ = false;
    std::vector<Reference> references_;
};

// Takes one step of the path per level: "Panel/Title" finds Panel here and looks for Title among
// its children. The first node of that name decides, with no return to later siblings, which is
// enough because sibling names are unique in a description that passed.
const Node* FindIn(const std::vector<Node>& nodes, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const Node& node : nodes) {
        if (node.name == head) {
            if (slash == std::string_view::npos) {
                return &node;
            }
            return FindIn(node.children, path.substr(slash + 1));
        }
    }
    return nullptr;
}

}  // namespace

// Problems are added to the list, which is not cleared first; an empty result means that at least
// one was added.
std::optional<ScreenDescription> ScreenDescription::Read(const json::Json& data, std::string file,
                                                         const ComponentRegistry& registry,
                                                         std::vector<std::string>& problems) {
    return Reader(registry, std::move(file), problems).Read(data);
}

const ScreenDescription::Node* ScreenDescription::Find(std::string_view path) const {
    // A template's root is reached only as "."; other paths start among its children, matching the
    // paths ReadNode gives. When the root was refused, roots is empty and nothing is found.
    if (kind == Kind::Template) {
        if (roots.empty()) {
            return nullptr;
        }
        if (path == ".") {
            return &roots.front();
        }
        return FindIn(roots.front().children, path);
    }
    return FindIn(roots, path);
}

}  // namespace sevenfold

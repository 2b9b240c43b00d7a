#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ColorRgba.hpp"
#include "platform/DrawList.hpp"
#include "platform/Element.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/Text.hpp"

namespace sevenfold::testing {

// WCAG relative luminance and contrast ratio (1: equal, 21: black on white).
inline float ChannelToLinear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
inline float RelativeLuminance(ColorRgba c) {
    return 0.2126f * ChannelToLinear(c.r) + 0.7152f * ChannelToLinear(c.g) +
           0.0722f * ChannelToLinear(c.b);
}
inline float ContrastRatio(ColorRgba a, ColorRgba b) {
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// `top` drawn with its alpha over an opaque `below`.
inline ColorRgba Over(ColorRgba top, ColorRgba below) {
    const auto mix = [&](float t, float b) { return t * top.a + b * (1 - top.a); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

inline std::string Hex(ColorRgba c) {
    const auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// Checks every text on screen against what is drawn behind it (the camera's clear colour and
// every solid image below it, alpha blended), as the screen is drawn now: at least 4.5:1, or
// 3:1 for a large number (digits only, from 54 canvas units, 42 bold: large text as WCAG counts
// it on a phone, where the 1080-unit canvas is about 360 points wide). Pictures with shapes of
// their own (icons, coins) are not counted as backdrops; plain fills and shapes (rounded, pill,
// circle) and screen backgrounds are. Icons ("Icons/…" pictures and the boosters' "Booster…"
// pictures) are checked the same way
// at 3:1, as WCAG asks of the graphics a control is recognised by, at their centre and halfway
// to either side. One line per fault: "<element path> <colour> on <backdrop>: <ratio> <
// <needed>"; `checked`, when given, gets every text and icon checked.
class ContrastCheck {
public:
    static constexpr float kNormal = 4.5f;
    static constexpr float kLargeNumber = 3.0f;
    static constexpr float kIcon = 3.0f;

    static bool IsLargeNumber(const Text& text) {
        const std::string& value = text.Value();
        const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == ' ' || c == ',';
        });
        return digits && text.FontSize() >= (text.Bold() ? 42.f : 54.f);
    }

    static bool IsIcon(const DrawItem& item) {
        const auto* image = dynamic_cast<const Image*>(item.graphic);
        return image != nullptr &&
               (image->Picture().starts_with("Icons/") || image->Picture().starts_with("Booster"));
    }

    static std::vector<std::string> Run(const Engine& engine,
                                        std::vector<const Element*>* checked = nullptr) {
        std::vector<std::string> faults;
        const std::vector<DrawItem>& items = engine.BuildDrawList().Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto* text = dynamic_cast<const Text*>(items[i].graphic);
            const bool icon = IsIcon(items[i]);
            const bool hasText = text != nullptr && !text->Value().empty();
            if ((!hasText && !icon) || items[i].color.a <= 0) {
                continue;
            }
            if (checked != nullptr) {
                checked->push_back(items[i].element);
            }
            const Bounds box = BoundsOf(items[i]);
            const float needed = icon ? kIcon : IsLargeNumber(*text) ? kLargeNumber : kNormal;
            const std::string shownAs =
                icon ? static_cast<const Image*>(items[i].graphic)->Picture() : text->Value();
            // The middle of the text's line (of the icon) and halfway to either end of it.
            const float y = (box.min[1] + box.max[1]) / 2;
            for (const float x : {0.25f, 0.5f, 0.75f}) {
                const float px = box.min[0] + (box.max[0] - box.min[0]) * x;
                ColorRgba behind = engine.ClearColor();
                behind.a = 1;
                for (std::size_t j = 0; j < i; ++j) {
                    if (IsBackdrop(items[j]) && BoundsOf(items[j]).Contains(px, y)) {
                        behind = Over(items[j].color, behind);
                    }
                }
                const ColorRgba shown = Over(items[i].color, behind);
                const float ratio = ContrastRatio(shown, behind);
                if (ratio < needed) {
                    char figures[64];
                    std::snprintf(figures, sizeof figures, "%.2f < %.1f", ratio, needed);
                    faults.push_back("\"" + Path(*items[i].element) + "\" (\"" + shownAs + "\") " +
                                     Hex(shown) + " on " + Hex(behind) + ": " + figures);
                    break;
                }
            }
        }
        return faults;
    }

private:
    struct Bounds {
        std::array<float, 2> min;
        std::array<float, 2> max;
        bool Contains(float x, float y) const {
            return x >= min[0] && x <= max[0] && y >= min[1] && y <= max[1];
        }
    };

    static Bounds BoundsOf(const DrawItem& item) {
        Bounds b{{item.corners[0].x, item.corners[0].y}, {item.corners[0].x, item.corners[0].y}};
        for (const Float3& c : item.corners) {
            b.min = {std::min(b.min[0], c.x), std::min(b.min[1], c.y)};
            b.max = {std::max(b.max[0], c.x), std::max(b.max[1], c.y)};
        }
        return b;
    }

    static bool IsBackdrop(const DrawItem& item) {
        const auto* image = dynamic_cast<const Image*>(item.graphic);
        if (image == nullptr) {
            return false;
        }
        const std::string_view picture = image->Picture();
        return picture.empty() || picture == "Square" || picture == "Rounded" ||
               picture == "Panel" || picture == "Pill" || picture == "Circle" ||
               picture == "Background" || picture.starts_with("Backgrounds/");
    }

    static std::string Path(const Element& element) {
        std::string path = element.Name();
        for (const Element* e = element.Parent(); e != nullptr; e = e->Parent()) {
            path = e->Name() + "/" + path;
        }
        return path;
    }
};

}  // namespace sevenfold::testing

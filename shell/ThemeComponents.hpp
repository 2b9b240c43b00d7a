#pragma once

namespace sevenfold {

class ComponentRegistry;

// Registers the theme appliers and the theme panel for screen descriptions, and makes every
// colour a description takes from a theme role follow the current theme (ThemeRoleBinding as
// the registry's colour binder). Fields (E: element, C: component reference):
//   "SetThemeColor"       colorType (a role name: "Text", "Background", ...), index, setAlpha
//   "SetThemeBackground"  image (C Image; default: the element's own)
//   "SetCameraColor"      none; beside a "Camera"
//   "ThemePreview"        button (C Button), brick0 … brick3 (C Image: sample bodies), face0 …
//                         face3 (C Image: their faces), field0, field1 (C Image: parts in the
//                         field colour), price (C Text), ads (C Image), checkMark (E); all
//                         optional
//   "ThemePanel"          a Panel: showToggle (C Toggle), content (E), hideButton (C Button);
//                         previewTemplate (the name of a ThemePreview template),
//                         themePreviewParent, playButton (E), monetizeButton (C MonetizeButton:
//                         told that this panel is its host), maxPresetsCount (8)
// Registered after the shell's types ("MonetizeButton", "Panel"), which the theme panel uses.
struct ThemeComponents {
    static void Register(ComponentRegistry& registry);
};

}  // namespace sevenfold

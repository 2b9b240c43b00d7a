#pragma once

namespace sevenfold {

class ComponentRegistry;

// Registers the engine's own component types under their names, with the fields a
// description may write (all optional; unwritten ones keep the component's default):
//   drawing  "Image": picture, style ("Simple", "Sliced", "Rounded"), cornerRadius, color,
//                     raycastTarget
//            "Text":  text, fontSize (canvas units), weight ("Regular", "Bold"), align
//                     ("Left", "Center", "Right"), wrap, color, raycastTarget
//   widget   "Button": interactable
//            "Toggle": isOn, interactable, mark (element shown while on)
//            "InputField": text, characterLimit (characters), interactable, textLabel (an
//                     element with a Text), placeholder (element)
//   behaviour "Camera": clearColor; "AlphaGroup": alpha; "ModalPanel": closable (Escape
//            closes it; true); "RectMask" (clips what lies
//            below); "ScrollView": content (element, required), wheelStep, inertia,
//            decelerationRate; "VerticalLayoutGroup": spacing, stretchChildren, fitContent;
//            "GridLayoutGroup": cellSize, spacing (canvas units), columns (0: as many as fit),
//            fitContent
// A new widget of the engine is added here with one Register call.
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace sevenfold

#pragma once

#include <string>
#include <vector>

#include "platform/Element.hpp"
#include "platform/Graphic.hpp"
#include "platform/HeadlessRunner.hpp"

namespace sevenfold::testing {

// A rectangle of the given size with its pivot at the given point of its parent's centre-
// anchored space, drawn and hit-testable (a Graphic that is a raycast target).
inline Element& Box(Element& parent, std::string name, Float2 position, Float2 size) {
    Element& box = parent.CreateChild(std::move(name));
    box.Rect().SetSizeDelta(size);
    box.Rect().SetAnchoredPosition(position);
    box.AddComponent<Graphic>();
    return box;
}

// Writes every lifecycle callback it receives, as "name:Callback", into a shared log.
class LifecycleProbe : public Component {
public:
    LifecycleProbe(std::vector<std::string>& log, std::string name)
        : log_(&log), name_(std::move(name)) {}

    void Note(const std::string& what) { log_->push_back(name_ + ":" + what); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

}  // namespace sevenfold::testing

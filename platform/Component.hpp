#pragma once

#include <vector>

#include "platform/Event.hpp"
#include "platform/Object.hpp"
#include "platform/TimedRoutine.hpp"

namespace sevenfold {

class Element;
class UiRect;

// A behaviour attached to an element. Subclasses override the lifecycle hooks they need;
// the engine calls them on the main thread:
// - Awake: once, when the component exists and its element is first active in the hierarchy.
//   Components made by a template, or by a screen builder, are awoken after the whole tree has
//   been built (their fields are set by then); a component added to a live, active element is
//   awoken inside AddComponent. A component whose element is hidden waits until first shown.
// - OnEnable / OnDisable: each time the component becomes enabled and its element active in
//   the hierarchy, and back. OnEnable follows Awake directly the first time.
// - Start: once, in the Start phase of the first frame in which the component is enabled and
//   active (the frame loop's order: input, Start, Update, routines); always before its first
//   Update. A component that appears during an Update or a routine step starts next frame.
// - Update: every frame in the Update phase, while enabled, active and started. A hidden
//   element's components get no frame step.
// - LateUpdate: every frame after the routines and delayed destroys, for the components that
//   got an Update this frame and are still enabled and active, children before their parents
//   (layout is placed there).
// - OnDestroy: once, when the component or its element is destroyed (after OnDisable), only if
//   it was awoken. Its routines have already been stopped and its Listen subscriptions
//   dropped; its memory is released later in the frame, never during a callback.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Element& GetElement() const { return *element_; }
    UiRect& Rect() const;

    // The component's own switch; disabling stops Update and calls OnDisable, but keeps its
    // routines running.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awoken and its element active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabledActive_; }
    bool HasStarted() const { return started_; }

    // The kinds the draw list looks for, found once when attached so that no frame casts.
    enum DrawRole : unsigned char {
        kGraphic = 1,
        kLayer = 2,
        kHitTester = 4,
        kAlphaGroup = 8,
        kRectMask = 16
    };
    unsigned char DrawRoles() const { return roles_; }
    // The pointer handler interfaces it implements, found once when attached, so that routing
    // an event casts only the receiver it has found.
    enum PointerRole : unsigned char {
        kPointerDown = 1,
        kPointerUp = 2,
        kPointerClick = 4,
        kBeginDrag = 8,
        kDrag = 16,
        kEndDrag = 32,
        kScroll = 64,
        kClickCancel = 128,
    };
    unsigned char PointerRoles() const { return pointerRoles_; }

    template <typename T>
    T* GetComponent() const;

    // Starts a routine owned by this component and runs its first step at once. Refused (with
    // a warning, the routine never runs) when the component is destroyed or its element is not
    // active in the hierarchy.
    RoutineHandle StartRoutine(TimedRoutine routine);
    // Ends one routine started on this component, or all of them, without resuming them.
    // Routines started on other components (the bricks of a piece, say) are not touched.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    std::size_t RunningRoutineCount() const;

    // Subscribes for as long as the component lives: the subscription is dropped when the
    // component is destroyed, before OnDestroy.
    template <typename... Args>
    void Listen(Event<Args...>& event, typename Event<Args...>::Callback callback) {
        listeners_.push_back(event.ScopedAny(std::move(callback)));
    }

    // Whether this component's Update changes what is drawn in coming frames on its own, with
    // no new input (a playing animation). The engine asks it of started, enabled, active
    // components between frames (Engine::SecondsUntilWork), so the window can sleep while
    // nothing moves. The default is false; override it in a component that animates in Update.
    virtual bool IsAnimating() const { return false; }

protected:
    // A component with nothing to do for now stops its Update with PauseUpdates and has it
    // called again with ResumeUpdates (in this frame's Update phase when that has not passed
    // it yet, as if it had never paused). Both are cheap and may be repeated.
    void PauseUpdates();
    void ResumeUpdates();
    // For a setter of a field that hit testing reads (a layer's order, a graphic's raycast
    // target): bumps Engine::StructureStamp and tells the hit test, when an engine exists.
    void StructureChanged() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Only called for components whose WantsLateUpdate answers true (asked once, when
    // attached), so that the phase costs nothing for the others.
    virtual void LateUpdate() {}
    virtual bool WantsLateUpdate() const { return false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Element;
    friend class Engine;

    // The frame step (see Update above); override it where the component has one. The base
    // does nothing and records that the component has none, so the engine leaves it out of
    // the frame's update list. It is private so that no override can chain to it.
    virtual void Update();

    Element* element_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledActive_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool lateUpdate_ = false;
    // Set by the base Update: the engine stops calling it.
    bool noFrameStep_ = false;
    // In the engine's list of components that step every frame.
    bool stepping_ = false;
    bool updatesPaused_ = false;
    unsigned char roles_ = 0;
    unsigned char pointerRoles_ = 0;
    std::vector<RoutineRef> routines_;
    std::vector<AnySubscription> listeners_;
};

}  // namespace sevenfold

#include "platform/Element.hpp"

namespace sevenfold {

template <typename T>
T* Component::GetComponent() const {
    return element_->GetComponent<T>();
}

}  // namespace sevenfold

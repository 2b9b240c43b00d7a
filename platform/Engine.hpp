#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/ColorRgba.hpp"
#include "platform/DrawList.hpp"
#include "platform/Element.hpp"
#include "platform/Event.hpp"
#include "platform/GameClock.hpp"
#include "platform/Keyboard.hpp"
#include "platform/PointerRouter.hpp"
#include "platform/RoutineScheduler.hpp"
#include "platform/Screen.hpp"
#include "platform/TreeHitTest.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

class InputField;
class ModalPanel;

struct EngineSettings {
    // The fixed logical size of the screen in UI units (portrait). The window maps it to
    // pixels; every screen point the engine sees is in these units.
    Float2 canvasSize{1080, 1920};
    // How far (UI units) a pressed pointer must move before the press becomes a drag.
    float dragThreshold = 10;
};

// The frame-driven engine: owns the screen tree, the clock, the routines and input routing.
// One exists at a time (Engine::Current); the program and each test make their own. Main
// thread only, except Post.
//
// One frame, Tick(realDeltaSeconds), in this order:
//  1. clock: the frame's deltas are fixed (see GameClock);
//  2. services: callbacks posted with Post run, then FramePoll is raised (devices poll);
//  3. input: queued keys become this frame's (Keyboard), Escape goes to the topmost modal
//     panel or raises PauseRequested (ModalPanel), queued pointer samples are routed
//     (PointerRouter);
//  4. Start of every component that is enabled and active and has not started (components
//     that appear during a Start are started in the same phase);
//  5. Update of every started, enabled, active component, in tree order;
//  6. routines: every routine whose wait is over resumes, in the order they were started;
//  7. delayed destroys whose time has come;
//  8. late update: LateUpdate of the components that got an Update this frame and are still
//     enabled and active, in reverse tree order (children before their parents): layout
//     groups place their children here, after everything that could show or hide them;
//  9. safe point: a requested screen load happens, destroyed objects' memory is released.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // Inline: elements and components ask for the engine at every creation and change.
    static Engine& Current() {
        assert(current_ && "no engine exists");
        return *current_;
    }
    static bool Exists() { return current_ != nullptr; }

    void Tick(float realDeltaSeconds);
    bool InFrame() const { return inFrame_; }

    GameClock& Clock() { return clock_; }
    const GameClock& Clock() const { return clock_; }
    RoutineScheduler& Routines() { return routines_; }
    Keyboard& Keys() { return keyboard_; }
    const Keyboard& Keys() const { return keyboard_; }
    Float2 CanvasSize() const { return settings_.canvasSize; }
    float DragThreshold() const { return settings_.dragThreshold; }

    // Screens. Loading builds the screen anew with its builder: every element of the old
    // screen is destroyed (kept elements carry on) and the new one's components are awoken
    // and enabled; they start in the next frame. During a frame the load waits for the frame's
    // safe point. Unknown names are logged and ignored.
    void RegisterScreen(std::string name, Screen::Builder builder);
    bool LoadScreen(std::string_view name);
    void ReloadScreen();
    Screen& ActiveScreen() { return *screen_; }
    const Screen& ActiveScreen() const { return *screen_; }
    // Keeps the element (moved to a root of its own, placement kept) alive across loads.
    void KeepAcrossLoads(Element& element);
    const Element::List& KeptRoots() const { return keptRoots_; }

    // Every root: the active screen's, then the kept ones.
    void ForEachRoot(const std::function<void(const Element&)>& visit) const;
    // By path from a root ("Root/Child"), screen roots first, then kept roots.
    Element* Find(std::string_view path) const;
    // The first element with this name anywhere, in tree order.
    Element* FindNamed(std::string_view name) const;
    // The first live component of type T in tree order; inactive ones only when asked.
    template <typename T>
    T* FindComponent(bool includeInactive = false) const;

    // Input from the device or a test, routed in the next frame's input phase, in order.
    void QueuePointer(PointerAction action, int pointerId, Float2 position);
    void QueueKeyDown(Key key) { keyboard_.Queue(key); }
    void QueueKeyUp(Key key) { keyboard_.QueueUp(key); }
    void QueueText(std::string_view utf8) { keyboard_.QueueText(utf8); }
    // A wheel turn over the screen point, in notches (see PointerEvent::scrollDelta).
    void QueueWheel(Float2 position, Float2 notches);
    // Raised in the input phase at every press, before its handlers, with the element hit
    // (nullptr for none); text inputs use it to lose focus.
    Event<Element*>& PointerPressed() { return pointerPressed_; }
    bool IsPointerPressed(int pointerId) const { return pointer_.IsPressed(pointerId); }
    // The topmost hit-testable element at the screen point: what DrawList::HitTest would
    // answer on a list built now, found from the tree without building one (TreeHitTest).
    Element* HitTest(Float2 screenPoint) const { return hitTest_.Find(*this, screenPoint); }
    // What pointer input hits at the screen point: HitTest's answer, or nothing when it lies
    // outside the topmost open modal panel.
    Element* HitTestForInput(Float2 screenPoint) const;

    // Modal panels (see ModalPanel). The topmost open panel, or nothing.
    ModalPanel* TopModal() const;
    // Whether a modal panel is open that the element is not inside of (its keys go elsewhere).
    bool IsCoveredByModal(const Element& element) const;
    // Raised in the input phase when Escape goes down and no modal panel is open: the game
    // opens its pause screen here.
    Event<>& PauseRequested() { return pauseRequested_; }
    // Internal, for ModalPanel: returns the opening order.
    std::uint64_t PanelOpened(ModalPanel& panel);
    void PanelClosed(ModalPanel& panel);

    // The one text input being edited (see InputField), or nothing. Focusing another ends the
    // first one's edit.
    InputField* TextFocus() const;
    void SetTextFocus(InputField* input);
    // Hides the platform's text entry now; during the input phase, at the end of the first
    // input phase with no pointer pressed, if no input has taken the focus by then (so a tap
    // that moves the focus from one input to another keeps a phone's keyboard up).
    void ReleaseTextEntry();

    // Runs a callback on the main thread in the services phase of the next frame. Safe from
    // any thread: the way devices deliver completions (HTTP, advertisements).
    void Post(std::function<void()> callback);
    // Called on the posting thread at each Post, so that a window sleeping until an event wakes
    // for the posted work. It must not post itself.
    void SetWakeUp(std::function<void()> wakeUp) {
        std::lock_guard lock(postedMutex_);
        wakeUp_ = std::move(wakeUp);
    }
    // Raised once per frame in the services phase; devices subscribe to poll their work.
    Event<>& FramePoll() { return framePoll_; }
    // Whether a device polls each frame (FramePoll has subscribers): a window then wakes now
    // and then even when nothing else is due.
    bool HasPollingDevices() const { return framePoll_.SubscriberCount() > 0; }

    // Real seconds until a frame would have work to do if no input came: 0 when the next frame
    // changes something (posted callbacks, queued input, components waiting to start, a
    // screen load, a routine waiting for the next frame or on a condition, a component that
    // animates on its own: Component::IsAnimating); else the time left of the earliest timed
    // wait or delayed destroy (game-time ones at the current time scale, never at scale 0);
    // a held key's next repeat; infinity when nothing is scheduled. The window sleeps that long, or
    // until input comes, instead of drawing frames in which nothing would change. Main thread,
    // between frames.
    float SecondsUntilWork() const;
    bool IsAnimating() const { return SecondsUntilWork() <= 0; }

    // Rebuilds and returns the engine's draw list (valid until the next call). The renderer
    // calls it once per frame after Tick; pointer input never needs it (HitTest).
    const DrawList& BuildDrawList() const {
        drawList_.Rebuild(*this);
        return drawList_;
    }
    // The main camera's clear colour (black without a camera).
    ColorRgba ClearColor() const;

    // Components made inside a scope are awoken and enabled when the outermost scope ends, after
    // the whole tree has been built. Templates and screen builders run inside one.
    class ConstructionScope {
    public:
        ConstructionScope();
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;
    };

    std::size_t ElementCount() const;

    // A count bumped at every change of the screen's structure that hit testing sees: an
    // element made, destroyed, moved (parent, sibling place, kept) or shown/hidden; a
    // component attached, removed, or becoming enabled and active or not; a layer's sort order
    // or override sorting, a graphic's raycast target; a screen load. Rectangles moving do not
    // count. Main thread.
    std::uint64_t StructureStamp() const { return structureStamp_; }
    // A change anywhere: the hit test's pass over the tree is made again whole.
    void NoteStructureChanged() {
        ++structureStamp_;
        hitTest_.NoteChangedEverywhere();
    }
    // A change at this element (its components, its place, shown or hidden): only its subtree
    // is passed over again.
    void NoteStructureChanged(const Element& where) {
        ++structureStamp_;
        hitTest_.NoteChangedAt(where);
    }
    // A change of this component (attached, removed, enabled or disabled, a value a hit
    // depends on); nothing for the hit test unless it is a kind that test looks for.
    void NoteStructureChanged(const Component& where) {
        ++structureStamp_;
        hitTest_.NoteChangedAt(where);
    }
    // An element just made, with no component or child yet: nothing it holds can be hit.
    void NoteEmptyElementMade() { ++structureStamp_; }
    // The element and its subtree have been destroyed (their memory is still there).
    void NoteElementDestroyed(const Element& element) {
        ++structureStamp_;
        hitTest_.NoteDestroyed(element);
    }

private:
    static inline Engine* current_ = nullptr;

    friend class Element;
    friend class Component;
    friend class Screen;

    struct DelayedDestroy {
        WeakRef<Element> element;
        float seconds = 0;
        float elapsed = 0;
        std::uint64_t requestedInFrame = 0;
    };

    void ComponentAttached(Component& component);
    void TryAwake(Component& component);
    void Refresh(Component& component);
    // The same for a live, awoken component whose element is known to be shown or not.
    void Refresh(Component& component, bool elementActive);
    void RefreshSubtree(Element& root);
    void DestroyElement(Element& element);
    void DestroyComponent(Component& component);
    void DestroyLater(Element& element, float seconds);
    void Bury(std::unique_ptr<Element> element) { deadElements_.push_back(std::move(element)); }
    void Bury(std::unique_ptr<Component> component) {
        deadComponents_.push_back(std::move(component));
    }

    void RunPosted();
    void RunStarts();
    void RunUpdates();
    void RebuildUpdateOrder();
    // Whether a is updated before b: tree order (screen roots, then kept roots; an element's
    // components, in their order, before its children).
    bool ComesBefore(const Component& a, const Component& b) const;
    // A started component that may update joins the update list at its place in tree order.
    // During the Start phase newcomers are gathered and placed together when it ends
    // (JoinBatch); the list comes out the same as with one insert each.
    void JoinUpdates(Component& component);
    // Whether components of this one's type are known to have no Update of their own: the base
    // one ran for one of them. Such a component never joins the list (its first Update would
    // only find that out); the answer holds for every component of the type.
    bool IsStepless(const Component& component) const;
    void NoteStepless(const Component& component);
    void InsertInOrder(Component& component);
    void JoinBatch();
    // The element has a new parent or sibling place: the list is put in order again before the
    // next Update phase if a listed component lies in its subtree.
    void ElementMoved(const Element& element);
    void RunDelayedDestroys();
    void RunLateUpdates();
    void RouteEscape();
    void SafePoint();
    // Frees the memory of destroyed objects (nothing may point at them afterwards).
    void ReleaseDead();
    void NoteDestroyed(Component& component);
    void BuildScreen(const std::string& name);
    void DestroyRoots(Element::List& roots);

    EngineSettings settings_;
    GameClock clock_;
    RoutineScheduler routines_;
    Keyboard keyboard_;
    PointerRouter pointer_;
    std::unique_ptr<Screen> screen_;
    Element::List keptRoots_;
    std::map<std::string, Screen::Builder, std::less<>> builders_;
    std::string pendingLoad_;
    bool inFrame_ = false;
    int constructionDepth_ = 0;
    // Plain pointers, not weak references (a weak reference gives its target a life token, an
    // allocation per component built): destroyed objects keep their memory until ReleaseDead,
    // which waits while pendingAwake_ is in use or a hold is on, and clears the queue's dead
    // entries.
    std::vector<Component*> pendingAwake_;
    int releaseHolds_ = 0;
    std::vector<Component*> startQueue_;
    // The Start round being run (kept for its capacity).
    std::vector<Component*> startBatch_;
    // Started components that update, in tree order: they join at Start or when resumed and
    // leave once destroyed, paused or found to have no Update of their own. A frame touches
    // only them; the order is worked out again only after a listed element has moved.
    std::vector<Component*> updateList_;
    std::vector<Component*> lateList_;
    bool updateOrderDirty_ = false;
    bool joiningInBatch_ = false;
    std::vector<Component*> batch_;
    // A hash table of type addresses, empty slots null (see IsStepless).
    std::vector<const std::type_info*> steplessTypes_;
    std::size_t steplessCount_ = 0;
    bool updating_ = false;
    std::size_t updateCursor_ = 0;
    bool stepperDestroyed_ = false;
    std::vector<PointerInput> pointerQueue_;
    // This frame's input while it is routed (Tick is not reentrant).
    std::vector<PointerInput> routedInput_;
    std::vector<DelayedDestroy> delayed_;
    mutable std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::function<void()> wakeUp_;
    Event<> framePoll_;
    Event<Element*> pointerPressed_;
    Event<> pauseRequested_;
    std::vector<WeakRef<ModalPanel>> panels_;
    std::uint64_t panelsOpened_ = 0;
    WeakRef<Component> textFocus_;
    bool routingInput_ = false;
    bool textEntryReleased_ = false;
    mutable DrawList drawList_;
    std::uint64_t structureStamp_ = 1;
    mutable TreeHitTest hitTest_;
    // Buffers kept for their capacity (see DestroyElement, RefreshSubtree).
    std::vector<Element*> destroyElements_;
    std::vector<Component*> destroyComponents_;
    std::vector<Component*> refreshScratch_;
    std::vector<std::unique_ptr<Element>> deadElements_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
};

template <typename T>
T* Engine::FindComponent(bool includeInactive) const {
    T* found = nullptr;
    ForEachRoot([&](const Element& root) {
        if (!found) {
            found = const_cast<Element&>(root).GetComponentInChildren<T>(includeInactive);
        }
    });
    return found;
}

}  // namespace sevenfold

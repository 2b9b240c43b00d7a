#include "platform/Engine.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <typeinfo>

#include "platform/Camera.hpp"
#include "platform/InputField.hpp"
#include "platform/Layer.hpp"
#include "platform/Log.hpp"
#include "platform/ModalPanel.hpp"
#include "platform/Services.hpp"

namespace sevenfold {
namespace {

// Rounds of Start per frame before the rest waits for the next frame (a Start that always
// makes a new component would otherwise never let the frame go on).
constexpr int kMaxStartRounds = 64;

void CollectSubtree(Element& root, std::vector<Element*>& out) {
    out.push_back(&root);
    for (const auto& child : root.Children()) {
        CollectSubtree(*child, out);
    }
}

void CollectComponents(const Element& root, std::vector<Component*>& out) {
    for (const auto& c : root.Components()) {
        out.push_back(c.get());
    }
    for (const auto& child : root.Children()) {
        CollectComponents(*child, out);
    }
}

Element* FindNamedIn(const Element::List& roots, std::string_view name) {
    for (const auto& root : roots) {
        if (root->IsAlive()) {
            if (Element* found = root->FindInSubtree(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(settings), pointer_(settings.dragThreshold), screen_(std::make_unique<Screen>("")) {
    assert(!current_ && "only one engine may exist at a time");
    current_ = this;
}

Engine::~Engine() {
    DestroyRoots(screen_->roots_);
    DestroyRoots(keptRoots_);
    routines_.StopAll();
    ReleaseDead();
    current_ = nullptr;
}

Engine::ConstructionScope::ConstructionScope() {
    ++Current().constructionDepth_;
}

Engine::ConstructionScope::~ConstructionScope() {
    Engine& engine = Current();
    if (--engine.constructionDepth_ > 0) {
        return;
    }
    // Awake may build more (inside its own scopes), which appends to the list. Nothing is
    // released meanwhile (ReleaseDead waits), so a component destroyed by an earlier Awake is
    // still there to be passed over.
    ++engine.releaseHolds_;
    for (std::size_t i = 0; i < engine.pendingAwake_.size(); ++i) {
        Component* component = engine.pendingAwake_[i];
        if (component->IsAlive()) {
            engine.TryAwake(*component);
        }
    }
    --engine.releaseHolds_;
    engine.pendingAwake_.clear();
}

void Engine::Tick(float realDeltaSeconds) {
    assert(!inFrame_ && "Tick is not reentrant");
    inFrame_ = true;
    clock_.Advance(realDeltaSeconds);
    routines_.SetCurrentFrame(clock_.FrameCount());

    RunPosted();
    framePoll_.Raise();

    keyboard_.BeginFrame(clock_.UnscaledDeltaTime());
    RouteEscape();
    // Input queued while routing waits for the next frame. The two buffers trade places, so
    // neither is given up and made again each frame.
    routedInput_.swap(pointerQueue_);
    routingInput_ = true;
    for (const PointerInput& input : routedInput_) {
        pointer_.Handle(input, *this);
    }
    routingInput_ = false;
    routedInput_.clear();
    if (textEntryReleased_ && (TextFocus() || !pointer_.AnyPressed())) {
        textEntryReleased_ = false;
        if (!TextFocus()) {
            Services::Keyboard().Hide();
        }
    }

    RunStarts();
    RunUpdates();
    routines_.ResumeDue(clock_.FrameCount(), clock_.DeltaTime(), clock_.UnscaledDeltaTime());
    RunDelayedDestroys();
    RunLateUpdates();
    inFrame_ = false;
    SafePoint();
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(postedMutex_);
        callbacks.swap(posted_);
    }
    for (auto& callback : callbacks) {
        callback();
    }
}

void Engine::Post(std::function<void()> callback) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(callback));
    if (wakeUp_) {
        wakeUp_();
    }
}

void Engine::QueuePointer(PointerAction action, int pointerId, Float2 position) {
    pointerQueue_.push_back({action, pointerId, position, {}});
}

void Engine::RunStarts() {
    joiningInBatch_ = true;
    for (int round = 0; round < kMaxStartRounds && !startQueue_.empty(); ++round) {
        startBatch_.swap(startQueue_);
        for (Component* component : startBatch_) {
            if (component == nullptr || !component->IsAlive()) {
                continue;
            }
            component->startQueued_ = false;
            if (component->enabledActive_ && !component->started_) {
                component->started_ = true;
                component->Start();
                JoinUpdates(*component);
                if (component->lateUpdate_) {
                    lateList_.push_back(component);
                }
            }
        }
        startBatch_.clear();
    }
    joiningInBatch_ = false;
    JoinBatch();
}

namespace {

int Depth(const Element* e) {
    int depth = 0;
    for (; e->Parent(); e = e->Parent()) {
        ++depth;
    }
    return depth;
}

// Whether a stands before b in a list holding both: one scan, ended by the first of the two.
template <typename T, typename List>
bool StandsBefore(const List& list, const T* a, const T* b) {
    for (const auto& entry : list) {
        if (entry.get() == a) {
            return true;
        }
        if (entry.get() == b) {
            return false;
        }
    }
    return false;
}

}  // namespace

bool Engine::ComesBefore(const Component& a, const Component& b) const {
    const Element* x = &a.GetElement();
    const Element* y = &b.GetElement();
    if (x == y) {
        return &a != &b && StandsBefore(x->components_, &a, &b);
    }
    int dx = Depth(x);
    int dy = Depth(y);
    // An element's own components come before everything below it.
    for (; dx > dy; --dx) {
        x = x->Parent();
        if (x == y) {
            return false;
        }
    }
    for (; dy > dx; --dy) {
        y = y->Parent();
        if (y == x) {
            return true;
        }
    }
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    if (!x->Parent()) {
        // Screen roots come before kept roots.
        const bool xKept = x->container_ == &keptRoots_;
        const bool yKept = y->container_ == &keptRoots_;
        if (xKept != yKept) {
            return yKept;
        }
    }
    return StandsBefore(*x->container_, x, y);
}

void Engine::RebuildUpdateOrder() {
    updateOrderDirty_ = false;
    std::stable_sort(
        updateList_.begin(), updateList_.end(),
        [this](const Component* a, const Component* b) { return ComesBefore(*a, *b); });
}

void Engine::JoinUpdates(Component& component) {
    if (component.stepping_ || component.noFrameStep_ || component.updatesPaused_ ||
        !component.started_ || !component.IsAlive() || component.destroying_) {
        return;
    }
    if (IsStepless(component)) {
        // What its first Update would find: it has none of its own.
        component.noFrameStep_ = true;
        return;
    }
    component.stepping_ = true;
    if (joiningInBatch_) {
        batch_.push_back(&component);
        return;
    }
    InsertInOrder(component);
}

void Engine::InsertInOrder(Component& component) {
    // With destroyed components still listed the order of the list is not to be trusted.
    if (updateOrderDirty_ || stepperDestroyed_) {
        updateList_.push_back(&component);
        updateOrderDirty_ = true;
        return;
    }
    const auto at =
        updateList_.empty() || ComesBefore(*updateList_.back(), component)
            ? updateList_.end()
            : std::upper_bound(updateList_.begin(), updateList_.end(), &component,
                               [this](const Component* newcomer, const Component* listed) {
                                   return ComesBefore(*newcomer, *listed);
                               });
    const auto index = static_cast<std::size_t>(at - updateList_.begin());
    updateList_.insert(at, &component);
    // Joining ahead of the component updating now: that one moves down a place. Joining
    // behind it, the newcomer gets this frame's Update, as if it had never left.
    if (updating_ && index <= updateCursor_) {
        ++updateCursor_;
    }
}

namespace {

// A batch at least this large, and at least as large as the list, is placed by one walk of
// the tree instead of one ordered insert each (the result is the same list): a screen load's
// components joining, not a few views made during play.
constexpr std::size_t kWalkedBatch = 64;

}  // namespace

void Engine::JoinBatch() {
    if (batch_.empty()) {
        return;
    }
    std::vector<Component*> batch = std::move(batch_);
    batch_.clear();
    // Those destroyed since they started never join (as if they had joined and left).
    std::erase_if(batch, [](Component* c) {
        if (!c->IsAlive() || c->destroying_) {
            c->stepping_ = false;
            return true;
        }
        return false;
    });
    if (updateOrderDirty_ || stepperDestroyed_) {
        updateList_.insert(updateList_.end(), batch.begin(), batch.end());
        updateOrderDirty_ = !batch.empty() || updateOrderDirty_;
        return;
    }
    if (batch.size() < kWalkedBatch || batch.size() < updateList_.size()) {
        for (Component* c : batch) {
            InsertInOrder(*c);
        }
        return;
    }
    // The listed components and the newcomers are exactly the live steppers of the tree, and
    // the list is in tree order: one walk lists them all in order.
    std::vector<Component*> ordered;
    ordered.reserve(updateList_.size() + batch.size());
    const auto collect = [&ordered](const auto& self, const Element& element) -> void {
        for (const auto& c : element.components_) {
            if (c->stepping_ && c->IsAlive()) {
                ordered.push_back(c.get());
            }
        }
        for (const auto& child : element.children_) {
            self(self, *child);
        }
    };
    ForEachRoot([&](const Element& root) { collect(collect, root); });
    assert(ordered.size() == updateList_.size() + batch.size());
    updateList_ = std::move(ordered);
}

namespace {

// The first slot to try for a type in the table of stepless types (a power of two in size).
std::size_t SlotOf(const std::type_info* type, std::size_t mask) {
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((bits >> 3) ^ (bits >> 11)) & mask;
}

}  // namespace

bool Engine::IsStepless(const Component& component) const {
    if (steplessTypes_.empty()) {
        return false;
    }
    const std::type_info* type = &typeid(component);
    const std::size_t mask = steplessTypes_.size() - 1;
    for (std::size_t i = SlotOf(type, mask);; i = (i + 1) & mask) {
        if (steplessTypes_[i] == type) {
            return true;
        }
        if (steplessTypes_[i] == nullptr) {
            return false;
        }
    }
}

void Engine::NoteStepless(const Component& component) {
    if (IsStepless(component)) {
        return;
    }
    const auto place = [this](const std::type_info* type) {
        const std::size_t mask = steplessTypes_.size() - 1;
        std::size_t i = SlotOf(type, mask);
        while (steplessTypes_[i]) {
            i = (i + 1) & mask;
        }
        steplessTypes_[i] = type;
    };
    // Kept at most half full, so that a probe soon meets an empty slot.
    if (2 * (steplessCount_ + 1) > steplessTypes_.size()) {
        const std::vector<const std::type_info*> known = std::move(steplessTypes_);
        steplessTypes_.assign(std::max<std::size_t>(64, 2 * known.size()), nullptr);
        for (const std::type_info* type : known) {
            if (type) {
                place(type);
            }
        }
    }
    place(&typeid(component));
    ++steplessCount_;
}

void Engine::ElementMoved(const Element& element) {
    NoteStructureChanged(element);
    if (updateOrderDirty_) {
        return;
    }
    for (Component* c : updateList_) {
        for (const Element* e = &c->GetElement(); e; e = e->Parent()) {
            if (e == &element) {
                updateOrderDirty_ = true;
                return;
            }
        }
    }
}

void Engine::RunUpdates() {
    // Leaving the list keeps the order of the rest.
    std::erase_if(updateList_, [](Component* c) {
        if (c->noFrameStep_ || c->updatesPaused_ || !c->IsAlive()) {
            c->stepping_ = false;
            return true;
        }
        return false;
    });
    if (updateOrderDirty_) {
        RebuildUpdateOrder();
    }
    // Destroyed components keep their memory until the safe point, so the list stays valid.
    // Disabled and hidden components stay listed (in order) and are passed over.
    updating_ = true;
    for (updateCursor_ = 0; updateCursor_ < updateList_.size(); ++updateCursor_) {
        Component* component = updateList_[updateCursor_];
        if (component->IsAlive() && component->enabledActive_ && !component->noFrameStep_ &&
            !component->updatesPaused_) {
            component->Update();
            if (component->noFrameStep_) {
                NoteStepless(*component);
            }
        }
    }
    updating_ = false;
}

void Engine::RunDelayedDestroys() {
    const std::uint64_t frame = clock_.FrameCount();
    std::vector<Element*> due;
    for (auto& entry : delayed_) {
        if (!entry.element || entry.requestedInFrame >= frame) {
            continue;
        }
        entry.elapsed += clock_.DeltaTime();
        if (entry.elapsed >= entry.seconds) {
            due.push_back(entry.element.Get());
            entry.element.Reset();
        }
    }
    std::erase_if(delayed_, [](const DelayedDestroy& entry) { return !entry.element; });
    for (Element* element : due) {
        if (element->IsAlive()) {
            DestroyElement(*element);
        }
    }
}

void Engine::RunLateUpdates() {
    if (lateList_.empty()) {
        return;
    }
    // Few components take this phase (layout groups, scroll views): their order is worked out
    // each frame, children before their parents, so that a group places already placed rows.
    std::erase_if(lateList_, [](const Component* c) { return !c->IsAlive(); });
    std::stable_sort(
        lateList_.begin(), lateList_.end(),
        [this](const Component* a, const Component* b) { return ComesBefore(*a, *b); });
    for (auto it = lateList_.rbegin(); it != lateList_.rend(); ++it) {
        Component* component = *it;
        if (component->IsAlive() && component->enabledActive_) {
            component->LateUpdate();
        }
    }
}

void Engine::RouteEscape() {
    if (!keyboard_.IsDown(Key::Escape)) {
        return;
    }
    keyboard_.Consume(Key::Escape);
    if (ModalPanel* top = TopModal()) {
        if (top->closable) {
            top->Close();
        }
        return;
    }
    pauseRequested_.Raise();
}

namespace {

// The sort order a panel is drawn at: that of the first override-sorting layer above it, else
// of its root-most layer.
int DrawnSortOrder(const Element& element) {
    int order = 0;
    for (const Element* e = &element; e; e = e->Parent()) {
        if (const Layer* layer = e->GetComponent<Layer>(); layer && layer->IsActiveAndEnabled()) {
            order = layer->SortOrder();
            if (layer->OverrideSorting()) {
                break;
            }
        }
    }
    return order;
}

}  // namespace

std::uint64_t Engine::PanelOpened(ModalPanel& panel) {
    std::erase_if(panels_, [&](const WeakRef<ModalPanel>& p) { return !p || p.Get() == &panel; });
    panels_.emplace_back(panel);
    // A text input that the new panel covers stops taking the typing.
    if (InputField* focused = TextFocus()) {
        if (TopModal() == &panel && !focused->GetElement().IsInside(panel.GetElement())) {
            focused->EndEdit();
        }
    }
    return ++panelsOpened_;
}

void Engine::PanelClosed(ModalPanel& panel) {
    std::erase_if(panels_, [&](const WeakRef<ModalPanel>& p) { return !p || p.Get() == &panel; });
}

ModalPanel* Engine::TopModal() const {
    ModalPanel* top = nullptr;
    int topOrder = 0;
    for (const auto& ref : panels_) {
        ModalPanel* panel = ref.Get();
        if (!panel || !panel->IsOpen()) {
            continue;
        }
        const int order = DrawnSortOrder(panel->GetElement());
        if (!top || order > topOrder ||
            (order == topOrder && panel->OpenedAt() > top->OpenedAt())) {
            top = panel;
            topOrder = order;
        }
    }
    return top;
}

bool Engine::IsCoveredByModal(const Element& element) const {
    const ModalPanel* top = TopModal();
    return top && !element.IsInside(top->GetElement());
}

Element* Engine::HitTestForInput(Float2 screenPoint) const {
    Element* hit = HitTest(screenPoint);
    if (hit && IsCoveredByModal(*hit)) {
        return nullptr;
    }
    return hit;
}

InputField* Engine::TextFocus() const {
    return static_cast<InputField*>(textFocus_.Get());
}

void Engine::SetTextFocus(InputField* input) {
    textFocus_ = input;
}

void Engine::ReleaseTextEntry() {
    if (routingInput_) {
        textEntryReleased_ = true;
    } else {
        Services::Keyboard().Hide();
    }
}

void Engine::QueueWheel(Float2 position, Float2 notches) {
    pointerQueue_.push_back({PointerAction::Wheel, 0, position, notches});
}

void Engine::SafePoint() {
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        BuildScreen(name);
    }
    ReleaseDead();
}

void Engine::ReleaseDead() {
    // Lists of components to awake or refresh hold plain pointers: while one is filled or
    // worked through, the dead wait for a later release.
    if (constructionDepth_ > 0 || releaseHolds_ > 0) {
        return;
    }
    // Every destroyed object is buried here until released, so with none buried the lists
    // below hold no dead entry: most frames destroy nothing and need no pass over them.
    if (deadElements_.empty() && deadComponents_.empty()) {
        return;
    }
    // A queued component destroyed before its Start leaves an empty place, so the queue still
    // reads as work for the next frame, as it did before the memory went.
    for (Component*& queued : startQueue_) {
        if (queued != nullptr && !queued->IsAlive()) {
            queued = nullptr;
        }
    }
    if (stepperDestroyed_) {
        // Taking out entries keeps the order of the rest.
        stepperDestroyed_ = false;
        std::erase_if(updateList_, [](Component* c) { return !c->IsAlive(); });
    }
    std::erase_if(lateList_, [](const Component* c) { return !c->IsAlive(); });
    deadComponents_.clear();
    deadElements_.clear();
}

void Engine::NoteDestroyed(Component& component) {
    NoteStructureChanged(component);
    if (component.stepping_) {
        stepperDestroyed_ = true;
    }
}

void Engine::RegisterScreen(std::string name, Screen::Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::LoadScreen(std::string_view name) {
    if (!builders_.contains(name)) {
        Log::Error("Engine: no screen named \"" + std::string(name) + "\" is registered");
        return false;
    }
    if (inFrame_) {
        pendingLoad_ = std::string(name);
        return true;
    }
    BuildScreen(std::string(name));
    ReleaseDead();
    return true;
}

void Engine::ReloadScreen() {
    LoadScreen(screen_->Name());
}

void Engine::BuildScreen(const std::string& name) {
    DestroyRoots(screen_->roots_);
    ReleaseDead();
    screen_ = std::make_unique<Screen>(name);
    NoteStructureChanged();
    ConstructionScope scope;
    builders_.at(name)(*screen_);
}

void Engine::DestroyRoots(Element::List& roots) {
    // Destroying detaches each root from the list.
    while (!roots.empty()) {
        Element* root = roots.back().get();
        if (root->IsAlive()) {
            DestroyElement(*root);
        } else {
            Bury(root->DetachFromContainer());
        }
    }
}

void Engine::KeepAcrossLoads(Element& element) {
    if (!element.IsAlive()) {
        return;
    }
    if (element.Parent()) {
        element.SetParent(nullptr, true);
    }
    if (element.container_ == &keptRoots_) {
        return;
    }
    std::unique_ptr<Element> owned = element.DetachFromContainer();
    element.container_ = &keptRoots_;
    keptRoots_.push_back(std::move(owned));
    ElementMoved(element);
}

void Engine::ForEachRoot(const std::function<void(const Element&)>& visit) const {
    for (const auto& root : screen_->roots_) {
        if (root->IsAlive()) {
            visit(*root);
        }
    }
    for (const auto& root : keptRoots_) {
        if (root->IsAlive()) {
            visit(*root);
        }
    }
}

Element* Engine::Find(std::string_view path) const {
    if (Element* found = Screen::FindPath(screen_->roots_, path)) {
        return found;
    }
    return Screen::FindPath(keptRoots_, path);
}

Element* Engine::FindNamed(std::string_view name) const {
    if (Element* found = FindNamedIn(screen_->roots_, name)) {
        return found;
    }
    return FindNamedIn(keptRoots_, name);
}

ColorRgba Engine::ClearColor() const {
    if (const Camera* camera = FindComponent<Camera>()) {
        return camera->ClearColor();
    }
    return ColorRgba::Black();
}

namespace {

bool AnimatesOnItsOwn(const Element& element) {
    if (!element.IsAlive() || !element.ActiveSelf()) {
        return false;
    }
    for (const auto& c : element.Components()) {
        if (c->IsAlive() && c->HasStarted() && c->IsActiveAndEnabled() && c->IsAnimating()) {
            return true;
        }
    }
    for (const auto& child : element.Children()) {
        if (AnimatesOnItsOwn(*child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

float Engine::SecondsUntilWork() const {
    {
        std::lock_guard lock(postedMutex_);
        if (!posted_.empty()) {
            return 0;
        }
    }
    if (!pointerQueue_.empty() || keyboard_.HasQueued() || !startQueue_.empty() ||
        !pendingLoad_.empty()) {
        return 0;
    }
    float soonest =
        std::min(routines_.SecondsUntilDue(clock_.TimeScale()), keyboard_.SecondsUntilRepeat());
    if (soonest <= 0) {
        return 0;
    }
    bool animating = false;
    ForEachRoot([&](const Element& root) { animating = animating || AnimatesOnItsOwn(root); });
    if (animating) {
        return 0;
    }
    if (clock_.TimeScale() > 0) {
        for (const auto& entry : delayed_) {
            if (entry.element) {
                soonest = std::min(
                    soonest, std::max(0.0f, entry.seconds - entry.elapsed) / clock_.TimeScale());
            }
        }
    }
    return soonest;
}

std::size_t Engine::ElementCount() const {
    std::size_t count = 0;
    std::function<void(const Element&)> visit = [&](const Element& e) {
        ++count;
        for (const auto& child : e.Children()) {
            visit(*child);
        }
    };
    ForEachRoot(visit);
    return count;
}

// Lifecycle --------------------------------------------------------------------------------

void Engine::ComponentAttached(Component& component) {
    NoteStructureChanged(component);
    if (component.element_->IsDestroying()) {
        component.MarkDestroyed();
        return;
    }
    if (constructionDepth_ > 0) {
        pendingAwake_.push_back(&component);
        return;
    }
    TryAwake(component);
}

void Engine::TryAwake(Component& component) {
    if (component.awoken_ || component.destroying_ || !component.IsAlive() ||
        constructionDepth_ > 0 || !component.element_->ActiveInHierarchy()) {
        return;
    }
    component.awoken_ = true;
    const std::uint64_t stamp = structureStamp_;
    component.Awake();
    // Nothing was shown, hidden, moved or destroyed meanwhile: the element is still shown.
    if (structureStamp_ == stamp) {
        Refresh(component, true);
    } else {
        Refresh(component);
    }
}

void Engine::Refresh(Component& component) {
    if (component.destroying_ || !component.IsAlive() || !component.awoken_) {
        return;
    }
    Refresh(component, component.element_->ActiveInHierarchy());
}

void Engine::Refresh(Component& component, bool elementActive) {
    const bool wanted = component.enabled_ && elementActive;
    if (!elementActive) {
        component.StopAllRoutines();
    }
    if (wanted == component.enabledActive_) {
        return;
    }
    component.enabledActive_ = wanted;
    NoteStructureChanged(component);
    if (wanted) {
        if (!component.started_ && !component.startQueued_) {
            component.startQueued_ = true;
            startQueue_.push_back(&component);
        }
        component.OnEnable();
    } else {
        component.OnDisable();
    }
}

void Engine::RefreshSubtree(Element& root) {
    // A subtree with no awoken component has nothing to refresh while a build runs (nothing
    // is awoken before its end) or while it is hidden (nothing hidden is awoken): one just
    // built being hidden as described, a hidden template copy being hidden.
    if (constructionDepth_ > 0 || !root.ActiveInHierarchy()) {
        const auto awoken = [](const auto& self, const Element& element) -> bool {
            for (const auto& c : element.components_) {
                if (c->awoken_) {
                    return true;
                }
            }
            for (const auto& child : element.children_) {
                if (self(self, *child)) {
                    return true;
                }
            }
            return false;
        };
        if (!awoken(awoken, root)) {
            return;
        }
    }
    // Plain pointers: the callbacks may destroy components, whose memory stays until the hold
    // ends. The buffer is borrowed (a callback may refresh another subtree meanwhile).
    std::vector<Component*> components = std::move(refreshScratch_);
    components.clear();
    CollectComponents(root, components);
    ++releaseHolds_;
    for (Component* component : components) {
        if (component->IsAlive()) {
            if (component->awoken_) {
                Refresh(*component);
            } else {
                TryAwake(*component);
            }
        }
    }
    --releaseHolds_;
    components.clear();
    refreshScratch_ = std::move(components);
}

void Engine::DestroyElement(Element& element) {
    if (!element.IsAlive() || element.destroying_) {
        return;
    }
    // Buffers borrowed from the engine so that a screen's teardown allocates none; a callback
    // that destroys more meanwhile makes its own.
    std::vector<Element*> elements = std::move(destroyElements_);
    std::vector<Component*> components = std::move(destroyComponents_);
    elements.clear();
    components.clear();
    CollectSubtree(element, elements);
    for (Element* e : elements) {
        e->destroying_ = true;
        for (const auto& c : e->components_) {
            if (!c->destroying_ && c->IsAlive()) {
                c->destroying_ = true;
                components.push_back(c.get());
            }
        }
    }
    for (Component* c : components) {
        // Most components run no routine: no call for them.
        if (!c->routines_.empty()) {
            c->StopAllRoutines();
        }
        c->listeners_.clear();
    }
    for (Component* c : components) {
        if (c->enabledActive_) {
            c->enabledActive_ = false;
            NoteStructureChanged(*c);
            c->OnDisable();
        }
    }
    for (Component* c : components) {
        if (c->awoken_) {
            c->OnDestroy();
        }
        c->MarkDestroyed();
        NoteDestroyed(*c);
    }
    for (Element* e : elements) {
        e->MarkDestroyed();
    }
    Bury(element.DetachFromContainer());
    NoteElementDestroyed(element);
    destroyElements_ = std::move(elements);
    destroyComponents_ = std::move(components);
}

void Engine::DestroyComponent(Component& component) {
    if (component.destroying_ || !component.IsAlive()) {
        return;
    }
    component.destroying_ = true;
    component.StopAllRoutines();
    component.listeners_.clear();
    if (component.enabledActive_) {
        component.enabledActive_ = false;
        NoteStructureChanged(component);
        component.OnDisable();
    }
    if (component.awoken_) {
        component.OnDestroy();
    }
    component.MarkDestroyed();
    NoteDestroyed(component);
    auto& list = component.element_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            Bury(std::move(owned));
            return;
        }
    }
}

void Engine::DestroyLater(Element& element, float seconds) {
    delayed_.push_back({WeakRef<Element>(element), seconds, 0, clock_.FrameCount()});
}

}  // namespace sevenfold

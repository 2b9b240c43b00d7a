#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScreenKit.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Template.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {
namespace {

using testing::LifecycleProbe;
using Log = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    Log log;  // outlives the runner: components log while the engine shuts down
    HeadlessRunner runner;
    Element& root = runner.GetEngine().ActiveScreen().CreateRoot("Root");
};

TEST_F(Lifecycle, AwakeAndEnableAtOnceStartAndUpdateInTheNextFrame) {
    root.AddComponent<LifecycleProbe>(log, "a");
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
    runner.Frame();
    runner.Frame();
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST_F(Lifecycle, HiddenElementGetsNoFrameStepAndStartWaitsUntilShown) {
    Element& hidden = root.CreateChild("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<LifecycleProbe>(log, "h");
    runner.Frames(2);
    EXPECT_TRUE(log.empty());

    hidden.SetActive(true);
    runner.Frame();
    hidden.SetActive(false);
    runner.Frame();
    EXPECT_EQ(log, (Log{"h:Awake", "h:OnEnable", "h:Start", "h:Update", "h:OnDisable"}));
}

// Moving an element enables or disables its components only when it goes from a hidden parent
// to a shown one or back; between two of a kind nothing is called.
TEST_F(Lifecycle, ReparentingEnablesOrDisablesOnlyWhenShownChanges) {
    struct Case {
        bool fromShown, toShown;
        Log expected;
    };
    const Case cases[] = {
        {true, true, {}},
        {true, false, {"m:OnDisable"}},
        {false, true, {"m:Awake", "m:OnEnable"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fromShown ? "shown" : "hidden") + " to " +
                     (c.toShown ? "shown" : "hidden"));
        Element& from = root.CreateChild("From");
        Element& to = root.CreateChild("To");
        from.SetActive(c.fromShown);
        to.SetActive(c.toShown);
        Element& moved = from.CreateChild("Moved");
        moved.AddComponent<LifecycleProbe>(log, "m");
        runner.Frame();
        log.clear();
        moved.SetParent(&to, false);
        EXPECT_EQ(log, c.expected);
        from.Destroy();
        to.Destroy();
        runner.Frame();
        log.clear();
    }
}

// Made during an Update, a component starts in the next frame, never updating before it.
class Spawner : public Component {
public:
    Spawner(Log& log, int spawnInFrame) : log_(&log), spawnInFrame_(spawnInFrame) {}

protected:
    void Update() override {
        if (++frame_ == spawnInFrame_) {
            GetElement().CreateChild("Spawned").AddComponent<LifecycleProbe>(*log_, "s");
        }
    }

private:
    Log* log_;
    int spawnInFrame_;
    int frame_ = 0;
};

TEST_F(Lifecycle, ComponentMadeDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    root.AddComponent<Spawner>(log, 1);
    runner.Frame();
    EXPECT_EQ(log, (Log{"s:Awake", "s:OnEnable"}));
    runner.Frame();
    EXPECT_EQ(log, (Log{"s:Awake", "s:OnEnable", "s:Start", "s:Update"}));
}

// Destroys its target during its own Update; the target comes later in tree order.
class Destroyer : public Component {
public:
    explicit Destroyer(Element& target) : target_(target) {}

protected:
    void Update() override {
        if (Element* target = target_.Get()) {
            target->Destroy();
        }
    }

private:
    WeakRef<Element> target_;
};

TEST_F(Lifecycle, DestroyingAnElementDuringAnotherUpdateIsSafe) {
    Element& victim = root.CreateChild("Victim");
    victim.CreateChild("Leaf").AddComponent<LifecycleProbe>(log, "leaf");
    auto& probe = victim.AddComponent<LifecycleProbe>(log, "v");
    WeakRef<LifecycleProbe> ref = probe;
    root.AddComponent<Destroyer>(victim);
    runner.Frame();  // starts everything; the destroyer runs first and kills the victim
    runner.Frame();

    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsDestroyed());
    EXPECT_EQ(root.FindChild("Victim"), nullptr);
    // Started in the first frame's Start phase; destroyed before its first Update.
    EXPECT_EQ(log,
              (Log{"leaf:Awake", "leaf:OnEnable", "v:Awake", "v:OnEnable", "leaf:Start", "v:Start",
                   "v:OnDisable", "leaf:OnDisable", "v:OnDestroy", "leaf:OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTimeFromTheNextFrame) {
    runner.SetFrameSeconds(0.1f);
    Element& doomed = root.CreateChild("Doomed");
    WeakRef<Element> ref = doomed;
    doomed.Destroy(0.25f);
    runner.Frames(2);
    EXPECT_TRUE(ref);
    runner.Frame();
    EXPECT_FALSE(ref);
}

// A template's components are awoken only after the builder has set their fields.
class Configured : public Component {
public:
    int value = 0;
    int seenInAwake = -1;

protected:
    void Awake() override { seenInAwake = value; }
};

TEST_F(Lifecycle, TemplateBuildsAFreshTreeAwokenAfterItsFieldsAreSet) {
    Template<Configured> tile("Tile", [](Element& e) -> Configured& {
        e.CreateChild("Label");
        auto& c = e.AddComponent<Configured>();
        c.value = 7;
        return c;
    });
    Configured* first = tile.Instantiate(root);
    Configured* second = tile.Instantiate(root);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->seenInAwake, 7);
    EXPECT_EQ(first->GetElement().Parent(), &root);
    EXPECT_NE(first->GetElement().FindChild("Label"), nullptr);
    EXPECT_EQ(second->GetElement().SiblingIndex(), 1);
}

TEST_F(Lifecycle, ReloadRebuildsTheScreenWhileKeptElementsCarryOn) {
    int builds = 0;
    runner.Register("Game", [&](Screen& screen) {
        ++builds;
        screen.CreateRoot("Board").AddComponent<LifecycleProbe>(log,
                                                                "board" + std::to_string(builds));
        if (builds == 1) {
            Element& manager = screen.CreateRoot("Manager");
            manager.AddComponent<LifecycleProbe>(log, "manager");
            runner.GetEngine().KeepAcrossLoads(manager);
        }
    });
    runner.Load("Game");
    WeakRef<Element> firstBoard = runner.Find("Board");
    log.clear();

    runner.GetEngine().ReloadScreen();  // outside a frame: at once
    EXPECT_FALSE(firstBoard);
    ASSERT_NE(runner.Find("Board"), nullptr);
    ASSERT_NE(runner.Find("Manager"), nullptr);
    runner.Frame();
    EXPECT_EQ(log, (Log{"board1:OnDisable", "board1:OnDestroy", "board2:Awake", "board2:OnEnable",
                        "board2:Start", "board2:Update", "manager:Update"}));
}

// Asks for a reload from inside a frame: it happens at the frame's safe point.
class Restarter : public Component {
protected:
    void Update() override { Engine::Current().ReloadScreen(); }
};

TEST_F(Lifecycle, ReloadRequestedDuringAFrameWaitsForTheEndOfTheFrame) {
    int builds = 0;
    runner.Register("Game", [&](Screen& screen) {
        ++builds;
        Element& e = screen.CreateRoot("Root");
        if (builds == 1) {
            e.AddComponent<Restarter>();
        }
        e.AddComponent<LifecycleProbe>(log, "p" + std::to_string(builds));
    });
    runner.Load("Game");
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(log, (Log{"p1:Awake", "p1:OnEnable", "p1:Start", "p1:Update", "p1:OnDisable",
                        "p1:OnDestroy", "p2:Awake", "p2:OnEnable"}));
}

// Reloads the screen outside a frame from its Awake, while the rest of its build still waits
// to be awoken: the old screen's memory goes while the engine still lists those components.
class ReloadingAwake : public Component {
protected:
    void Awake() override { Engine::Current().ReloadScreen(); }
};

TEST_F(Lifecycle, ComponentsDestroyedBeforeTheyAwakeOrStartArePassedOver) {
    int builds = 0;
    runner.Register("Game", [&](Screen& screen) {
        ++builds;
        Element& e = screen.CreateRoot("Root");
        if (builds == 1) {
            e.AddComponent<ReloadingAwake>();
        }
        e.AddComponent<LifecycleProbe>(log, "p" + std::to_string(builds));
    });
    Engine& engine = runner.GetEngine();
    // The reload inside the awaking: p1 was never awoken, so it gets no callback at all.
    engine.LoadScreen("Game");
    EXPECT_EQ(log, (Log{"p2:Awake", "p2:OnEnable"}));

    // p2 still waits for its Start when the reload frees it: only p3 starts.
    builds = 2;
    engine.ReloadScreen();
    runner.Frame();
    EXPECT_EQ(log, (Log{"p2:Awake", "p2:OnEnable", "p2:OnDisable", "p2:OnDestroy", "p3:Awake",
                        "p3:OnEnable", "p3:Start", "p3:Update"}));
}

TEST_F(Lifecycle, TreeQueriesFindByNameAndPathAndKeepSiblingOrder) {
    Element& a = root.CreateChild("A");
    Element& b = root.CreateChild("B");
    Element& c = root.CreateChild("C");
    a.CreateChild("Inner").CreateChild("Leaf");
    EXPECT_EQ(runner.Find("Root/A/Inner/Leaf"), a.Find("Inner/Leaf"));
    EXPECT_NE(runner.Find("Root/A/Inner/Leaf"), nullptr);
    EXPECT_EQ(runner.Find("Root/A/Missing"), nullptr);
    EXPECT_EQ(runner.GetEngine().FindNamed("Leaf"), a.Find("Inner/Leaf"));

    a.SetAsLastSibling();
    EXPECT_EQ(&root.Child(0), &b);
    EXPECT_EQ(&root.Child(2), &a);
    c.SetSiblingIndex(0);
    EXPECT_EQ(&root.Child(0), &c);
    EXPECT_EQ(a.SiblingIndex(), 2);
}

// Logs its Updates; can pause itself, and wakes another one from its own Update.
class Sleeper : public Component {
public:
    Sleeper(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
    void Pause() { PauseUpdates(); }
    void Resume() { ResumeUpdates(); }
    Sleeper* wakes = nullptr;

protected:
    void Update() override {
        log_->push_back(name_);
        if (wakes) {
            wakes->Resume();
        }
    }

private:
    Log* log_;
    std::string name_;
};

TEST_F(Lifecycle, UpdatesFollowTreeOrderThroughMovesPausesAndWakes) {
    Element& first = root.CreateChild("First");
    Element& second = root.CreateChild("Second");
    auto& a = first.AddComponent<Sleeper>(log, "a");
    auto& b = second.AddComponent<Sleeper>(log, "b");
    auto& c = second.CreateChild("Inner").AddComponent<Sleeper>(log, "c");
    runner.Frame();
    EXPECT_EQ(log, (Log{"a", "b", "c"}));

    log.clear();
    second.SetAsFirstSibling();
    runner.Frame();
    EXPECT_EQ(log, (Log{"b", "c", "a"}));

    // Paused components are passed over; one woken by an Update ahead of its place in the order
    // updates in that frame, one woken after its place waits for the next.
    log.clear();
    a.Pause();
    c.Pause();
    runner.Frame();
    EXPECT_EQ(log, (Log{"b"}));
    log.clear();
    b.wakes = &c;
    a.wakes = &b;
    a.Resume();
    b.Pause();
    runner.Frame();
    EXPECT_EQ(log, (Log{"a"}));  // a wakes b, which is passed already
    log.clear();
    runner.Frame();
    EXPECT_EQ(log, (Log{"b", "c", "a"}));  // b wakes c, which comes next

    log.clear();
    first.SetParent(&second.Child(0), false);
    runner.Frame();
    EXPECT_EQ(log, (Log{"b", "c", "a"}));
    first.SetParent(&second, false);
    log.clear();
    runner.Frame();
    EXPECT_EQ(log, (Log{"b", "c", "a"}));
    second.Child(0).SetAsLastSibling();
    log.clear();
    runner.Frame();
    EXPECT_EQ(log, (Log{"b", "a", "c"}));
}

// Has no Update of its own; the subclass has one.
class Still : public Component {};
class Moving : public Still {
public:
    explicit Moving(Log& log) : log_(&log) {}

protected:
    void Update() override { log_->push_back("moving"); }

private:
    Log* log_;
};

// A kind of component found to have no Update stays out of the frame from then on; its
// subclass that has one, and the components around them, update in tree order.
TEST_F(Lifecycle, AKindWithoutAnUpdateOfItsOwnLeavesTheFrameButNotItsSubclass) {
    root.AddComponent<Still>();
    runner.Frame();
    Element& later = root.CreateChild("Later");
    later.AddComponent<Still>();
    later.AddComponent<Moving>(log);
    later.AddComponent<Still>();
    root.AddComponent<Sleeper>(log, "root");
    root.AddComponent<Still>();
    later.CreateChild("Leaf").AddComponent<Sleeper>(log, "leaf");
    runner.Frames(2);
    EXPECT_EQ(log, (Log{"root", "moving", "leaf", "root", "moving", "leaf"}));
}

// A screen's worth of components starting in one frame, made in reverse tree order, around one
// that updates already and a kept root (which comes after the screen's roots).
TEST_F(Lifecycle, ManyComponentsStartingTogetherUpdateInTreeOrder) {
    Engine& engine = runner.GetEngine();
    Element& kept = engine.ActiveScreen().CreateRoot("Kept");
    kept.AddComponent<Sleeper>(log, "kept");
    engine.KeepAcrossLoads(kept);
    constexpr int kCount = 100;
    std::vector<Element*> rows;
    for (int i = 0; i < kCount; ++i) {
        rows.push_back(&root.CreateChild("Row" + std::to_string(i)));
    }
    rows[kCount / 2]->AddComponent<Sleeper>(log, "early");
    runner.Frame();
    log.clear();
    for (int i = kCount - 1; i >= 0; --i) {
        rows[i]->CreateChild("Cell").AddComponent<Sleeper>(log, std::to_string(i));
    }
    runner.Frame();
    Log expected;
    for (int i = 0; i < kCount; ++i) {
        if (i == kCount / 2) {
            expected.push_back("early");
        }
        expected.push_back(std::to_string(i));
    }
    expected.push_back("kept");
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace sevenfold

#include "platform/ComponentCast.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/HeadlessRunner.hpp"

namespace sevenfold {
namespace {

// An interface that is not the first base, so that its part lies away from the component's.
class ICounter {
public:
    virtual ~ICounter() = default;
    virtual int Count() const = 0;
};

class Plain : public Component {};
class Counting : public Component, public ICounter {
public:
    int Count() const override { return 1; }
    int own = 0;
};
// Derives twice: the interface comes in through Counting.
class CountingTwice : public Counting {
public:
    int Count() const override { return 2; }
    double more = 0;
};

// Several dynamic types through one table, each cast twice (the first learns, the second is
// answered from what was learnt); every answer must be the very pointer dynamic_cast gives.
TEST(ComponentCast, AnswersAsDynamicCastForHitsMissesAndInterfaces) {
    Plain plain;
    Counting counting;
    CountingTwice twice;
    const std::vector<Component*> components = {&plain, &counting, &twice};
    for (int round = 0; round < 2; ++round) {
        for (Component* c : components) {
            SCOPED_TRACE(std::string(typeid(*c).name()) + " round " + std::to_string(round));
            EXPECT_EQ(ComponentCast<ICounter>(c), dynamic_cast<ICounter*>(c));
            EXPECT_EQ(ComponentCast<Counting>(c), dynamic_cast<Counting*>(c));
            EXPECT_EQ(ComponentCast<CountingTwice>(c), dynamic_cast<CountingTwice*>(c));
            EXPECT_EQ(ComponentCast<Plain>(c), dynamic_cast<Plain*>(c));
            const Component* constant = c;
            EXPECT_EQ(ComponentCast<ICounter>(constant), dynamic_cast<const ICounter*>(c));
        }
    }
    EXPECT_EQ(ComponentCast<ICounter>(static_cast<Component*>(&twice))->Count(), 2);
    EXPECT_NE(static_cast<void*>(ComponentCast<ICounter>(static_cast<Component*>(&counting))),
              static_cast<void*>(&counting));
    EXPECT_EQ(ComponentCast<ICounter>(static_cast<Component*>(nullptr)), nullptr);
}

template <int N>
class Numbered : public Component, public ICounter {
public:
    int Count() const override { return N; }
};

template <int... N>
std::vector<std::unique_ptr<Component>> MakeNumbered(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<Component>> made;
    (made.push_back(std::make_unique<Numbered<N>>()), ...);
    return made;
}

// More dynamic types than a table keeps: the ones past its room are cast every time, and
// every answer stays right.
TEST(ComponentCast, TypesPastTheTablesRoomAreStillAnswered) {
    constexpr int kTypes = 70;
    static_assert(kTypes > component_cast::kKnownTypes);
    const auto components = MakeNumbered(std::make_integer_sequence<int, kTypes>{});
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kTypes; ++i) {
            ICounter* counter = ComponentCast<ICounter>(components[i].get());
            ASSERT_NE(counter, nullptr) << i;
            EXPECT_EQ(counter->Count(), i);
            EXPECT_EQ(ComponentCast<Plain>(components[i].get()), nullptr) << i;
        }
    }
}

// Each thread keeps its own answers; one that has never cast a type learns it for itself.
TEST(ComponentCast, AnotherThreadLearnsOnItsOwn) {
    Counting counting;
    Component* c = &counting;
    ICounter* here = ComponentCast<ICounter>(c);
    ICounter* there = nullptr;
    Plain* missThere = reinterpret_cast<Plain*>(1);
    std::thread([&] {
        there = ComponentCast<ICounter>(c);
        missThere = ComponentCast<Plain>(c);
    }).join();
    EXPECT_EQ(there, here);
    EXPECT_EQ(missThere, nullptr);
}

class ComponentLookup : public ::testing::Test {
protected:
    HeadlessRunner runner;
    Element& root = runner.GetEngine().ActiveScreen().CreateRoot("Root");
};

// A removed component is passed over, by the single and the many lookups.
TEST_F(ComponentLookup, DestroyedComponentIsPassedOver) {
    Counting& first = root.AddComponent<Counting>();
    CountingTwice& second = root.AddComponent<CountingTwice>();
    EXPECT_EQ(root.GetComponent<ICounter>(), &first);
    root.RemoveComponent(first);
    EXPECT_EQ(root.GetComponent<ICounter>(), static_cast<ICounter*>(&second));
    EXPECT_EQ(root.GetComponent<Counting>(), &second);
    EXPECT_EQ(root.GetComponents<ICounter>(), (std::vector<ICounter*>{&second}));
    EXPECT_EQ(root.GetComponentInParent<ICounter>(), static_cast<ICounter*>(&second));
    root.RemoveComponent(second);
    EXPECT_EQ(root.GetComponent<ICounter>(), nullptr);
    EXPECT_TRUE(root.GetComponents<ICounter>().empty());
}

// Which component a search of a subtree finds, with hidden and destroyed elements on the way:
// Root > Shown > Hidden(hidden) > Deep; Root > Gone (destroyed); Root > Last.
TEST_F(ComponentLookup, SearchOfChildrenSkipsHiddenAndDestroyedElements) {
    Element& shown = root.CreateChild("Shown");
    Element& hidden = shown.CreateChild("Hidden");
    Element& deep = hidden.CreateChild("Deep");
    Element& gone = root.CreateChild("Gone");
    Element& last = root.CreateChild("Last");
    hidden.SetActive(false);
    Counting& inDeep = deep.AddComponent<Counting>();
    gone.AddComponent<Counting>();
    gone.Destroy();
    Counting& inLast = last.AddComponent<Counting>();

    struct Case {
        Element* from;
        bool includeInactive;
        Counting* expected;
    };
    const Case cases[] = {
        {&root, false, &inLast},   // past the hidden subtree and the destroyed child
        {&root, true, &inDeep},    // into the hidden subtree, in tree order
        {&shown, false, nullptr},  // only the hidden subtree below
        {&deep, false, nullptr},   // shown itself, under a hidden ancestor
        {&deep, true, &inDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->Name() + (c.includeInactive ? " with inactive" : ""));
        EXPECT_EQ(c.from->GetComponentInChildren<Counting>(c.includeInactive), c.expected);
        EXPECT_EQ(c.from->GetComponentInChildren<ICounter>(c.includeInactive),
                  static_cast<ICounter*>(c.expected));
    }
}

}  // namespace
}  // namespace sevenfold

/*
 * Checks the order in which an event calls its listeners and what happens when listeners come and
 * go, also while a raise is running. Listeners are removed either by token or by a subscription
 * object that ends with its scope. Such an object may outlive its event, and resetting it then
 * must do no harm.
 */
#include "platform/Event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sevenfold {
namespace {

TEST(Event, RaisesInSubscriptionOrder) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int n) { calls.push_back("a" + std::to_string(n)); });
    event.Subscribe([&](int n) { calls.push_back("b" + std::to_string(n)); });
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(Event, UnsubscribingInsideRaiseSkipsTheRemovedCallback) {
    Event<> event;
    std::vector<int> calls;
    // Declared before the first callback, which captures it by reference and reads the real token
    // only when raised.
    Event<>::Token second = 0;
    event.Subscribe([&] {
        calls.push_back(1);
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(Event, SubscribingInsideRaiseTakesEffectNextRaise) {
    Event<> event;
    int added = 0;
    int self = 0;
    Event<>::Token token = 0;
    token = event.Subscribe([&] {
        ++self;
        event.Unsubscribe(token);  // removing itself mid-call must not free the running callback
        // Were the new callback run by the raise that adds it, added would already be 1 at the
        // first check.
        event.Subscribe([&] { ++added; });
    });
    event.Raise();
    EXPECT_EQ(added, 0);
    event.Raise();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 1);
}

// Removed listeners are taken out in batches: whatever the order of removals, and removals
// twice or inside a raise, the ones left are called once each in subscription order.
TEST(Event, ManyUnsubscribesLeaveTheRestInOrder) {
    Event<> event;
    std::vector<int> calls;
    std::vector<Event<>::Token> tokens;
    for (int i = 0; i < 40; ++i) {
        tokens.push_back(event.Subscribe([&calls, i] { calls.push_back(i); }));
    }
    for (int i = 0; i < 40; i += 3) {
        event.Unsubscribe(tokens[i]);
        event.Unsubscribe(tokens[i]);
    }
    // Takes out 38, 35 and so on down to 20, this time from the back; none is a multiple of 3, so
    // these are seven further removals.
    for (int i = 38; i >= 20; i -= 3) {
        event.Unsubscribe(tokens[i]);
    }
    event.Subscribe([&] {
        calls.push_back(100);
        // Listeners 1, 4 and so on up to 19 come earlier in the order, so this raise has already
        // called them and only the next one misses them.
        for (int i = 1; i < 20; i += 3) {
            event.Unsubscribe(tokens[i]);
        }
    });
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 != 0 && !(i >= 20 && (38 - i) % 3 == 0)) {
            expected.push_back(i);
        }
    }
    event.Raise();
    expected.push_back(100);
    EXPECT_EQ(calls, expected);
    // Nineteen numbers and the 100 make 20 calls; the seven listeners removed during the raise
    // leave 13 subscribers, the one that records 100 included.
    EXPECT_EQ(event.SubscriberCount(), expected.size() - 7);

    calls.clear();
    // The last listener removes the same seven tokens again here, which must change nothing.
    event.Raise();
    std::erase_if(expected, [](int i) { return i < 20 && i % 3 == 1; });
    EXPECT_EQ(calls, expected);
}

TEST(Event, ScopedSubscriptionEndsWithItsScopeAndOutlivesTheEvent) {
    int calls = 0;
    Event<>::Subscription outlives;
    {
        Event<> event;
        {
            auto scoped = event.Scoped([&] { ++calls; });
            event.Raise();
        }
        event.Raise();
        outlives = event.Scoped([&] { ++calls; });
    }
    // The event is gone by now, so this must not reach into it.
    outlives.Reset();
    EXPECT_EQ(calls, 1);
}

TEST(Event, AnySubscriptionEndsWithItsLastHolderAndOutlivesTheEvent) {
    int calls = 0;
    AnySubscription outlives;
    {
        Event<int> event;
        {
            AnySubscription first = event.ScopedAny([&](int n) { calls += n; });
            AnySubscription moved = std::move(first);  // the subscription goes with the move
            // Resetting the moved-from holder must not end the subscription, or the 1 raised next
            // would be lost.
            first.Reset();
            event.Raise(1);
        }
        event.Raise(10);
        outlives = event.ScopedAny([&](int n) { calls += n; });
        event.Raise(100);
    }
    outlives.Reset();
    // The 1 and the 100 arrive; the 10 is raised while nobody is subscribed.
    EXPECT_EQ(calls, 101);
}

}  // namespace
}  // namespace sevenfold

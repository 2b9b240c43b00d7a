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
        event.Subscribe([&] { ++added; });
    });
    event.Raise();
    EXPECT_EQ(added, 0);
    event.Raise();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 1);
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
    outlives.Reset();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sevenfold

#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sevenfold {

// A subscription to an event of any argument types, ended when it goes out of scope (harmless
// when the event is already gone): what Event::Scoped gives, in one type for all events, so
// that a list of them (Component::Listen) needs no allocation per entry.
class AnySubscription {
public:
    using Remover = void (*)(void* state, std::uint64_t token);

    AnySubscription() = default;
    AnySubscription(std::weak_ptr<void> state, std::uint64_t token, Remover remove)
        : state_(std::move(state)), token_(token), remove_(remove) {}
    AnySubscription(AnySubscription&& other) noexcept
        : state_(std::move(other.state_)),
          token_(std::exchange(other.token_, 0)),
          remove_(other.remove_) {}
    AnySubscription& operator=(AnySubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            state_ = std::move(other.state_);
            token_ = std::exchange(other.token_, 0);
            remove_ = other.remove_;
        }
        return *this;
    }
    ~AnySubscription() { Reset(); }

    void Reset() {
        if (auto state = state_.lock()) {
            remove_(state.get(), token_);
        }
        state_.reset();
        token_ = 0;
    }

private:
    std::weak_ptr<void> state_;
    std::uint64_t token_ = 0;
    Remover remove_ = nullptr;
};

// A list of callbacks raised synchronously in subscription order.
//
// Subscribing or unsubscribing from inside a callback is safe: a callback added during a
// raise is first called by the next raise, and a callback removed during a raise is not
// called again, not even later in the same raise.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Token = std::uint64_t;

private:
    // Declared before Subscription, which names State.
    struct Slot {
        Token token;
        Callback callback;
        bool alive;
    };
    struct State {
        // In token order (tokens only grow, compaction keeps the order).
        // Each slot keeps its address while listed: a raise holds plain pointers to them, and
        // they are taken out only when no raise is running.
        std::vector<std::unique_ptr<Slot>> slots;
        Token lastToken = 0;
        int raising = 0;
        // Removed slots still listed: they are taken out together once they are as many as
        // the live ones, so that a screen's listeners leaving one by one cost no more than
        // their number.
        std::size_t dead = 0;

        void Remove(Token token) {
            const auto at = std::lower_bound(
                slots.begin(), slots.end(), token,
                [](const std::unique_ptr<Slot>& slot, Token t) { return slot->token < t; });
            if (at == slots.end() || (*at)->token != token || !(*at)->alive) {
                return;
            }
            (*at)->alive = false;
            ++dead;
            if (raising == 0 && dead * 2 >= slots.size()) {
                Compact();
            }
        }
        void Compact() {
            if (dead == 0) {
                return;
            }
            std::erase_if(slots, [](const std::unique_ptr<Slot>& slot) { return !slot->alive; });
            dead = 0;
        }
    };

public:
    // The state is made at the first subscription: most events of a screen (a button's click,
    // a brick's tap) are built with it and never listened to.
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Token Subscribe(Callback callback) {
        if (!state_) {
            state_ = std::make_shared<State>();
        }
        auto slot = std::make_unique<Slot>(Slot{++state_->lastToken, std::move(callback), true});
        state_->slots.push_back(std::move(slot));
        return state_->lastToken;
    }

    void Unsubscribe(Token token) {
        if (state_) {
            state_->Remove(token);
        }
    }

    void Raise(Args... args) {
        // The state may be released by a callback that destroys this event's owner.
        std::shared_ptr<State> state = state_;
        if (!state) {
            return;
        }
        ++state->raising;
        const std::size_t count = state->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot* slot = state->slots[i].get();
            if (slot->alive) {
                slot->callback(args...);
            }
        }
        if (--state->raising == 0) {
            state->Compact();
        }
    }

    std::size_t SubscriberCount() const {
        std::size_t count = 0;
        if (!state_) {
            return count;
        }
        for (const auto& slot : state_->slots) {
            count += slot->alive ? 1 : 0;
        }
        return count;
    }

    // Unsubscribes when it goes out of scope; harmless when the event is already gone.
    class Subscription {
    public:
        Subscription() = default;
        // Subscribing first: it makes the event's state.
        Subscription(Event& event, Callback callback)
            : token_(event.Subscribe(std::move(callback))) {
            state_ = event.state_;
        }
        Subscription(Subscription&& other) noexcept
            : state_(std::move(other.state_)), token_(std::exchange(other.token_, 0)) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Reset();
                state_ = std::move(other.state_);
                token_ = std::exchange(other.token_, 0);
            }
            return *this;
        }
        ~Subscription() { Reset(); }

        // Whether it still holds a subscription on an event that exists.
        bool IsActive() const { return token_ != 0 && !state_.expired(); }

        void Reset() {
            if (auto state = state_.lock()) {
                state->Remove(token_);
            }
            state_.reset();
            token_ = 0;
        }

    private:
        std::weak_ptr<typename Event::State> state_;
        Token token_ = 0;
    };

    // Subscribes for as long as the returned object lives.
    [[nodiscard]] Subscription Scoped(Callback callback) {
        return Subscription(*this, std::move(callback));
    }
    // The same, as a subscription of no particular event type.
    [[nodiscard]] AnySubscription ScopedAny(Callback callback) {
        const Token token = Subscribe(std::move(callback));
        return AnySubscription(state_, token, [](void* state, std::uint64_t removed) {
            static_cast<State*>(state)->Remove(removed);
        });
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace sevenfold

#pragma once

#include <memory>
#include <type_traits>

#include "platform/Object.hpp"

namespace sevenfold {

// A reference to an element or component that knows when its target is destroyed:
// Get() returns nullptr from the moment the target is destroyed, so "the view no longer
// exists" is a test, never a dangling pointer. Copyable; an empty reference reads as gone.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) : target_(target) {
        if (target) {
            life_ = static_cast<const Object*>(target)->Life();
        }
    }
    WeakRef(T& target) : WeakRef(&target) {}

    template <typename U>
    requires std::is_convertible_v<U*, T*> WeakRef(const WeakRef<U>& other)
        : WeakRef(other.Get()) {}

    T* Get() const { return life_ && life_->alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // True when a target was set and has been destroyed since.
    bool IsDestroyed() const { return life_ && !life_->alive; }
    void Reset() {
        life_.reset();
        target_ = nullptr;
    }

    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.Get() == b.Get(); }

private:
    std::shared_ptr<const Object::LifeToken> life_;
    T* target_ = nullptr;
};

}  // namespace sevenfold

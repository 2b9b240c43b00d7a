#pragma once

#include <memory>

namespace sevenfold {

// The base of everything on the screen tree (elements and components). It carries a small
// shared life token so that weak references can tell, after the object has been destroyed,
// that it is gone, even though its memory is only released later in the frame.
class Object {
public:
    struct LifeToken {
        bool alive = true;
    };

    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    // False from the moment the object is destroyed (its destroy callbacks have run or are
    // running), even while its memory still exists.
    bool IsAlive() const { return life_->alive; }
    // A fresh reference to the token (one count more), for a weak reference to keep.
    std::shared_ptr<const LifeToken> Life() const { return life_; }

protected:
    void MarkDestroyed() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

}  // namespace sevenfold

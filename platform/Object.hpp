#pragma once

#include <memory>

namespace sevenfold {

// The base of everything on the screen tree (elements and components). Weak references share a
// small life token with it so that they can tell, after the object has been destroyed, that it
// is gone, even though its memory is only released later in the frame. The token is made when
// the first weak reference is taken: most elements are never referred to, and asking whether
// an object lives reads its own flag. Main thread only.
class Object {
public:
    struct LifeToken {
        bool alive = true;
    };

    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { MarkDestroyed(); }

    // False from the moment the object is destroyed (its destroy callbacks have run or are
    // running), even while its memory still exists.
    bool IsAlive() const { return alive_; }
    // A reference to the token (one count more), for a weak reference to keep.
    std::shared_ptr<const LifeToken> Life() const {
        if (!life_) {
            life_ = std::make_shared<LifeToken>(LifeToken{alive_});
        }
        return life_;
    }

protected:
    void MarkDestroyed() {
        alive_ = false;
        if (life_) {
            life_->alive = false;
        }
    }

private:
    bool alive_ = true;
    mutable std::shared_ptr<LifeToken> life_;
};

}  // namespace sevenfold

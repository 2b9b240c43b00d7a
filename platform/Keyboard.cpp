#include "platform/Keyboard.hpp"

#include <limits>

#include "platform/Engine.hpp"

namespace sevenfold {

bool Keyboard::GetKeyDown(Key key) {
    const Engine& engine = Engine::Current();
    return engine.Keys().IsDown(key) && engine.TopModal() == nullptr;
}

bool Keyboard::GetKeyDown(Key key, const Component& reader) {
    const Engine& engine = Engine::Current();
    return engine.Keys().IsDown(key) && !engine.IsCoveredByModal(reader.GetElement());
}

bool Keyboard::GetKeyRepeated(Key key) {
    const Engine& engine = Engine::Current();
    return engine.Keys().IsRepeated(key) && engine.TopModal() == nullptr;
}

bool Keyboard::GetKeyRepeated(Key key, const Component& reader) {
    const Engine& engine = Engine::Current();
    return engine.Keys().IsRepeated(key) && !engine.IsCoveredByModal(reader.GetElement());
}

bool Keyboard::GetKey(Key key) {
    return Engine::Current().Keys().IsHeld(key);
}

std::string_view Keyboard::TypedText() {
    return Engine::Current().Keys().Text();
}

void Keyboard::BeginFrame(float unscaledDeltaSeconds) {
    repeated_.clear();
    for (auto& [key, left] : repeatIn_) {
        left -= unscaledDeltaSeconds;
        // A tenth of a millisecond early still counts: frame deltas do not add up exactly.
        if (left <= 1e-4f) {
            repeated_.insert(key);
            // One repeat a frame: a long frame does not make a burst.
            left = std::max(left + kRepeatInterval, kRepeatInterval * 0.5f);
        }
    }
    down_ = std::move(queued_);
    queued_.clear();
    for (Key key : down_) {
        held_.insert(key);
        if (Repeats(key)) {
            repeatIn_[key] = kRepeatDelay;
        }
        repeated_.insert(key);
    }
    // An up queued with its down (a quick tap between two frames) still lets the down count.
    for (Key key : queuedUps_) {
        held_.erase(key);
        repeatIn_.erase(key);
    }
    queuedUps_.clear();
    text_ = std::move(queuedText_);
    queuedText_.clear();
}

void Keyboard::Consume(Key key) {
    down_.erase(key);
    repeated_.erase(key);
}

float Keyboard::SecondsUntilRepeat() const {
    float soonest = std::numeric_limits<float>::infinity();
    for (const auto& [key, left] : repeatIn_) {
        soonest = std::min(soonest, std::max(0.0f, left));
    }
    return soonest;
}

}  // namespace sevenfold

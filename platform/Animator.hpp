#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/AlphaGroup.hpp"
#include "platform/AnimatorController.hpp"
#include "platform/Component.hpp"
#include "platform/WeakRef.hpp"

namespace sevenfold {

// Plays the clips of an AnimatorController on game time. Triggers are flags: SetTrigger sets
// one, and it stays set until a transition uses it or ResetTrigger clears it. In each of its
// Updates the animator takes the first transition (in the controller's order) whose trigger is
// set and whose from-state matches, clears that trigger and starts the target clip at time 0
// (its first pose shows in that frame); otherwise it advances the current clip by
// Time::DeltaTime() (so clips stand still at time scale 0). Each Update writes the clip's pose
// to the animated elements. A missing controller or an unknown trigger does nothing.
class Animator : public Component {
public:
    // The id of a trigger name (the same for the same name, within and across runs).
    static int ParameterId(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    void SetTrigger(std::string_view name) { SetTrigger(ParameterId(name)); }
    void SetTrigger(int id) {
        triggers_.insert(id);
        ResumeUpdates();
    }
    void ResetTrigger(std::string_view name) { ResetTrigger(ParameterId(name)); }
    void ResetTrigger(int id) { triggers_.erase(id); }
    bool IsTriggerSet(std::string_view name) const { return triggers_.contains(ParameterId(name)); }

    const std::string& CurrentClip() const { return clip_; }
    float ClipTime() const { return time_; }

    // True while a set trigger will take a transition, or the current clip still changes the
    // pose: it has time left (or a next clip), or it loops and moves. A clip that has ended,
    // or a loop whose tracks hold still, is not animating; nor is any clip at time scale 0.
    bool IsAnimating() const override;

protected:
    // Once the pose holds still (an ended clip with nothing to follow and no set trigger that
    // applies) the animator stops stepping until a trigger or a controller is set.
    void Update() override;
    // An animator whose first step would do nothing starts paused.
    void Start() override;

private:
    void Play(int clip);
    void ApplyPose();
    // The transition a set trigger would take from the current clip, or -1.
    int ReadyTransition() const;
    bool HoldsStill() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::set<int> triggers_;
    std::string clip_;
    int clipIndex_ = AnimatorController::kNoClip;
    float time_ = 0;
    // The current clip's animated elements (and alpha groups) by track, found when it starts.
    std::vector<WeakRef<Element>> targets_;
    std::vector<WeakRef<AlphaGroup>> groups_;
};

}  // namespace sevenfold

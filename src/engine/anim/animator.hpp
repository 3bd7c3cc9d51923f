#pragma once
// Plays an animation controller (see animator_controller.hpp for the data) on its scene object.
//
// Each frame, after all per-frame updates and routines (in its LateUpdate): the first transition whose
// trigger is set fires (any-state transitions first) and consumes the trigger; the state's time
// advances by frame time x speed x the state's speed; the animation events whose time the clip reached
// call their handlers; the state's frames and curves are applied; then a transition whose exit time was
// reached fires. Transitions are instant. Play switches state at once (the name is current right away)
// and the clip shows from the next application.
//
// Animation events reach game code through handlers registered by name:
//     animator->AddEventHandler("OnFootStepLeft", [this] { OnFootStepLeft(); });
//
// One layer (0). Disabling the animator (or its object) resets it: it starts again in the default state
// with no trigger set, unless Play was called while it was off.

#include "engine/anim/animator_controller.hpp"
#include "engine/core/behaviour.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteRenderer;
class UiGraphic;
class UiImage;
class UiRect;

class Animator : public BehaviourOf<Animator> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy plays the same controller from its default state, without the original's handlers.
    Animator(const Animator& o);

    // Multiplies the clips' speed; 0 freezes the animation where it is.
    float speed = 1.0f;
    // Advance with the unscaled frame time (menus that animate while the game is paused).
    bool unscaledTime = false;

    const AnimatorController* controller() const { return controller_.get(); }

    // Triggers the controller does not know are ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    // Switches to the state from the normalised time (0 the start, 1 the end of its clip), restarting it
    // when it is already playing. An unknown state logs an error and changes nothing.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer, float normalizedTime);
    static int StringToHash(std::string_view name);

    std::string_view currentStateName() const;
    int currentStateHash() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Time in the current state over its clip's length (grows past 1 on a looping clip).
    float normalizedTime() const;

    // Calls `handler` for each animation event named `function`.
    void AddEventHandler(std::string_view function, std::function<void()> handler);

    // Advances the controller by `seconds` (before speed): what the per-frame hook does with the frame time.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Handler {
        std::string function;
        std::function<void()> call;
    };
    // The scene objects and parts a state's tracks animate.
    struct Target {
        SceneObjectRef object;
        bool self = false; // the animator's own object, which lives as long as the animator
        SpriteRenderer* sprite = nullptr;
        UiImage* image = nullptr;
        UiGraphic* graphic = nullptr;
        UiRect* rect = nullptr;
    };

    void ReserveTargets();
    void Enter(int state, float normalizedTime);
    bool FireTriggeredTransition();
    void FireExitTransition();
    void FireEvents(float from, float to, bool includeFrom);
    void Apply();
    Target Bind(const std::string& path) const;
    SceneObject* ObjectOf(const Target& target) const {
        return target.self ? &sceneObject() : target.object.Get();
    }
    const AnimatorState* state() const;

    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    float time_ = 0.0f;     // seconds into the state's clip
    bool fresh_ = true;     // the state's start time has not been passed yet (events there still due)
    bool finished_ = false; // a clip that does not loop has reached its end
    bool needsReset_ = true;
    std::uint64_t triggers_ = 0;
    std::vector<Target> targets_; // per track of the current state: curves, then sprite tracks
    std::vector<Handler> handlers_;
};

} // namespace engine

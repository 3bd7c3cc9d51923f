#pragma once
// An animation controller as data: named states, each a clip (sprite frames and curves of position,
// scale, rotation and colour, on the animated object or a child of it), the triggers, the transitions
// between states and the animation events. Read from content/anim/<name>.anim.xml:
//
//     <controller>
//       <!-- The first state is where the controller starts unless another says default="true". -->
//       <state name="Run" loop="true" speed="1">
//         <!-- Frame i shows from i / fps; sheet is a sprite sheet of content/art. -->
//         <frames sheet="runner" fps="12">run_0 run_1 run_2 run_3</frames>
//         <!-- Keys are time:value (seconds); values between keys are linear, outside them held.
//              Properties: position, scale (x,y), position.x, position.y, scale.x, scale.y, rotation
//              (degrees), color (r,g,b,a from 0 to 1), alpha. path names a child ("Body/Arm").
//              Positions of user-interface elements are their anchored positions. -->
//         <curve property="position.y" path="Body">0:0 0.17:0.08 0.33:0</curve>
//         <!-- Calls the handlers registered under the name when the clip's time reaches it. -->
//         <event time="0.08" function="OnFootStepLeft"/>
//       </state>
//       <!-- speed from 0 to 100; a looping clip lasts 0 or at least 0.001 s, any clip at most an hour. -->
//       <state name="Dead" loop="false" length="1"/>
//       <!-- from="*" is any state; a trigger transition fires as soon as its trigger is set and
//            consumes it; self="true" lets an any-state transition restart its own target. -->
//       <transition from="*" to="Dead" trigger="dead"/>
//       <!-- Without a trigger: when the state's normalised time reaches exitTime. -->
//       <transition from="Hit" to="Spent" exitTime="1"/>
//     </controller>
//
// The clip's length is its length attribute, else the longest of its frames, keys and events.

#include "engine/render/sprite.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatedProperty : std::uint8_t {
    PositionX,
    PositionY,
    ScaleX,
    ScaleY,
    Rotation,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimationCurve {
    std::string path; // the animated child, empty for the animator's own object
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys; // in time order
    float Evaluate(float time) const;
};

struct SpriteTrack {
    std::string path;
    float fps = 12.0f;
    std::vector<Sprite> frames;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    float length = 0.0f; // seconds; 0: a pose without time
    float speed = 1.0f;
    bool loop = true;
    std::vector<AnimationCurve> curves;
    std::vector<SpriteTrack> sprites;
    std::vector<AnimationEvent> events; // in time order
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    int trigger = -1;       // index into the triggers; -1: none
    float exitTime = -1.0f; // normalised; below 0: none
    bool toSelf = false;    // an any-state transition may restart its own target
};

class AnimatorController {
public:
    static constexpr int kMaxTriggers = 64;
    // What a controller may ask for: a looping clip lasts 0 (a pose) or at least kMinLoopLength, no clip
    // lasts longer than kMaxLength, a state plays at 0 to kMaxStateSpeed times, frames show at most
    // kMaxFps a second.
    static constexpr float kMinLoopLength = 0.001f;
    static constexpr float kMaxLength = 3600.0f;
    static constexpr float kMaxStateSpeed = 100.0f;
    static constexpr float kMaxFps = 1000.0f;

    // content/anim/<name>.anim.xml, read once and shared; null (with one error line) when missing or
    // malformed.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);
    static std::optional<AnimatorController> Parse(std::string_view text, std::string_view source,
                                                   std::string& error);
    static void ClearCache();

    int FindState(std::string_view name) const;
    int FindStateByHash(int hash) const;
    int FindTrigger(std::string_view name) const;

    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    int defaultState() const { return defaultState_; }
    // The most curves and sprite tracks any one state has.
    int maxTracks() const { return maxTracks_; }

private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::string> triggers_;
    int defaultState_ = 0;
    int maxTracks_ = 0;
};

} // namespace engine

/*
 * Moves a clip's time forward and writes the values found there into scene objects. Entering a
 * state sets the clock and looks up one target per track; Advance then runs a triggered
 * transition, steps the clock and fires events, calls Apply and last tries an exit transition.
 * Event handlers can switch the state in the middle of this, so Advance remembers which state it
 * began with and compares before it stores the new time. The target list must match the current
 * state's curves and sprite tracks in order, which is why a state change goes through Enter.
 */
#include "engine/anim/animator.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"

#include <cmath>

namespace engine {
namespace {

// A frame plays the events of at most this many laps of a looping clip.
constexpr int kMaxLapsPerFrame = 16;

} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    ReserveTargets();
}

Animator::Animator(const Animator& o)
    : BehaviourOf(o), speed(o.speed), unscaledTime(o.unscaledTime), controller_(o.controller_) {
    ReserveTargets();
}

void Animator::ReserveTargets() {
    // Room for the state with the most tracks, so that entering any state later never allocates.
    if (controller_) {
        targets_.reserve(static_cast<std::size_t>(controller_->maxTracks()));
    }
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: the same name gives the same number in every run.
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        // Unsigned arithmetic wraps around, so the overflow of the product is well defined; the
        // cast to unsigned char keeps bytes above 127 from being sign-extended.
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return static_cast<int>(h);
}

const AnimatorState* Animator::state() const {
    return controller_ && state_ >= 0 ? &controller_->states()[static_cast<std::size_t>(state_)] : nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (const int i = controller_ ? controller_->FindTrigger(name) : -1; i >= 0) {
        // The trigger's index in the controller is its bit here, so setting it twice before it is
        // consumed still fires one transition.
        triggers_ |= std::uint64_t{1} << i;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = controller_ ? controller_->FindTrigger(name) : -1; i >= 0) {
        triggers_ &= ~(std::uint64_t{1} << i);
    }
}

bool Animator::GetTrigger(std::string_view name) const {
    const int i = controller_ ? controller_->FindTrigger(name) : -1;
    return i >= 0 && (triggers_ >> i) & 1u;
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
    const int s = controller_ ? controller_->FindState(name) : -1;
    if (s < 0 || layer != 0) {
        Log::Error("Animator on " + sceneObject().name() + ": no state '" + std::string(name) +
                   "' on layer " + std::to_string(layer));
        return;
    }
    Enter(s, normalizedTime);
    // The state was chosen on purpose, so a following OnEnable must not replace it with the
    // default one.
    needsReset_ = false;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const int s = controller_ ? controller_->FindStateByHash(stateHash) : -1;
    if (s < 0 || layer != 0) {
        Log::Error("Animator on " + sceneObject().name() + ": no state with hash " +
                   std::to_string(stateHash) + " on layer " + std::to_string(layer));
        return;
    }
    Enter(s, normalizedTime);
    needsReset_ = false;
}

std::string_view Animator::currentStateName() const {
    const AnimatorState* s = state();
    return s != nullptr ? std::string_view(s->name) : std::string_view{};
}

int Animator::currentStateHash() const {
    const AnimatorState* s = state();
    return s != nullptr ? s->hash : 0;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = state();
    if (s == nullptr) {
        return 0.0f;
    }
    // A clip of length 0 counts as being at its end, so an exit time of 1 or less is reached at
    // once.
    return s->length > 0.0f ? time_ / s->length : 1.0f;
}

void Animator::AddEventHandler(std::string_view function, std::function<void()> handler) {
    handlers_.push_back({std::string(function), std::move(handler)});
}

void Animator::OnEnable() {
    if (needsReset_ && controller_) {
        Enter(controller_->defaultState(), 0.0f);
    }
    needsReset_ = false;
}

void Animator::OnDisable() {
    needsReset_ = true;
    triggers_ = 0;
}

void Animator::LateUpdate() {
    Advance(unscaledTime ? time().unscaledDeltaTime : time().deltaTime);
}

Animator::Target Animator::Bind(const std::string& path) const {
    // An empty path means the animator's own object. A path that finds nothing gives a target with
    // no object set, which still takes up its place in the list.
    SceneObject* object = path.empty() ? &sceneObject() : sceneObject().FindChild(path);
    Target t;
    if (object == nullptr) {
        return t;
    }
    t.object = SceneObjectRef(object);
    t.self = object == &sceneObject();
    for (const auto& b : object->behaviours()) {
        // The first part of each kind wins. The casts are tested separately rather than as
        // alternatives, so one behaviour may fill several fields.
        if (t.sprite == nullptr) {
            t.sprite = dynamic_cast<SpriteRenderer*>(b.get());
        }
        if (t.image == nullptr) {
            t.image = dynamic_cast<UiImage*>(b.get());
        }
        if (t.graphic == nullptr) {
            t.graphic = dynamic_cast<UiGraphic*>(b.get());
        }
        if (t.rect == nullptr) {
            t.rect = dynamic_cast<UiRect*>(b.get());
        }
    }
    return t;
}

void Animator::Enter(int s, float normalizedTime) {
    state_ = s;
    const AnimatorState& st = *state();
    // For a 2 s clip, 0.25 starts at 0.5 s and a negative value at 0. Past the end, a clip that
    // does not loop is held at its length, while a looping one keeps the larger time for Advance
    // to wrap.
    time_ = std::max(0.0f, normalizedTime) * st.length;
    if (!st.loop) {
        time_ = std::min(time_, st.length);
    }
    // Makes the next Advance include events placed exactly at the start time.
    fresh_ = true;
    finished_ = false;
    // Bind this state's tracks once, so that applying them each frame looks nothing up.
    targets_.clear();
    for (const AnimationCurve& c : st.curves) {
        targets_.push_back(Bind(c.path));
    }
    for (const SpriteTrack& t : st.sprites) {
        targets_.push_back(Bind(t.path));
    }
}

bool Animator::FireTriggeredTransition() {
    // Transitions are tried in the controller's order and the first match wins, so at most one
    // fires per call; a trigger that matches nothing here stays set for a later state.
    for (const AnimatorTransition& t : controller_->transitions()) {
        if (t.trigger < 0 || !((triggers_ >> t.trigger) & 1u)) {
            continue;
        }
        // An any-state transition into the state already playing is passed over unless it allows
        // toSelf, since it would restart the clip.
        const bool fromHere =
            t.from == AnimatorTransition::kAnyState ? (t.to != state_ || t.toSelf) : t.from == state_;
        if (fromHere) {
            triggers_ &= ~(std::uint64_t{1} << t.trigger);
            Enter(t.to, 0.0f);
            return true;
        }
    }
    return false;
}

void Animator::FireExitTransition() {
    const float n = normalizedTime();
    for (const AnimatorTransition& t : controller_->transitions()) {
        if (t.trigger < 0 && t.exitTime >= 0.0f && t.from == state_ && n >= t.exitTime) {
            Enter(t.to, 0.0f);
            // The new state's tracks are written at once, so this frame does not end on the
            // picture of the state just left.
            Apply();
            return;
        }
    }
}

void Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimatorState* st = state();
    const int stateBefore = state_;
    for (const AnimationEvent& e : st->events) {
        // The range excludes its start so that an event on the border of two frames fires once: at
        // 0.5, it fires for (0.4, 0.5] and not for (0.5, 0.6].
        if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) {
            // Handlers may register more handlers; those hear the next event.
            const std::size_t count = handlers_.size();
            for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
                if (handlers_[i].function == e.function) {
                    handlers_[i].call();
                }
            }
            if (state_ != stateBefore) {
                return; // a handler switched the state: the rest of this clip does not play
            }
        }
    }
}

void Animator::Advance(float seconds) {
    if (!controller_ || state_ < 0) {
        return;
    }
    // Most animators (a coin turning) have no triggers set, no events and no transitions: those steps
    // are skipped before they are called.
    if (triggers_ != 0) {
        FireTriggeredTransition();
    }

    // Read after the triggered transition, so that the rest of this call works on the state it
    // entered.
    const AnimatorState& st = *state();
    const int playing = state_;
    const bool hasEvents = !st.events.empty();
    const float step = seconds * speed * st.speed;
    if (!finished_ && step >= 0.0f) {
        // Events fire when the clip's time passes them: (from, to], and at the very start of a state
        // (or of a lap) also the events at that start.
        float from = time_;
        bool inclusive = fresh_;
        fresh_ = false;
        float to = from + step;
        if (st.loop && st.length > 0.0f) {
            // Each lap the frame covers plays its events, up to kMaxLapsPerFrame; beyond them the clip
            // lands where its time would be, so that no speed or length can stall the frame.
            int laps = 0;
            // With length 1, from 0.75 and to 2.25 this fires (0.75, 1], then [0, 1], and leaves
            // 0.25, whose events [0, 0.25] are fired after the loop.
            while (to >= st.length && state_ == playing && laps < kMaxLapsPerFrame) {
                if (hasEvents) {
                    FireEvents(from, st.length, inclusive);
                }
                to -= st.length;
                from = 0.0f;
                inclusive = true;
                ++laps;
            }
            if (to >= st.length) {
                // An infinite time has no usable remainder, so the lap starts again at 0.
                to = std::isfinite(to) ? std::fmod(to, st.length) : 0.0f;
            }
        } else if (to >= st.length) {
            to = st.length;
            finished_ = true;
        }
        if (state_ == playing && hasEvents) {
            FireEvents(from, to, inclusive);
        }
        // When a handler has switched state, Enter has already set the new time, and storing the
        // old clip's here would overwrite it.
        if (state_ == playing) {
            time_ = to;
        }
    }
    Apply();
    if (state_ == playing && !controller_->transitions().empty()) {
        FireExitTransition();
    }
}

void Animator::Apply() {
    const AnimatorState& st = *state();
    std::size_t track = 0;
    for (const AnimationCurve& curve : st.curves) {
        // The counter runs on through both loops, in the order in which Enter filled the list, and
        // moves even when a target is gone.
        const Target& t = targets_[track++];
        SceneObject* object = ObjectOf(t);
        if (object == nullptr) {
            continue;
        }
        const float v = curve.Evaluate(time_);
        switch (curve.property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY: {
            const bool x = curve.property == AnimatedProperty::PositionX;
            if (t.rect != nullptr) {
                (x ? t.rect->anchoredPosition.x : t.rect->anchoredPosition.y) = v;
            } else {
                Vector3 p = object->localPosition();
                (x ? p.x : p.y) = v;
                object->SetLocalPosition(p);
            }
            break;
        }
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY: {
            Vector3 s = object->localScale();
            (curve.property == AnimatedProperty::ScaleX ? s.x : s.y) = v;
            object->SetLocalScale(s);
            break;
        }
        case AnimatedProperty::Rotation: {
            Vector3 e = object->localEulerAngles();
            e.z = v;
            object->SetLocalEulerAngles(e);
            break;
        }
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::ColorA: {
            Color* c =
                t.sprite != nullptr ? &t.sprite->color : (t.graphic != nullptr ? &t.graphic->color : nullptr);
            if (c != nullptr) {
                // Counts from ColorR, which relies on the four colour properties standing next to
                // each other in the order r, g, b, a.
                const int channel =
                    static_cast<int>(curve.property) - static_cast<int>(AnimatedProperty::ColorR);
                (channel == 0 ? c->r : channel == 1 ? c->g : channel == 2 ? c->b : c->a) = v;
            }
            break;
        }
        }
    }
    for (const SpriteTrack& frames : st.sprites) {
        const Target& t = targets_[track++];
        if (ObjectOf(t) == nullptr) {
            continue;
        }
        const int n = static_cast<int>(frames.frames.size());
        int frame = static_cast<int>(std::floor(time_ * frames.fps));
        // At 10 fps with 4 frames, time 0.65 gives frame 6: a looping clip shows 6 % 4 = 2, and
        // one that does not loop holds the last one, 3.
        frame = st.loop ? frame % n : std::min(frame, n - 1);
        const Sprite& sprite = frames.frames[static_cast<std::size_t>(std::max(0, frame))];
        if (t.sprite != nullptr) {
            t.sprite->sprite = sprite;
        } else if (t.image != nullptr) {
            t.image->sprite = sprite;
        }
    }
}

} // namespace engine

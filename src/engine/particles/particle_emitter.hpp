#pragma once
// A particle emitter: small sprites (or plain squares) thrown out from its scene object's position in
// a cone, falling with gravity, growing or shrinking and changing colour over their life, drawn in the
// world. Particles live in world space: moving the emitter does not move those already out.
//
// Playing, it emits `burst` particles at once and then `rate` per second for `duration` seconds (again
// and again while `looping`); Stop ends the emission and lets the particles out live their lives. Emit
// throws particles out at once, playing or not. Simulation runs in the per-frame hooks with the game's
// frame time; the random numbers come from a seed of the render subsystem, so runs repeat.

#include "engine/render/drawable.hpp"
#include "engine/render/sprite.hpp"

#include <cstdint>
#include <vector>

namespace engine {

// A value drawn evenly between two bounds.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleEmitter : public BehaviourOf<ParticleEmitter, Drawable> {
public:
    ParticleEmitter() = default;
    // A copy keeps the settings, not the particles.
    ParticleEmitter(const ParticleEmitter& o);

    // Emission.
    float duration = 1.0f; // seconds of one emission cycle
    bool looping = true;
    bool playOnEnable = false;
    float rate = 10.0f; // particles per second while playing
    int burst = 0;      // particles at the start of each cycle
    int maxParticles = 100;
    float radius = 0.0f; // particles start within this distance of the emitter

    // Each particle's start.
    FloatRange lifetime{0.5f, 1.0f}; // seconds
    FloatRange speed{1.0f, 2.0f};    // world units per second
    float direction = 90.0f;         // degrees, 0 = right, 90 = up (mirrored with the emitter)
    float spread = 30.0f;            // degrees: the cone's full width around the direction
    FloatRange size{0.1f, 0.2f};     // world units
    FloatRange spin{0.0f, 0.0f};     // degrees per second

    // Over each particle's life.
    float gravity = 0.0f;       // world units per second squared, downwards
    float endSizeFactor = 1.0f; // the size at the end of life, times the start size
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};

    Sprite sprite; // empty: plain squares

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Emit(int count);
    // Playing: emitting, or (not looping) still within its cycle or with particles out.
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Moves the particles on by `seconds`: what the per-frame hook does with the frame time.
    void Simulate(float seconds);

    Bounds bounds() const override;
    void AddDrawItems(DrawList& list, const Bounds& view) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float rotation = 0.0f;
        float spin = 0.0f;
    };

    // One particle from the emitter's world transform `emitter`.
    void EmitOne(const Affine& emitter);
    float Random01();
    float Random(FloatRange r) { return r.min + (r.max - r.min) * Random01(); }
    void EnsureSeed();
    template <class F> void ForEachInChildren(bool withChildren, F f);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f; // particles owed by the rate, carried between frames
    std::uint32_t random_ = 0;
};

} // namespace engine

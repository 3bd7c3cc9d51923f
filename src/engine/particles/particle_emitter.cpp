/*
 * Emits particles into a world-space list, ages and moves them once a frame in LateUpdate, and
 * turns each visible one into a coloured quad for the draw list. Play, the rate in Simulate and
 * outside calls all go through Emit, which reads the emitter's transform once per call.
 * `emitting_` says whether the rate still adds particles, while `playing_` outlasts it until the
 * last particle of a finished cycle is gone; Stop clears both at once.
 */
#include "engine/particles/particle_emitter.hpp"

#include "engine/core/world.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// `random_` stays 0 too, so a copy draws its own seed at its first Play or Emit instead of
// repeating the original's numbers.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& o)
    : BehaviourOf(o), duration(o.duration), looping(o.looping), playOnEnable(o.playOnEnable), rate(o.rate),
      burst(o.burst), maxParticles(o.maxParticles), radius(o.radius), lifetime(o.lifetime), speed(o.speed),
      direction(o.direction), spread(o.spread), size(o.size), spin(o.spin), gravity(o.gravity),
      endSizeFactor(o.endSizeFactor), startColor(o.startColor), endColor(o.endColor), sprite(o.sprite) {}

// Calls `f` on this emitter, then depth first on those of the objects below. `f` must not add or
// remove children or behaviours, as the walk iterates over the live lists.
template <class F> void ParticleEmitter::ForEachInChildren(bool withChildren, F f) {
    f(*this);
    if (!withChildren) {
        return;
    }
    // Emitters on other objects below this one; the list is built only on this rare call.
    struct Walker {
        static void Visit(SceneObject& o, F& f) {
            for (SceneObject* child : o.children()) {
                for (const auto& b : child->behaviours()) {
                    if (auto* e = dynamic_cast<ParticleEmitter*>(b.get())) {
                        f(*e);
                    }
                }
                Visit(*child, f);
            }
        }
    };
    Walker::Visit(sceneObject(), f);
}

void ParticleEmitter::Play(bool withChildren) {
    ForEachInChildren(withChildren, [](ParticleEmitter& e) {
        // A looping emission already under way goes on; anything else starts a new cycle.
        if (e.emitting_ && e.looping) {
            return;
        }
        e.EnsureSeed();
        e.playing_ = true;
        e.emitting_ = true;
        e.cycleTime_ = 0.0f;
        e.emitDebt_ = 0.0f;
        e.Emit(e.burst);
    });
}

void ParticleEmitter::Stop(bool withChildren) {
    ForEachInChildren(withChildren, [](ParticleEmitter& e) {
        e.emitting_ = false;
        e.playing_ = false;
    });
}

void ParticleEmitter::Emit(int count) {
    EnsureSeed();
    if (particles_.capacity() < static_cast<std::size_t>(maxParticles)) {
        particles_.reserve(static_cast<std::size_t>(maxParticles));
    }
    if (count <= 0 || static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    // Every particle of one call starts from the same place of the emitter.
    const Affine emitter = sceneObject().localToWorld();
    for (int i = 0; i < count; ++i) {
        EmitOne(emitter);
    }
}

void ParticleEmitter::EnsureSeed() {
    if (random_ == 0) {
        // 0 means "no seed yet" and xorshift could never leave it, so the lowest bit is forced on:
        // a seed of 6 becomes 7.
        random_ = world().Get<Renderer>().NextSeed() | 1u;
    }
}

float ParticleEmitter::Random01() {
    // xorshift32: small, fast and the same on every machine.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::EmitOne(const Affine& emitter) {
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    const float angle = (direction + (Random01() - 0.5f) * spread) * (math::kPi / 180.0f);
    // The transform turns and mirrors the throw; normalising then keeps the emitter's scale out of
    // the speed. A scale of zero leaves no direction, so the particle goes up.
    Vector2 dir = emitter.ApplyVector({std::cos(angle), std::sin(angle)});
    const float length = dir.Length();
    dir = length > 0.0f ? dir / length : Vector2{0.0f, 1.0f};

    Particle p;
    p.position = {emitter.tx, emitter.ty};
    if (radius > 0.0f) {
        const float a = Random01() * 2.0f * math::kPi;
        // The square root spreads the starts evenly over the disc's area: a draw of 0.25 lands at
        // half the radius, which encloses a quarter of the disc.
        const float r = radius * std::sqrt(Random01());
        p.position += Vector2{std::cos(a), std::sin(a)} * r;
    }
    p.velocity = dir * Random(speed);
    // The lower bound keeps `age / lifetime` in AddDrawItems from dividing by zero.
    p.lifetime = std::max(0.001f, Random(lifetime));
    p.size = Random(size);
    // Without spin the quads stay upright, but the number is drawn anyway, so the random sequence
    // advances equally in both cases.
    p.rotation = Random01() * 360.0f * (spin.min != 0.0f || spin.max != 0.0f ? 1.0f : 0.0f);
    p.spin = Random(spin);
    particles_.push_back(p);
}

void ParticleEmitter::Simulate(float dt) {
    if (emitting_) {
        cycleTime_ += dt;
        emitDebt_ += rate * dt;
        // Only whole particles go out and the fraction is carried: a rate of 10 at 0.016 s adds
        // 0.16 a frame, so the seventh frame reaches 1.12, emits one and keeps 0.12. Particles
        // refused by `maxParticles` are not owed later.
        const int owed = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(owed);
        Emit(owed);
        if (cycleTime_ >= duration) {
            if (looping) {
                // The overshoot counts towards the next cycle: 1.02 s into a duration of 1 leaves
                // 0.02. A frame spanning several cycles still gives one burst.
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.001f));
                Emit(burst);
            } else {
                emitting_ = false;
            }
        }
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so order is not kept; `i` stays put so that the
            // moved one gets its step this frame.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

Bounds ParticleEmitter::bounds() const {
    // The box around the particles, for culling and visibility: taken from the particles themselves,
    // so that those emitted since the last update count too.
    if (particles_.empty()) {
        return {sceneObject().position().xy(), {}};
    }
    Vector2 lo = particles_.front().position, hi = lo;
    float largest = 0.0f;
    for (const Particle& p : particles_) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        largest = std::max(largest, p.size * std::max(1.0f, endSizeFactor));
    }
    const Vector2 pad{largest, largest};
    return Bounds::FromMinMax(lo - pad, hi + pad);
}

void ParticleEmitter::AddDrawItems(DrawList& list, const Bounds&) const {
    const float aspect =
        sprite && sprite.rect.h > 0 ? static_cast<float>(sprite.rect.w) / sprite.rect.h : 1.0f;
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const float s = p.size * math::Lerp(1.0f, endSizeFactor, t);
        const Color c = Color::Lerp(startColor, endColor, t);
        if (s <= 0.0f || c.a <= 0.0f) {
            continue;
        }
        const float radians = p.rotation * (math::kPi / 180.0f);
        // `size` is the height and the width follows the sprite: a 32 by 16 source at 0.2 is drawn
        // 0.4 wide.
        const Vector2 ax = Vector2{std::cos(radians), std::sin(radians)} * (0.5f * s * aspect);
        const Vector2 ay = Vector2{-std::sin(radians), std::cos(radians)} * (0.5f * s);
        DrawItem& item = list.world.emplace_back();
        item.image = sprite ? sprite.image : kNoImage;
        item.source = sprite.rect;
        item.color = c;
        item.corners = {p.position - ax + ay, p.position + ax + ay, p.position + ax - ay,
                        p.position - ax - ay};
    }
}

void ParticleEmitter::OnEnable() {
    Drawable::OnEnable();
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    if (playOnEnable) {
        Play(false);
    }
}

void ParticleEmitter::OnDisable() {
    Drawable::OnDisable();
    particles_.clear();
    emitting_ = false;
    playing_ = false;
}

void ParticleEmitter::LateUpdate() {
    Simulate(time().deltaTime);
}

} // namespace engine

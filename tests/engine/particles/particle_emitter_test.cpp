// Particle emitters: play and stop (alone or with their children), emit a count, lifetimes, gravity,
// size and colour over life, the box around the particles, and runs that repeat.

#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

#include <gtest/gtest.h>

namespace {

// Drives emitters in a world through fixed 60 Hz frames and checks particle counts, the playing
// state, the emitter's box and the quads that reach the renderer's draw list. The fixture's helper
// turns randomness and steady emission off, so each test switches on just what it measures and its
// counts come out exact. Time moves only when the world is stepped, so a count read straight after
// emitting shows what that call did by itself.
constexpr float kDt = 1.0f / 60.0f;

class ParticleEmitterTest : public ::testing::Test {
protected:
    // Equal ends of the lifetime range make particles live one second, and the zero rate leaves
    // emission to Emit or a burst until a test raises it. The half-second cycle is shorter than
    // that life, so a cycle can end with particles still out.
    engine::ParticleEmitter& Emitter(const char* name, engine::SceneObject* parent = nullptr) {
        auto& e = world.CreateObject(name, parent).AddBehaviour<engine::ParticleEmitter>();
        e.lifetime = {1.0f, 1.0f};
        e.rate = 0.0f;
        e.looping = false;
        e.duration = 0.5f;
        return e;
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame: 0.9 s is 54 steps even if the float division
        // lands just under 54.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            world.Step(kDt);
        }
    }
    engine::World world;
};

TEST_F(ParticleEmitterTest, EmitThrowsOutACountThatLivesItsLifetime) {
    auto& e = Emitter("burst");
    e.Emit(10);
    EXPECT_EQ(e.particleCount(), 10);
    EXPECT_FALSE(e.isPlaying()) << "emitting does not make it play";
    Run(0.9f);
    EXPECT_EQ(e.particleCount(), 10);
    // Now 66 frames, 1.1 s: the checks sit on either side of the one-second life, not on it, where
    // rounding would decide.
    Run(0.2f);
    EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(ParticleEmitterTest, MaxParticlesCapsTheCount) {
    auto& e = Emitter("capped");
    e.maxParticles = 5;
    e.Emit(20);
    EXPECT_EQ(e.particleCount(), 5);
}

TEST_F(ParticleEmitterTest, PlayEmitsTheBurstAndTheRateUntilStopped) {
    auto& e = Emitter("dust");
    e.looping = true;
    e.duration = 5.0f;
    e.burst = 3;
    e.rate = 30.0f;
    e.Play();
    EXPECT_TRUE(e.isPlaying());
    EXPECT_EQ(e.particleCount(), 3);
    Run(0.5f); // 15 from the rate
    EXPECT_EQ(e.particleCount(), 18);
    e.Stop();
    EXPECT_FALSE(e.isPlaying());
    Run(0.25f);
    EXPECT_EQ(e.particleCount(), 18) << "stopping ends the emission, not the particles";
    // Even the youngest particle is now at least 1.25 s old.
    Run(1.0f);
    EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(ParticleEmitterTest, ACycleThatDoesNotLoopEndsOnItsOwn) {
    auto& e = Emitter("puff");
    e.rate = 20.0f;
    e.Play();
    // Past the 0.5 s cycle: 20 a second for half a second gives 10, and the extra frames must add
    // none.
    Run(0.55f);
    const int emitted = e.particleCount();
    EXPECT_EQ(emitted, 10);
    EXPECT_TRUE(e.isPlaying()) << "its particles are still out";
    Run(1.0f);
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(ParticleEmitterTest, PlayAndStopReachChildrenUnlessToldOtherwise) {
    auto& parent = Emitter("parent");
    auto& child = Emitter("child", &parent.sceneObject());
    parent.looping = child.looping = true;
    parent.Play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    // The parent is already playing, yet the call must still reach the child; the last Stop below
    // likewise goes through a stopped parent.
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    parent.Stop(false);
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    parent.Stop();
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticleEmitterTest, GravityPullsDownAndLooksChangeOverLife) {
    auto& e = Emitter("debris");
    e.speed = {0.0f, 0.0f};
    e.gravity = 10.0f;
    e.size = {0.2f, 0.2f};
    e.endSizeFactor = 0.0f;
    e.startColor = {1, 0, 0, 1};
    e.endColor = {0, 0, 1, 1};
    world.CreateObject("camera").AddBehaviour<engine::Camera>();
    e.Emit(1);
    Run(0.5f);
    const engine::Renderer& r = world.Get<engine::Renderer>();
    ASSERT_EQ(r.drawList().world.size(), 1u);
    const engine::DrawItem& item = r.drawList().world.front();
    // Half a second of fall at 10 units/s^2: close to 1.25 units down (the frame steps add a little).
    const float y = (item.corners[0].y + item.corners[2].y) * 0.5f;
    // If each step adds gravity to the speed before moving, 30 frames fall 10 * 465 / 3600 =
    // 1.292, inside the tolerance.
    EXPECT_NEAR(y, -1.25f, 0.05f);
    // Halfway through its life: half the size and a colour halfway between.
    EXPECT_NEAR(item.corners[1].x - item.corners[0].x, 0.1f, 0.005f);
    EXPECT_NEAR(item.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(item.color.b, 0.5f, 0.02f);
}

TEST_F(ParticleEmitterTest, BoundsTakeInParticlesEmittedAfterTheEmittersUpdate) {
    auto& e = Emitter("sparks");
    e.speed = {0.0f, 0.0f};
    e.Emit(1);
    world.Step(kDt);
    // Moved and emitting again once its own update has run, as a later hook of the frame may.
    e.sceneObject().SetPosition({10.0f, 0.0f, 0.0f});
    e.Emit(1);
    // No step runs between the second Emit and this call, so a box kept from the last update would
    // miss the particle at x = 10.
    const engine::Bounds b = e.bounds();
    EXPECT_TRUE(b.Contains({0.0f, 0.0f}));
    EXPECT_TRUE(b.Contains({10.0f, 0.0f}));
}

TEST_F(ParticleEmitterTest, TwoRunsThrowTheSameParticles) {
    auto positions = [] {
        engine::World w;
        w.CreateObject("camera").AddBehaviour<engine::Camera>();
        auto& e = w.CreateObject("spray").AddBehaviour<engine::ParticleEmitter>();
        e.spread = 120.0f;
        e.speed = {1.0f, 3.0f};
        e.Emit(8);
        w.Step(kDt);
        std::vector<float> xs;
        for (const engine::DrawItem& item : w.Get<engine::Renderer>().drawList().world) {
            xs.push_back(item.corners[0].x);
        }
        return xs;
    };
    const auto first = positions();
    // Without this, two empty lists would compare equal below.
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(first, positions());
}

} // namespace

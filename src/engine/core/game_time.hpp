#pragma once
// Game time: the frame time (capped), the game clock, the time scale and the frame count.

#include <cstdint>

namespace engine {

struct GameTime {
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float deltaTime = 0.0f;         // seconds of game time this frame: capped frame time x timeScale
    float unscaledDeltaTime = 0.0f; // capped frame time
    double time = 0.0;              // game time since start (the sum of deltaTime)
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0; // frames begun so far; 1 during the first frame

    void Advance(float frameSeconds) {
        unscaledDeltaTime = frameSeconds < kMaximumDeltaTime ? frameSeconds : kMaximumDeltaTime;
        if (unscaledDeltaTime < 0.0f) {
            unscaledDeltaTime = 0.0f;
        }
        deltaTime = unscaledDeltaTime * timeScale;
        time += deltaTime;
        unscaledTime += unscaledDeltaTime;
        ++frameCount;
    }
};

} // namespace engine

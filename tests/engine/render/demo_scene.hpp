#pragma once
// A small scene that shows every kind of drawing at once, for screenshots and the drawing benchmark's
// sanity: a background, a tile map with ground, a slope, bricks, a ledge, an obstacle and decorations, an
// animated runner, an enemy, spinning coins, a dust emitter, and a user interface with a coin counter, a
// label in Turkish and a button.

#include "engine/core/world.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class UiButton;
class UiText;
class ParticleEmitter;
} // namespace engine

namespace demo {

// The content folders the demo draws from: `scratch`, where it writes the demo's animation controllers,
// then SEASONS_DEMO_CONTENT when set, else the shipped content. Sets engine::Content's roots.
std::vector<std::filesystem::path> PrepareContent(const std::filesystem::path& scratch);

struct Scene {
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* runner = nullptr;
    engine::ParticleEmitter* dust = nullptr;
    engine::UiButton* play = nullptr;
    engine::UiText* label = nullptr;
    int clicks = 0;
};

// Builds the scene in `world`; `scene` must outlive the world's frames (the button counts into it).
void Build(engine::World& world, Scene& scene);

} // namespace demo

#pragma once
// The season's sky behind a level: a picture as wide as the view, tiled sideways, that follows the camera
// and drifts slower than the ground for depth.

#include "engine/core/behaviour.hpp"

#include <string_view>

namespace engine {
class World;
}

namespace game {

class Backdrop : public engine::BehaviourOf<Backdrop> {
public:
    // How much of the camera's sideways motion the picture keeps (0 stays with the camera).
    float drift = 0.2f;
    float tileWidth = 20.0f;

    void LateUpdate() override;
};

// A backdrop of content/art/bg_<season>.png behind everything.
void BuildBackdrop(engine::World& world, std::string_view season);

} // namespace game

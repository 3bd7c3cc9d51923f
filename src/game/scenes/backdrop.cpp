#include "game/scenes/backdrop.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

#include <cmath>
#include <string>

namespace game {

void Backdrop::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main(world());
    if (camera == nullptr) {
        return;
    }
    const engine::Vector3 view = camera->sceneObject().position();
    // The pictures slide back by the drift and wrap every tile width, so two copies always cover the view:
    // the shift is taken downward (never negative), also left of the level's start.
    const float drifted = view.x * drift;
    const float shift = drifted - tileWidth * std::floor(drifted / tileWidth);
    sceneObject().SetPosition({view.x - shift, view.y, 0.0f});
}

void BuildBackdrop(engine::World& world, std::string_view season) {
    auto& backdrop = world.CreateObject("Backdrop");
    const engine::Sprite picture = engine::Sprite::Picture("bg_" + std::string(season));
    auto& b = backdrop.AddBehaviour<Backdrop>();
    // The fallback width keeps the wrap's divisor above zero when there is no picture.
    b.tileWidth = picture ? picture.size().x : 20.0f;
    for (int i = 0; i < 2; ++i) {
        auto& tile = world.CreateObject("Sky", &backdrop);
        tile.SetLocalPosition({static_cast<float>(i) * b.tileWidth, 0.0f, 0.0f});
        tile.AddBehaviour<engine::SpriteRenderer>(picture).sortingOrder = -100;
    }
}

} // namespace game

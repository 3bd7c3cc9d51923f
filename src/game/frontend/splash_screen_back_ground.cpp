/*
 * Lays out the splash picture once: OnCreate places copies of one stripe template, and Start
 * writes the title, for which the language manager must exist by then.
 */
#include "game/frontend/splash_screen_back_ground.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_controller.hpp"

#include <cmath>

namespace game {
namespace {

constexpr int kStripeCount = 40;
constexpr float kStripeSpacing = 0.5f;

} // namespace

void SplashScreenBackGround::OnCreate() {
    AddStripes();
}

void SplashScreenBackGround::AddStripes() {
    const float topY = std::floor(engine::Camera::main(world())->orthographicSize);
    const engine::Vector3 rotation = sceneObject().eulerAngles();
    for (int i = 0; i < kStripeCount; ++i) {
        engine::SceneObject& copy = world().Instantiate(stripe, sceneObject());
        // A view half-height of 5.4 gives a topY of 5, so the first stripe lies at 5 and the
        // fortieth at 5 - 0.5 * 39 = -14.5.
        copy.SetPosition({0.0f, topY - kStripeSpacing * static_cast<float>(i), 0.0f});
        copy.SetEulerAngles(rotation);
    }
}

void SplashScreenBackGround::Start() {
    const std::string title = GameController::languageManager->GetString("run");
    gameTitleText->SetText(title + "\n\n" + title);
}

} // namespace game

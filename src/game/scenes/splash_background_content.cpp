/*
 * Lays out what lies behind the splash picture. The hills and the title label belong to the
 * canvas, while the stripes are world sprites made from a template that is handed to the
 * background behaviour together with the label.
 */
#include "game/scenes/splash_background_content.hpp"

#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/frontend/splash_screen_back_ground.hpp"
#include "game/scenes/ui_parts.hpp"

namespace game {
namespace {

constexpr engine::Color kStripeTint{1.0f, 1.0f, 1.0f, 0.38f};
constexpr engine::Color kTitleEcho{1.0f, 0.86f, 0.42f, 0.9f};

// One soft band across the view, half as tall as the spacing so that sky shows between the bands.
engine::ObjectTemplate BuildStripeTemplate(engine::World& world) {
    engine::ObjectTemplate stripe = world.CreateTemplate("Stripe");
    stripe.root()->SetLocalScale({1.0f, 0.5f, 1.0f});
    // The low order keeps the stripes behind other world sprites.
    stripe.root()
        ->AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Find("ui", "splash_stripe"), kStripeTint)
        .sortingOrder = -100;
    return stripe;
}

} // namespace

void BuildSplashBackground(engine::World& world, engine::SceneObject& canvas) {
    // Anchor and pivot are both bottom centre, so the picture's lower edge rests on the canvas's.
    engine::UiRect& hills =
        AddElement(canvas, "Hills", {0.5f, 0.0f}, {0.0f, 0.0f}, {1280.0f, 300.0f}, {0.5f, 0.0f});
    AddImage(hills, engine::Sprite::Find("map", "hills")).raycastTarget = false;
    engine::UiRect& title = AddElement(canvas, "GameTitle", {1.0f, 0.5f}, {-150.0f, 40.0f}, {280.0f, 360.0f});
    // Created empty; the behaviour below receives its address, so the label must live as long as
    // that does.
    engine::UiText& label = AddLabel(title, "", 80.0f, kTitleEcho);

    SplashScreenBackGround& background =
        world.CreateObject("SplashBackground").AddBehaviour<SplashScreenBackGround>();
    background.stripe = BuildStripeTemplate(world);
    background.gameTitleText = &label;
}

} // namespace game

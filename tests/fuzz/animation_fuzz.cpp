// Animation files: a controller or one error line naming the file and the line. A controller that parses
// is played for a few seconds of frames, with every trigger set and every state asked for, on an object
// with a sprite and a user-interface child, as the game plays its animations.

#include "fuzz_target.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ForgetContentNowAndThen();
    std::string error;
    auto parsed = engine::AnimatorController::Parse(fuzz::Text(data, size), "runner.anim.xml", error);
    if (!parsed) {
        fuzz::RequireErrorLine(error, "runner.anim.xml:");
        return 0;
    }
    const auto controller = std::make_shared<const engine::AnimatorController>(std::move(*parsed));
    engine::World world;
    engine::SceneObject& object = world.CreateObject("Runner");
    object.AddBehaviour<engine::SpriteRenderer>();
    engine::SceneObject& icon = world.CreateObject("Icon", &object);
    icon.AddBehaviour<engine::UiRect>();
    icon.AddBehaviour<engine::UiImage>();
    auto& animator = object.AddBehaviour<engine::Animator>(controller);
    for (int frame = 0; frame < 30; ++frame) {
        animator.Advance(0.1f);
    }
    for (const std::string& trigger : controller->triggers()) {
        animator.SetTrigger(trigger);
        animator.Advance(0.1f);
    }
    for (const engine::AnimatorState& state : controller->states()) {
        animator.Play(state.name);
        animator.Advance(0.25f);
    }
    return 0;
}

/*
 * Assembles the loading screen from the outside in: a root stretched over its parent, a panel, two
 * titles and a bar. LevelLoaderUI sits on the root and receives pointers to both labels and to the
 * bar's rectangle. The labels start empty and the bar starts at zero width, so the template itself
 * shows no level and no progress.
 */
#include "game/scenes/level_loader_template.hpp"

#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/frontend/level_loader_ui.hpp"
#include "game/scenes/ui_parts.hpp"

namespace game {
namespace {

constexpr engine::Color kTitleInk{1.0f, 0.83f, 0.25f, 1.0f};

} // namespace

engine::ObjectTemplate BuildLevelLoaderTemplate(engine::World& world) {
    engine::ObjectTemplate loader = world.CreateTemplate("LevelLoader");
    engine::SceneObject& root = *loader.root();
    root.AddBehaviour<engine::UiRect>().Stretch();
    LevelLoaderUI& ui = root.AddBehaviour<LevelLoaderUI>();

    engine::UiRect& panel = AddElement(root, "Panel", {0.5f, 0.5f}, {0.0f, 20.0f}, {600.0f, 400.0f});
    AddImage(panel, engine::Sprite::Find("ui", "panel"), {0.30f, 0.42f, 0.66f, 0.92f});
    engine::UiRect& actTitle =
        AddElement(panel.sceneObject(), "ActTitle", {0.5f, 1.0f}, {0.0f, -78.0f}, {560.0f, 80.0f});
    ui.actTitle = &AddLabel(actTitle, "", 60.0f, kTitleInk);
    engine::UiRect& levelTitle =
        AddElement(panel.sceneObject(), "LevelTitle", {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 150.0f});
    ui.levelTitle = &AddLabel(levelTitle, "", 128.0f);

    engine::UiRect& barBack =
        AddElement(panel.sceneObject(), "BarBack", {0.5f, 0.0f}, {0.0f, 70.0f}, {520.0f, 48.0f});
    AddImage(barBack, engine::Sprite::Find("ui", "bar_back"));
    // Anchor and pivot both lie at the left middle, so a wider bar extends to the right only.
    // Starting 4 units in, and 40 high inside 48, it leaves a rim of 4; the same rim at the right
    // end gives a full width of 512.
    engine::UiRect& bar =
        AddElement(barBack.sceneObject(), "Bar", {0.0f, 0.5f}, {4.0f, 0.0f}, {0.0f, 40.0f}, {0.0f, 0.5f});
    AddImage(bar, engine::Sprite::Find("ui", "bar_fill"));
    ui.barRect = &bar;
    return loader;
}

} // namespace game

#include "game/scenes/main_menu_content.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/frontend/main_menu_controller.hpp"
#include "game/frontend/options_panel.hpp"
#include "game/frontend/sound_switch.hpp"
#include "game/scenes/ui_parts.hpp"

namespace game {
namespace {

constexpr engine::Color kTitleInk{1.0f, 0.86f, 0.30f, 1.0f};
constexpr engine::Color kPlayTint{1.0f, 0.84f, 0.36f, 1.0f};
constexpr engine::Color kSoundOn{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kSoundOff{0.55f, 0.57f, 0.66f, 1.0f};
constexpr engine::Color kChoiceInk{0.16f, 0.27f, 0.45f, 1.0f};
// Canvas units the banner covers along the bottom of the screen (90 on a 720-unit-high screen).
constexpr float kBannerHeight = 90.0f;

void AddTitle(engine::SceneObject& menu) {
    engine::UiRect& title = AddElement(menu, "Title", {0.5f, 1.0f}, {0.0f, -150.0f}, {1000.0f, 150.0f});
    AddLabel(title, "Seasons Run", 120.0f, kTitleInk).outlineWidth = 5.0f;
    engine::UiRect& ribbon = AddElement(menu, "Ribbon", {0.5f, 1.0f}, {0.0f, -262.0f}, {520.0f, 93.0f});
    // The ribbon is decoration only, so it takes no part in tap tests.
    AddImage(ribbon, engine::Sprite::Find("map", "ribbon")).raycastTarget = false;
    engine::UiRect& subtitle =
        AddElement(ribbon.sceneObject(), "Subtitle", {0.5f, 0.5f}, {0.0f, 8.0f}, {440.0f, 60.0f});
    // One line on the ribbon in every language.
    AddLocalizedLabel(subtitle, "yearroundtrip", 32.0f).wrap = false;
}

// The runner, running on the spot on the hills beside the menu.
void AddRunner(engine::SceneObject& menu) {
    // The anchor is 22% across the bottom edge and the pivot is the picture's bottom centre, so
    // its foot stays 128 above the edge. On a canvas 1280 wide it stands about 282 from the left.
    engine::UiRect& runner =
        AddElement(menu, "Runner", {0.22f, 0.0f}, {0.0f, 128.0f}, {176.0f, 176.0f}, {0.5f, 0.0f});
    AddImage(runner, engine::Sprite::Find("runner", "run_0")).raycastTarget = false;
    runner.sceneObject().GetBehaviour<engine::UiImage>()->preserveAspect = true;
    runner.sceneObject().AddBehaviour<engine::Animator>(engine::AnimatorController::Load("menu_runner"));
}

// A wide button whose label the options panel writes (the choice it shows).
engine::UiText& AddChoiceButton(engine::SceneObject& panel, std::string_view name, float y,
                                std::function<void()> onClick) {
    // Height is measured from the panel's centre. The two choices at 22 and -82 lie 104 apart,
    // which leaves a gap of 16 between buttons 88 tall.
    engine::UiRect& element = AddElement(panel, name, {0.5f, 0.5f}, {0.0f, y}, {480.0f, 88.0f});
    AddImage(element, engine::Sprite::Find("ui", "button_wide"));
    element.sceneObject().AddBehaviour<engine::UiButton>().onClick.AddPersistentListener(std::move(onClick));
    engine::UiText& label = AddLabel(AddFill(element.sceneObject(), "Text"), "", 34.0f, kChoiceInk);
    label.outline = false;
    return label;
}

// The options panel over the main menu, closed until its button opens it.
OptionsPanel& BuildOptionsPanel(engine::SceneObject& menu, engine::SceneObject& menuSoundSwitch) {
    engine::UiRect& root = AddFill(menu, "OptionsPanel");
    // A dim veil over the menu that also keeps taps from the buttons under it.
    AddFill(root.sceneObject(), "Dim")
        .sceneObject()
        .AddBehaviour<engine::UiImage>(engine::Color{0.05f, 0.03f, 0.12f, 0.55f});
    // In the middle of the screen above the banner, the same room left above and below it.
    engine::UiRect& panel =
        AddElement(root.sceneObject(), "Panel", {0.5f, 0.5f}, {0.0f, kBannerHeight * 0.5f}, {680.0f, 600.0f});
    AddImage(panel, engine::Sprite::Find("ui", "panel"));
    engine::SceneObject& p = panel.sceneObject();

    OptionsPanel& options = root.sceneObject().AddBehaviour<OptionsPanel>();
    options.menuSoundSwitch = &menuSoundSwitch;
    AddLocalizedLabel(AddElement(p, "Title", {0.5f, 1.0f}, {0.0f, -62.0f}, {560.0f, 80.0f}), "options", 54.0f,
                      kTitleInk);
    AddLocalizedLabel(AddElement(p, "SoundLabel", {0.5f, 1.0f}, {-60.0f, -150.0f}, {300.0f, 70.0f}), "sound",
                      38.0f, kChoiceInk)
        .outline = false;
    AddSoundSwitch(p, {-200.0f, -150.0f});
    options.fullScreenText =
        &AddChoiceButton(p, "FullScreen", 35.0f, [&options] { options.SwitchFullScreen(); });
    options.languageText = &AddChoiceButton(p, "Language", -65.0f, [&options] { options.NextLanguage(); });
    AddLocalizedLabel(AddElement(p, "LanguageNote", {0.5f, 0.5f}, {0.0f, -132.0f}, {600.0f, 40.0f}),
                      "languagenextstart", 22.0f, kChoiceInk)
        .outline = false;
    // Clear of the panel's inner border, which runs 7 % of its height above its bottom edge.
    engine::UiRect& close = AddElement(p, "Close", {0.5f, 0.0f}, {0.0f, 100.0f}, {300.0f, 88.0f});
    AddButton(close, "back", [&options] { options.Close(); }).shortcut = engine::UiButton::Shortcut::Back;
    root.sceneObject().SetActive(false);
    return options;
}

} // namespace

SoundSwitch& AddSoundSwitch(engine::SceneObject& parent, engine::Vector2 position) {
    engine::UiRect& element = AddElement(parent, "SoundSwitch", {1.0f, 1.0f}, position, {100.0f, 100.0f});
    AddImage(element, engine::Sprite::Find("ui", "button_round"));
    engine::UiRect& icon =
        AddElement(element.sceneObject(), "Icon", {0.5f, 0.5f}, {0.0f, 2.0f}, {64.0f, 64.0f});
    // Taps must pass through the icon to the round button behind it, which carries the click
    // handler.
    AddImage(icon, engine::Sprite::Find("ui", "icon_sound_on")).raycastTarget = false;
    SoundSwitch& soundSwitch = element.sceneObject().AddBehaviour<SoundSwitch>();
    soundSwitch.onColor = kSoundOn;
    soundSwitch.offColor = kSoundOff;
    element.sceneObject().AddBehaviour<engine::UiButton>().onClick.AddPersistentListener(
        [&soundSwitch] { soundSwitch.SwitchSound(); });
    return soundSwitch;
}

MainMenuController& BuildMainMenu(engine::SceneObject& canvas) {
    engine::UiRect& menu = AddFill(canvas, "MainMenu");
    menu.sceneObject().SetActive(false);
    AddTitle(menu.sceneObject());
    AddRunner(menu.sceneObject());

    engine::UiRect& play =
        AddElement(menu.sceneObject(), "Play", {0.5f, 0.5f}, {0.0f, -50.0f}, {384.0f, 112.0f});
    MainMenuController& controller = menu.sceneObject().AddBehaviour<MainMenuController>();
    engine::UiButton& playButton = AddButton(play, "play", [&controller] { controller.PlayButtonClicked(); });
    play.sceneObject().GetBehaviour<engine::UiImage>()->color = kPlayTint;
    controller.mainMenuObject = &menu.sceneObject();
    controller.playButton = &playButton;

    SoundSwitch& soundSwitch = AddSoundSwitch(menu.sceneObject(), {-72.0f, -64.0f});

    engine::UiRect& optionsButton =
        AddElement(menu.sceneObject(), "Options", {0.5f, 0.5f}, {0.0f, -178.0f}, {300.0f, 88.0f});
    OptionsPanel& options = BuildOptionsPanel(menu.sceneObject(), soundSwitch.sceneObject());
    AddButton(optionsButton, "options", [&options] { options.Open(); });
    // Over the menu and its options, so that no other button reacts while play leads on.
    controller.menuDisabler = &AddInputBlocker(menu.sceneObject());
    return controller;
}

} // namespace game

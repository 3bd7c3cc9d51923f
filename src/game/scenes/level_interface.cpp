#include "game/scenes/level_interface.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_controller.hpp"
#include "game/level/level_manager.hpp"
#include "game/ui/coin_ui.hpp"
#include "game/ui/game_over_ui.hpp"
#include "game/ui/health_ui.hpp"
#include "game/ui/level_complete_ui.hpp"
#include "game/ui/pause_ui.hpp"
#include "game/ui/star_ui.hpp"
#include "game/ui/top_bar_ui.hpp"

#include <string>

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// Anchors are fractions of the parent's size, with y growing upward, so 1 is the top edge and
// offsets from it are negative.
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopCentre{0.5f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
// Canvas units per world unit under the level camera (720 units over 11.25 world units).
constexpr float kCanvasPerWorld = 64.0f;
// The 32 is half the height of the 64-unit pills, so their top edge lies exactly kTopInset below
// the top of the screen. The pause button and the HUD's star bursts use the same row.
constexpr float kHudRowY = -(kTopInset + 32.0f);
constexpr float kHudFont = 40.0f;
constexpr float kStarBarWidth = 400.0f;
constexpr float kStarBarHeight = 34.0f;
// The menus sit in the middle of the screen above the banner strip.
constexpr float kMenuCentreY = kBannerStrip * 0.5f;
constexpr Color kLabel{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInk{0.17f, 0.12f, 0.23f, 1.0f};

// Gives an empty string when no language manager is set, so an interface built without one gets
// blank labels instead of following a null pointer.
std::string Localized(const char* key) {
    return GameController::languageManager ? GameController::languageManager->GetString(key) : std::string();
}

// Position is the offset from the anchor point to the element's pivot. With the default pivot that
// is its centre; {0, 0.5} makes it the left edge and {1, 0.5} the right edge, which is how the
// HUD's texts keep one side fixed.
SceneObject& Element(engine::World& world, const char* name, SceneObject& parent, Vector2 anchor,
                     Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    SceneObject& o = world.CreateObject(name, &parent);
    o.AddBehaviour<engine::UiRect>().Place(anchor, position, size, pivot);
    return o;
}

// Pictures made here let touches through. An image that must catch them, such as a button's face
// or a menu's dimmed backdrop, is added directly with AddBehaviour and keeps the default.
engine::UiImage& Picture(SceneObject& o, const char* sheet, const char* sprite) {
    auto& image = o.AddBehaviour<engine::UiImage>(engine::Sprite::Find(sheet, sprite));
    image.raycastTarget = false;
    return image;
}

// Touches pass through the words to the button beneath them. Wrapping is off, so a long text stays
// on one line and its box has to be chosen wide enough.
engine::UiText& Label(SceneObject& o, std::string_view text, float size, engine::TextAlignment alignment) {
    auto& label = o.AddBehaviour<engine::UiText>(text, size);
    label.bold = true;
    label.outline = true;
    label.outlineColor = kInk;
    label.outlineWidth = 3.0f;
    label.alignment = alignment;
    label.wrap = false;
    label.raycastTarget = false;
    return label;
}

// A star that lights with a bounce ("StarCollected"), dark until then; the level-complete screen's
// stars sparkle as they fill in.
engine::Animator& Star(engine::World& world, const char* name, SceneObject& parent, Vector2 anchor,
                       Vector2 position, float size, bool sparkles) {
    SceneObject& star = Element(world, name, parent, anchor, position, {size, size});
    Picture(star, "items", "star_off");
    // The HUD's stars take the plain controller and get no child; both kinds return the animator
    // that sits on the star object itself.
    if (!sparkles) {
        return star.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("hud_star"));
    }
    SceneObject& sparkle = Element(world, "Sparkle", star, kCentre, {}, {size * 1.6f, size * 1.6f});
    // The glint starts fully transparent, so it does not show over a star that is still dark.
    Picture(sparkle, "level_fx", "sparkle_big").color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    return star.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("star"));
}

// A burst of star glints in the world, under the canvas point `canvasAt` as the camera shows it.
engine::ParticleEmitter& StarBurst(engine::World& world, SceneObject& camera, Vector2 canvasAt) {
    SceneObject& o = world.CreateObject("StarParticle", &camera);
    // Moves the origin from the canvas's lower left corner to its centre, then scales to world
    // units. A point at the top middle, y 720, becomes (720 - 360) / 64 = 5.625, half the view's
    // height. Being a child of the camera, the emitter keeps its place on the screen as the level
    // scrolls.
    o.SetLocalPosition({(canvasAt.x - engine::Canvas::kReferenceResolution.x * 0.5f) / kCanvasPerWorld,
                        (canvasAt.y - engine::Canvas::kReferenceResolution.y * 0.5f) / kCanvasPerWorld,
                        10.0f});
    auto& e = o.AddBehaviour<engine::ParticleEmitter>();
    // With a rate of 0 and no looping there is no steady stream of glints; they have to be asked
    // for by whoever holds the emitter.
    e.looping = false;
    e.rate = 0.0f;
    e.sprite = engine::Sprite::Find("level_fx", "glint");
    e.spread = 360.0f;
    e.speed = {1.5f, 3.5f};
    e.lifetime = {0.35f, 0.6f};
    e.size = {0.18f, 0.32f};
    e.endSizeFactor = 0.2f;
    e.spin = {-270.0f, 270.0f};
    e.endColor = Color{1.0f, 0.9f, 0.4f, 0.0f};
    e.sortingOrder = 30;
    return e;
}

// Each pill is created before the icons and texts that lie on it, because siblings draw in the
// order of creation. The camera is needed for the star bursts alone.
void BuildHud(engine::World& world, SceneObject& canvas, SceneObject& camera) {
    SceneObject& hud = world.CreateObject("HUD", &canvas);
    hud.AddBehaviour<engine::UiRect>().Stretch();

    // Health, then coins, along the top left, on a pill that keeps them readable over any sky.
    Picture(Element(world, "HudPill", hud, kTopLeft, {kSideInset - 12.0f, kHudRowY}, {370.0f, 64.0f},
                    {0.0f, 0.5f}),
            "level_fx", "hud_pill");
    // The icon is placed by its centre and reaches 57 units past the inset; the text is placed by
    // its left edge at 64, which leaves a gap of 7.
    Picture(Element(world, "HealthIcon", hud, kTopLeft, {kSideInset + 28.0f, kHudRowY}, {58.0f, 52.0f}),
            "items", "heart");
    SceneObject& health = Element(world, "HealthText", hud, kTopLeft, {kSideInset + 64.0f, kHudRowY},
                                  {110.0f, 56.0f}, {0.0f, 0.5f});
    // The right side of an assignment is evaluated first, so the text is already on the object
    // when HealthUI is added. The coin counter below relies on the same order.
    health.AddBehaviour<HealthUI>().healthText =
        &Label(health, "x2", kHudFont, engine::TextAlignment::MiddleLeft);

    // Shifts the coin icon and its number together. The health text's box ends at 64 + 110 = 174
    // past the inset, 26 short of this.
    const float coinsX = kSideInset + 200.0f;
    Picture(Element(world, "CoinIcon", hud, kTopLeft, {coinsX + 24.0f, kHudRowY}, {48.0f, 48.0f}), "items",
            "coin_0");
    SceneObject& coins =
        Element(world, "CoinText", hud, kTopLeft, {coinsX + 58.0f, kHudRowY}, {130.0f, 56.0f}, {0.0f, 0.5f});
    coins.AddBehaviour<CoinUI>().coinText = &Label(coins, "0", kHudFont, engine::TextAlignment::MiddleLeft);

    // The star bar along the top middle, its stars at a quarter, a half and three quarters.
    SceneObject& back =
        Element(world, "StarBarBack", hud, kTopCentre, {0.0f, kHudRowY}, {kStarBarWidth, kStarBarHeight});
    Picture(back, "ui", "bar_back");
    // The fill is a child of the bar's back and is anchored and pivoted at its left edge, so a
    // change of its width or scale moves the right end and leaves the left in place.
    SceneObject& fill = world.CreateObject("StarBar", &back);
    auto& fillRect = fill.AddBehaviour<engine::UiRect>();
    fillRect.Place({0.0f, 0.5f}, {}, {kStarBarWidth, kStarBarHeight}, {0.0f, 0.5f});
    Picture(fill, "ui", "bar_fill");
    auto& bar = fill.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("star_bar"));

    auto& starUI = back.AddBehaviour<StarUI>();
    starUI.starBarTransform = &fillRect;
    starUI.barAC = &bar;
    // These arrays hold the addresses of StarUI's separately named fields, so that the loop can
    // fill them by index: entry 0 of the first is star1AC, entry 0 of the second star1PS.
    engine::Animator** stars[] = {&starUI.star1AC, &starUI.star2AC, &starUI.star3AC};
    engine::ParticleEmitter** bursts[] = {&starUI.star1PS, &starUI.star2PS, &starUI.star3PS};
    const char* names[] = {"Star1", "Star2", "Star3"};
    for (int i = 0; i < 3; ++i) {
        // Offset from the bar's centre: the three stars come out at -100, 0 and 100 on a bar 400
        // wide.
        const float x = kStarBarWidth * (0.25f * static_cast<float>(i + 1) - 0.5f);
        *stars[i] = &Star(world, names[i], back, kCentre, {x, 0.0f}, 58.0f, false);
        // Repeats the star's place as a canvas point measured from the lower left. It must follow
        // any change to the bar's anchor or row, or the burst will no longer appear at its star.
        const Vector2 canvasAt{engine::Canvas::kReferenceResolution.x * 0.5f + x,
                               engine::Canvas::kReferenceResolution.y + kHudRowY};
        *bursts[i] = &StarBurst(world, camera, canvasAt);
    }

    // The pill reaches 12 units beyond the text's box on both sides: 126 + 24 = 150.
    Picture(Element(world, "TitlePill", hud, kTopRight, {-kSideInset + 12.0f, kHudRowY}, {150.0f, 64.0f},
                    {1.0f, 0.5f}),
            "level_fx", "hud_pill");
    SceneObject& title =
        Element(world, "LevelText", hud, kTopRight, {-kSideInset, kHudRowY}, {126.0f, 56.0f}, {1.0f, 0.5f});
    Label(title, "", kHudFont, engine::TextAlignment::MiddleRight);
}

// Returns the panel, not the menu, because the contents go into the panel; callers reach the menu
// through panel.parent(). The backdrop is created first so that it lies behind the panel. The menu
// is still active on return, and the caller has to close it before adding the menu's own
// behaviour.
SceneObject& MenuPanel(engine::World& world, SceneObject& canvas, const char* name, Vector2 size) {
    SceneObject& menu = world.CreateObject(name, &canvas);
    menu.AddBehaviour<engine::UiRect>().Stretch();
    SceneObject& dim = world.CreateObject("Dim", &menu);
    dim.AddBehaviour<engine::UiRect>().Stretch();
    dim.AddBehaviour<engine::UiImage>(Color{0.05f, 0.03f, 0.12f, 0.45f});
    SceneObject& panel = Element(world, "Panel", menu, kCentre, {0.0f, kMenuCentreY}, size);
    Picture(panel, "ui", "panel");
    return panel;
}

// The text must stay the button's first child, since ButtonLabel finds it by index. Anything else
// put on a button has to be added after this call.
SceneObject& MenuButton(engine::World& world, SceneObject& parent, const char* name, const char* key,
                        Vector2 position) {
    SceneObject& button = Element(world, name, parent, kCentre, position, {300.0f, 88.0f});
    button.AddBehaviour<engine::UiImage>(engine::Sprite::Find("ui", "button_wide"),
                                         Color{1.0f, 0.76f, 0.25f, 1.0f});
    button.AddBehaviour<engine::UiButton>();
    Label(Element(world, "Text", button, kCentre, {}, {280.0f, 80.0f}), Localized(key), 38.0f,
          engine::TextAlignment::MiddleCenter);
    return button;
}

// A menu button's label, set by its menu in the player's language each time the menu opens.
engine::UiText& ButtonLabel(SceneObject& button) {
    // Takes a button made by MenuButton. An object with another first child, or with none, would
    // end in a null pointer here.
    return *button.GetChild(0)->GetBehaviour<engine::UiText>();
}

SceneObject& BuildLevelComplete(engine::World& world, SceneObject& canvas, SceneObject& camera) {
    // Inactive from the start: the screen's behaviour wakes only when the level manager opens it.
    SceneObject& menu = world.CreateObject("LevelCompleteMenu", &canvas);
    menu.SetActive(false);
    menu.AddBehaviour<engine::UiRect>().Stretch();
    SceneObject& dim = world.CreateObject("Dim", &menu);
    dim.AddBehaviour<engine::UiRect>().Stretch();
    dim.AddBehaviour<engine::UiImage>(Color{0.05f, 0.03f, 0.12f, 0.4f});
    constexpr float kPanelY = kMenuCentreY - 10.0f;
    SceneObject& panel = Element(world, "Panel", menu, kCentre, {0.0f, kPanelY}, {600.0f, 480.0f});
    Picture(panel, "ui", "panel");

    auto& screen = menu.AddBehaviour<LevelCompleteUI>();
    SceneObject& title = Element(world, "Title", panel, kCentre, {0.0f, 170.0f}, {540.0f, 72.0f});
    screen.levelCompleteTitle = &Label(title, "", 54.0f, engine::TextAlignment::MiddleCenter);

    // Three stars, the middle one raised and larger.
    const float xs[] = {-160.0f, 0.0f, 160.0f};
    const float ys[] = {40.0f, 62.0f, 40.0f};
    const float sizes[] = {118.0f, 140.0f, 118.0f};
    const char* names[] = {"Star1", "Star2", "Star3"};
    for (int i = 0; i < 3; ++i) {
        screen.starAnimators.push_back(
            &Star(world, names[i], panel, kCentre, {xs[i], ys[i]}, sizes[i], true));
        const Vector2 canvasAt{engine::Canvas::kReferenceResolution.x * 0.5f + xs[i],
                               engine::Canvas::kReferenceResolution.y * 0.5f + kPanelY + ys[i]};
        screen.starParticles.push_back(&StarBurst(world, camera, canvasAt));
    }

    // The coins taken out of the level's total, under the stars: what the next try has to beat.
    Picture(Element(world, "CoinIcon", panel, kCentre, {-62.0f, -60.0f}, {52.0f, 52.0f}), "items", "coin_0");
    SceneObject& coins =
        Element(world, "Coins", panel, kCentre, {-28.0f, -60.0f}, {200.0f, 60.0f}, {0.0f, 0.5f});
    screen.coinsText = &Label(coins, "", 44.0f, engine::TextAlignment::MiddleLeft);

    // Retry beside continue, both shown once the stars are lit.
    SceneObject& retry = MenuButton(world, panel, "RetryButton", "retry", {-145.0f, -155.0f});
    SceneObject& button = MenuButton(world, panel, "ContinueButton", "continue", {145.0f, -155.0f});
    for (SceneObject* b : {&retry, &button}) {
        b->GetBehaviour<engine::UiRect>()->Place(kCentre, b->GetBehaviour<engine::UiRect>()->anchoredPosition,
                                                 {260.0f, 88.0f});
        ButtonLabel(*b).fontSize = 34.0f;
        b->SetActive(false);
    }
    screen.continueButton = &button;
    screen.retryButton = &retry;
    return menu;
}

engine::UiText& MenuTitle(engine::World& world, SceneObject& panel, const char* key, float y = 125.0f) {
    return Label(Element(world, "Title", panel, kCentre, {0.0f, y}, {540.0f, 72.0f}), Localized(key), 54.0f,
                 engine::TextAlignment::MiddleCenter);
}

// The game-over menu: a video offered for a continue, and the way back to the map. Its behaviour is added
// once the menu is closed, so that it first wires its buttons when the menu opens.
SceneObject& BuildGameOverMenu(engine::World& world, SceneObject& canvas) {
    SceneObject& panel = MenuPanel(world, canvas, "GameOverMenu", {600.0f, 390.0f});
    engine::UiText& title = MenuTitle(world, panel, "gameover");
    SceneObject& continueButton =
        MenuButton(world, panel, "ContinueButton", "watchandcontinue", {0.0f, 10.0f});
    SceneObject& backButton = MenuButton(world, panel, "BackButton", "back", {0.0f, -105.0f});
    // The continue button is wider, with the video's mark at its left and its words beside it: the
    // words run long in some languages.
    continueButton.GetBehaviour<engine::UiRect>()->Place(kCentre, {0.0f, 10.0f}, {430.0f, 88.0f});
    // The button now spans -215 to 215. The words' box, moved 26 to the right, spans -149 to 201,
    // which frees the left end for the icon.
    engine::UiText& continueWords = ButtonLabel(continueButton);
    continueWords.sceneObject().GetBehaviour<engine::UiRect>()->Place(kCentre, {26.0f, 0.0f},
                                                                      {350.0f, 80.0f});
    continueWords.fontSize = 34.0f;
    // Created after the text, so the text is still child 0 when ButtonLabel is called again below.
    Picture(Element(world, "VideoIcon", continueButton, {0.0f, 0.5f}, {48.0f, 0.0f}, {48.0f, 48.0f}), "ui",
            "icon_play");
    SceneObject& menu = *panel.parent();
    menu.SetActive(false);
    auto& ui = menu.AddBehaviour<GameOverUI>();
    ui.continueButton = continueButton.GetBehaviour<engine::UiButton>();
    ui.returnButton = backButton.GetBehaviour<engine::UiButton>();
    // In this menu the back shortcut belongs to the button that leaves the level; in the pause
    // menu it belongs to the one that resumes.
    ui.returnButton->shortcut = engine::UiButton::Shortcut::Back;
    ui.gameOverTitle = &title;
    ui.continueButtonText = &ButtonLabel(continueButton);
    ui.backButtonText = &ButtonLabel(backButton);
    return menu;
}

SceneObject& BuildPauseMenu(engine::World& world, SceneObject& canvas) {
    // Taller than the game-over menu for its third button, and as low as the level-complete screen, so
    // that it stays under the display along the top.
    SceneObject& panel = MenuPanel(world, canvas, "PauseMenu", {600.0f, 480.0f});
    panel.GetBehaviour<engine::UiRect>()->anchoredPosition.y = kMenuCentreY - 10.0f;
    engine::UiText& title = MenuTitle(world, panel, "paused", 172.0f);
    SceneObject& continueButton = MenuButton(world, panel, "ContinueButton", "continue", {0.0f, 60.0f});
    SceneObject& retryButton = MenuButton(world, panel, "RetryButton", "retry", {0.0f, -40.0f});
    SceneObject& exitButton = MenuButton(world, panel, "ExitButton", "back", {0.0f, -140.0f});
    SceneObject& menu = *panel.parent();
    menu.SetActive(false);
    auto& ui = menu.AddBehaviour<PauseUI>();
    ui.continueButton = continueButton.GetBehaviour<engine::UiButton>();
    ui.retryButton = retryButton.GetBehaviour<engine::UiButton>();
    ui.exitButton = exitButton.GetBehaviour<engine::UiButton>();
    // Back from the pause menu is back to the run.
    ui.continueButton->shortcut = engine::UiButton::Shortcut::Back;
    ui.titletext = &title;
    ui.continueText = &ButtonLabel(continueButton);
    ui.retryText = &ButtonLabel(retryButton);
    ui.backText = &ButtonLabel(exitButton);
    return menu;
}

// The bar over the play: a round pause button at the top right, left of the level's title. Drawn under
// the menus, whose dimmed backdrop keeps it from being pressed while one is open.
void BuildTopBar(engine::World& world, SceneObject& canvas) {
    SceneObject& bar = world.CreateObject("TopBar", &canvas);
    bar.SetActive(false);
    bar.AddBehaviour<engine::UiRect>().Stretch();
    SceneObject& pause = Element(world, "PauseButton", bar, kTopRight, {-kSideInset - 190.0f, kHudRowY},
                                 {76.0f, 76.0f}, {1.0f, 0.5f});
    pause.AddBehaviour<engine::UiImage>(engine::Sprite::Find("ui", "button_round"),
                                        Color{1.0f, 0.76f, 0.25f, 1.0f});
    auto& button = pause.AddBehaviour<engine::UiButton>();
    button.pressedColor = Color{0.72f, 0.6f, 0.45f, 1.0f};
    // Escape, a controller's Start and the window losing the focus pause the run; the keys' focus never
    // lands on it, so that the jump keys (Up, a controller's A) never press it.
    button.shortcut = engine::UiButton::Shortcut::BackOrPause;
    button.focusable = false;
    Picture(Element(world, "Icon", pause, kCentre, {}, {44.0f, 44.0f}), "ui", "icon_pause");
    bar.AddBehaviour<TopBarUI>().pauseButton = &button;
    bar.SetActive(true);
}

// The tap alert: a pulsing hand in the middle of the screen, above the banner.
engine::ObjectTemplate TouchAlertTemplate(engine::World& world) {
    // The template is found by name, so building the interface again in the same world reuses it.
    // Its words are looked up just once, when it is first made.
    if (engine::ObjectTemplate found = world.FindTemplate("TouchAlert")) {
        return found;
    }
    engine::ObjectTemplate alert = world.CreateTemplate("TouchAlert");
    SceneObject& root = *alert.root();
    root.AddBehaviour<engine::UiRect>().Place(kCentre, {0.0f, kMenuCentreY - 60.0f}, {150.0f, 150.0f});
    Picture(root, "items", "touch_alert_0");
    root.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("touch_alert"));
    // The words' box starts 112 - 32 = 80 above the hand's centre, 5 clear of the hand's upper
    // edge at 75.
    Label(Element(world, "Text", root, kCentre, {0.0f, 112.0f}, {640.0f, 64.0f}), Localized("taptocontinue"),
          44.0f, engine::TextAlignment::MiddleCenter);
    return alert;
}

} // namespace

// The call order sets the drawing order on the canvas: HUD, then pause button, then the menus over
// both. Moving the top bar after the menus would put its button above their backdrops. The menus
// belong to the world, and the level manager is given their addresses.
void BuildLevelInterface(engine::World& world, SceneObject& camera, LevelManager& levelManager) {
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();

    BuildHud(world, canvas, camera);
    BuildTopBar(world, canvas);
    levelManager.levelCompleteMenu = &BuildLevelComplete(world, canvas, camera);
    levelManager.gameOverMenu = &BuildGameOverMenu(world, canvas);
    levelManager.pauseMenu = &BuildPauseMenu(world, canvas);
    levelManager.touchAlertPrefab = TouchAlertTemplate(world);
}

} // namespace game

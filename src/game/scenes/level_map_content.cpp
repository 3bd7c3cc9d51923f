#include "game/scenes/level_map_content.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/frontend/level_selection.hpp"
#include "game/scenes/main_menu_content.hpp"
#include "game/scenes/ui_parts.hpp"

#include <array>
#include <memory>
#include <string>

namespace game {
namespace {

// kStarOff, kLocked and kConnectorOff are used twice, for building the widgets and as
// LevelSelection's colours, so a widget that is repainted as locked looks just as it did when
// built.
constexpr engine::Color kStarOn{1.0f, 0.80f, 0.16f, 1.0f};
constexpr engine::Color kStarOff{0.40f, 0.43f, 0.56f, 1.0f};
constexpr engine::Color kUnlocked = engine::Color::White();
constexpr engine::Color kLocked{0.88f, 0.88f, 0.94f, 1.0f};
constexpr engine::Color kConnectorOn{1.0f, 0.84f, 0.28f, 1.0f};
constexpr engine::Color kConnectorOff{0.30f, 0.33f, 0.46f, 0.55f};
constexpr engine::Color kVeil{0.10f, 0.14f, 0.30f, 0.30f};
// Alpha zero hides the marker while its object stays active, so the button's animator has only to
// change it, not switch it on.
constexpr engine::Color kHiddenMarker{1.0f, 1.0f, 1.0f, 0.0f};
constexpr engine::Color kNumberInk{0.42f, 0.22f, 0.08f, 1.0f};

constexpr engine::Vector2 kCardSize{296.0f, 452.0f};
// With cards 296 wide this leaves a gap of 16 between neighbours.
constexpr float kCardSpacing = 312.0f;
constexpr float kCardY = -5.0f; // from the middle of the screen, clear of the banner and the ribbon
constexpr float kButtonSize = 96.0f;
// Inside a card, levels 1 and 2 on the upper row and 3 and 4 on the lower one, the path snaking
// 1 -> 2 -> 3 -> 4; each act's cells from the card's centre.
constexpr std::array<engine::Vector2, 4> kLevelCells{
    {{-72.0f, 60.0f}, {72.0f, 60.0f}, {72.0f, -100.0f}, {-72.0f, -100.0f}}};

// Indexed by act - 1, so the order must match the acts and the titles array in AddLevels.
const char* const kCardSprites[] = {"card_spring", "card_summer", "card_autumn", "card_winter"};

// What AddLevelButton hands back so that AddLevels can spread it over LevelSelection's separate
// lists. The widgets belong to the scene objects; these are only pointers to them.
struct LevelButtonParts {
    engine::UiImage* image;
    engine::UiImage* locker;
    std::array<engine::UiImage*, 3> stars;
    engine::UiText* number;
};

// Places a picture from its parent's centre and takes it out of tap detection, so that a padlock,
// star or icon on a button doesn't catch the tap meant for the button. The pivot is the point of
// the picture that lies at `position`: the marker passes its bottom centre, so its foot stands at
// y 44, just inside the button's top edge at 48.
engine::UiImage& AddPicture(engine::SceneObject& parent, const char* name, engine::Vector2 position,
                            engine::Vector2 size, const engine::Sprite& sprite, engine::Color color,
                            engine::Vector2 pivot = {0.5f, 0.5f}) {
    engine::UiImage& image =
        AddImage(AddElement(parent, name, {0.5f, 0.5f}, position, size, pivot), sprite, color);
    image.raycastTarget = false;
    return image;
}

// A level button: its picture, number label, padlock, three stars along its lower edge and the marker
// above it, bound to OpenLevel with its level code. Stars and number stay hidden until the map shows the
// level unlocked.
LevelButtonParts AddLevelButton(engine::SceneObject& map, LevelSelection& selection, int act, int level,
                                engine::Vector2 position) {
    const std::string code = std::to_string(act) + std::to_string(level);
    engine::UiRect& element =
        AddElement(map, "Level" + code, {0.5f, 0.5f}, position, {kButtonSize, kButtonSize});
    engine::SceneObject& object = element.sceneObject();
    LevelButtonParts parts{};
    parts.image = &AddImage(element, engine::Sprite::Find("ui", "level_button_locked"), kLocked);
    object.AddBehaviour<engine::UiButton>().onClick.AddPersistentListener(
        [&selection, code] { selection.OpenLevel(code); });
    object.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("level_button"));

    engine::UiRect& number = AddElement(object, "Number", {0.5f, 0.5f}, {0.0f, 8.0f}, {92.0f, 50.0f});
    parts.number = &AddLabel(number, "", 34.0f, engine::Color::White());
    parts.number->outlineColor = kNumberInk;
    number.sceneObject().SetActive(false);
    parts.locker = &AddPicture(object, "Padlock", {0.0f, 6.0f}, {54.0f, 54.0f},
                               engine::Sprite::Find("items", "padlock"), engine::Color::White());
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i - 1) * 29.0f;
        const float y = i == 1 ? -44.0f : -40.0f; // a gentle arc
        parts.stars[static_cast<std::size_t>(i)] =
            &AddPicture(object, ("Star" + std::to_string(i + 1)).c_str(), {x, y}, {32.0f, 32.0f},
                        engine::Sprite::Find("map", "star"), kStarOff);
        parts.stars[static_cast<std::size_t>(i)]->sceneObject().SetActive(false);
    }
    // Shown and bounced by the button's animator in its state "CurrentLevel", its tip on the button's top
    // edge. Small and low enough that at the top of its bounce it stays under the act's title (upper row)
    // and the stars of the level above (lower row).
    AddPicture(object, "Marker", {0.0f, 34.0f}, {35.2f, 44.0f}, engine::Sprite::Find("map", "marker"),
               kHiddenMarker, {0.5f, 0.0f});
    return parts;
}

// The dotted path into level `level` (2 to 4) of a card.
engine::UiImage& AddConnector(engine::SceneObject& map, int code, engine::Vector2 cardCentre, int level) {
    // A connector belongs to the level it leads into, so level 1 has none and `level` must be at
    // least 2, or this index would fall below zero. Level 3 runs from cell 1 at (72, 60) to cell 2
    // at (72, -100).
    const engine::Vector2 from = kLevelCells[static_cast<std::size_t>(level - 2)];
    const engine::Vector2 to = kLevelCells[static_cast<std::size_t>(level - 1)];
    // Exact comparison works here because cells of one row are written with the same y. Across,
    // buttons 96 wide and 144 apart leave 48 units for a path 46 long. Downwards, the upper middle
    // star ends at y 0 and the lower button begins at -52; a path 42 high centred on -29 fills -8
    // to -50.
    const bool across = from.y == to.y;
    // The path down runs between the upper row's stars and the lower row's buttons.
    const engine::Vector2 middle = across ? (from + to) * 0.5f : engine::Vector2{to.x, -29.0f};
    return AddPicture(map, ("Connector" + std::to_string(code)).c_str(), cardCentre + middle,
                      across ? engine::Vector2{46.0f, 16.0f} : engine::Vector2{16.0f, 42.0f},
                      engine::Sprite::Find("map", across ? "path_across" : "path_down"), kConnectorOff);
}

// Adds the season's picture with an empty title and returns the title's label for the caller to
// keep. `act` must be 1 to 4, as it picks the sprite. Connectors and buttons are not put under the
// card but beside it, on the map.
engine::UiText& AddCard(engine::SceneObject& map, int act, engine::Vector2 centre) {
    engine::UiImage& card =
        AddPicture(map, ("Act" + std::to_string(act)).c_str(), centre, kCardSize,
                   engine::Sprite::Find("map", kCardSprites[act - 1]), engine::Color::White());
    engine::UiRect& title =
        AddElement(card.sceneObject(), "Title", {0.5f, 1.0f}, {0.0f, -36.0f}, {270.0f, 56.0f});
    return AddLabel(title, "", 38.0f);
}

void AddLevels(engine::SceneObject& map, LevelSelection& selection) {
    // Addresses of the four named fields, so that the loop below can fill each by act.
    std::array<engine::UiText**, 4> titles{&selection.springTitle, &selection.summerTitle,
                                           &selection.autumnTitle, &selection.winterTitle};
    for (int act = 1; act <= 4; ++act) {
        // Centres the row of four on the screen: the acts land at x -468, -156, 156 and 468, and
        // the outer cards end at 616 on either side.
        const engine::Vector2 centre{(static_cast<float>(act) - 2.5f) * kCardSpacing, kCardY};
        *titles[static_cast<std::size_t>(act - 1)] = &AddCard(map, act, centre);
        // Cards, then paths, then buttons: each act's paths lie over its card and its buttons over
        // both.
        for (int level = 2; level <= 4; ++level) {
            selection.connectorImages.push_back(&AddConnector(map, act * 10 + level, centre, level));
        }
        for (int level = 1; level <= 4; ++level) {
            const LevelButtonParts parts = AddLevelButton(
                map, selection, act, level, centre + kLevelCells[static_cast<std::size_t>(level - 1)]);
            // The lists run in step, by act and then level, and whoever reads them depends on that
            // order. Level 23 is button, padlock and number 6, as (2 - 1) * 4 + 2; its stars are
            // 18 to 20, three per button; the path into it is connector 4, as (2 - 1) * 3 + 1,
            // since an act has only three.
            selection.levelButtonImages.push_back(parts.image);
            selection.lockerImages.push_back(parts.locker);
            selection.starImages.insert(selection.starImages.end(), parts.stars.begin(), parts.stars.end());
            selection.levelNumberTexts.push_back(parts.number);
        }
    }
}

// A round button with an icon, `position` from the top-left corner.
engine::UiButton& AddRoundButton(engine::SceneObject& map, const char* name, engine::Vector2 position,
                                 const char* icon) {
    engine::UiRect& element = AddElement(map, name, {0.0f, 1.0f}, position, {100.0f, 100.0f});
    AddImage(element, engine::Sprite::Find("ui", "button_round"));
    AddPicture(element.sceneObject(), "Icon", {0.0f, 2.0f}, {64.0f, 64.0f}, engine::Sprite::Find("ui", icon),
               engine::Color::White());
    // Returned without a listener; the caller attaches the action.
    return element.sceneObject().AddBehaviour<engine::UiButton>();
}

// Anchors its parts to the top edge, so the negative y values count downwards from it.
void AddTopBar(engine::SceneObject& map, LevelSelection& selection) {
    engine::UiRect& ribbon = AddElement(map, "Ribbon", {0.5f, 1.0f}, {0.0f, -60.0f}, {540.0f, 96.0f});
    AddImage(ribbon, engine::Sprite::Find("map", "ribbon")).raycastTarget = false;
    engine::UiRect& title =
        AddElement(ribbon.sceneObject(), "Title", {0.5f, 0.5f}, {0.0f, 8.0f}, {440.0f, 60.0f});
    // One line on the ribbon in every language.
    selection.levelSelectionTitle = &AddLabel(title, "", 32.0f);
    selection.levelSelectionTitle->wrap = false;

    engine::UiButton& back = AddRoundButton(map, "Back", {72.0f, -64.0f}, "icon_back");
    back.onClick.AddPersistentListener([&selection] { selection.CloseLevelSelectionMenu(); });
    // Lets the back shortcut trigger this button too, so both ways out run the same listener.
    back.shortcut = engine::UiButton::Shortcut::Back;
    engine::UiRect& tutorial = AddElement(map, "Tutorial", {0.0f, 1.0f}, {242.0f, -64.0f}, {210.0f, 84.0f});
    // OpenLevel gets a scene name here, but a two-digit code from the level buttons, so it has to
    // accept both forms.
    engine::UiButton& button =
        AddButton(tutorial, "tutorial", [&selection] { selection.OpenLevel("TutorialScene"); });
    // Relies on AddButton having made a child called "Text" that carries the label; renaming it
    // there breaks this line.
    tutorial.sceneObject().FindChild("Text")->GetBehaviour<engine::UiText>()->fontSize = 30.0f;
    (void)button;
    AddSoundSwitch(map, {-72.0f, -64.0f});
}

} // namespace

LevelSelection& BuildLevelMap(engine::SceneObject& canvas) {
    engine::UiRect& menu = AddFill(canvas, "LevelSelectionMenu");
    engine::SceneObject& map = menu.sceneObject();
    map.SetActive(false);
    LevelSelection& selection = map.AddBehaviour<LevelSelection>();
    map.AddBehaviour<engine::Animator>(engine::AnimatorController::Load("level_selection"));
    selection.levelSelectionMenu = &map;
    selection.starOnColor = kStarOn;
    selection.starOffColor = kStarOff;
    selection.unlockedColor = kUnlocked;
    selection.lockedColor = kLocked;
    selection.connectorOn = kConnectorOn;
    selection.connectorOff = kConnectorOff;
    selection.unlockedLevelButtonSprite = engine::Sprite::Find("ui", "level_button");
    selection.lockedLevelButtonSprite = engine::Sprite::Find("ui", "level_button_locked");

    AddImage(AddFill(map, "Veil"), engine::Sprite{}, kVeil).raycastTarget = false;
    AddTopBar(map, selection);
    AddLevels(map, selection);

    // Over everything else, so that it takes every tap while it is active.
    selection.menuDisabler = &AddInputBlocker(map);
    return selection;
}

} // namespace game

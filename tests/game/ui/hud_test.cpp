// The heads-up display and the level-complete screen: a coin shows on the label and the bar the frame
// after it was collected; the star bar's width and its stars by the share of the coin total, one star per
// coin at most and only above each quarter; the screen's title, its stars 0.35 s apart and the continue
// button a frame after the last.

#include "engine/anim/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_controller.hpp"
#include "game/frontend/scene_controller.hpp"
#include "game/level/level_fixture.hpp"
#include "game/level/level_manager.hpp"
#include "game/level/level_tile_map_manager.hpp"
#include "game/ui/coin_ui.hpp"
#include "game/ui/health_ui.hpp"
#include "game/ui/level_complete_ui.hpp"
#include "game/ui/star_ui.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using game::SceneController;

constexpr float kFrame = test::FixtureWorld::kFrameTime;

// A level whose coin total is `total` coins placed out of the runner's way.
struct CountedLevel {
    explicit CountedLevel(int total) {
        for (int i = 0; i < total; ++i) {
            level.AddCoin({3.5f + static_cast<float>(i % 30), 6.5f, 0.0f});
        }
        level.Step();
        // The sounds read, so that every cue is heard.
        level.world.Get<engine::Audio>().WaitForLoads();
        starUI = level.world.FindObjectOfType<game::StarUI>();
        bar = level.world.Find("Canvas/HUD/StarBarBack/StarBar")->GetBehaviour<engine::UiRect>();
    }
    // One more coin collected, as the tile-map behaviour counts it.
    void Collect() { level.levelManager->AddCoins(); }
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (const char* star : {"Star1", "Star2", "Star3"}) {
            lit.push_back(level.world.Find(std::string("Canvas/HUD/StarBarBack/") + star)
                              ->GetBehaviour<engine::Animator>()
                              ->IsInState("StarCollected"));
        }
        return lit;
    }

    // Owns the world that the two pointers below point into, so they are valid only as long as
    // this fixture lives.
    test::LevelFixture level{test::OpenLevel()};
    game::StarUI* starUI = nullptr;
    engine::UiRect* bar = nullptr;
};

// What the last frame drew for a label, and the width it drew a picture at.
std::string Shown(const engine::World& world, const engine::UiText& label) {
    for (const engine::DrawItem& item : world.Find<engine::Renderer>()->drawList().screen) {
        // Compares the addresses of the strings, not their contents: two labels that both read "0"
        // must not be taken for each other.
        if (item.text != nullptr && &item.text->text() == &label.text()) {
            return item.text->text();
        }
    }
    // No label in these tests reads like this, so a label missing from the draw list fails the
    // comparison instead of passing as empty text.
    return "(not drawn)";
}
float DrawnWidth(const engine::World& world, const engine::UiImage& image) {
    for (const engine::DrawItem& item : world.Find<engine::Renderer>()->drawList().screen) {
        // The source rectangle is compared as well as the image, because pictures cut from one
        // image differ only in that.
        if (item.image == image.sprite.image && item.source == image.sprite.rect) {
            return item.corners[2].x - item.corners[0].x;
        }
    }
    // Tells a picture that was not drawn from one drawn at width 0, which is what the empty bar is
    // expected to give.
    return -1.0f;
}

// Checks the draw list and not the behaviours' fields, so each change is followed by a step before
// it is read back.
TEST(HudTest, ACoinOrAHealthLostShowsOnTheHudTheNextFrame) {
    CountedLevel counted(4);
    engine::World& world = counted.level.world;
    const engine::UiText& coins = *world.FindObjectOfType<game::CoinUI>()->coinText;
    const engine::UiText& health = *world.FindObjectOfType<game::HealthUI>()->healthText;
    const auto& fill = *world.Find("Canvas/HUD/StarBarBack/StarBar")->GetBehaviour<engine::UiImage>();
    const auto& back = *world.Find("Canvas/HUD/StarBarBack")->GetBehaviour<engine::UiImage>();
    counted.level.Step();
    EXPECT_EQ(Shown(world, coins), "0");
    EXPECT_FLOAT_EQ(DrawnWidth(world, fill), 0.0f);

    counted.Collect();
    counted.level.Step();
    EXPECT_EQ(Shown(world, coins), "1");
    // The bar is compared with its drawn background, which keeps the check independent of the
    // scale the canvas is drawn at: 1 of 4 coins is 0.25 of that width.
    EXPECT_FLOAT_EQ(DrawnWidth(world, fill), DrawnWidth(world, back) * 0.25f) << "a quarter of the total";
    counted.Collect();
    counted.level.Step();
    EXPECT_EQ(Shown(world, coins), "2");
    EXPECT_FLOAT_EQ(DrawnWidth(world, fill), DrawnWidth(world, back) * 0.5f);

    auto& manager = *counted.level.levelManager;
    EXPECT_EQ(Shown(world, health), "x" + std::to_string(manager.playerHealth));
    manager.playerHealth -= 1;
    // The health field is written directly here, so the label is told to refresh itself before the
    // frame is drawn.
    world.FindObjectOfType<game::HealthUI>()->UpdateText();
    counted.level.Step();
    EXPECT_EQ(Shown(world, health), "x" + std::to_string(manager.playerHealth));
}

TEST(StarBarTest, TheBarGrowsWithTheShareAndIsNotClamped) {
    CountedLevel counted(4);
    // The full width is remembered apart from the current one: the bar already measures 0 here,
    // yet this still gives the laid-out width that the shares below are taken of.
    const float full = counted.starUI->fullWidth();
    EXPECT_GT(full, 100.0f) << "the bar's width as laid out";
    EXPECT_FLOAT_EQ(counted.bar->width(), 0.0f);
    const float height = counted.bar->height();
    counted.Collect();
    // Read without a step in between: the width changes within the AddCoins call itself.
    EXPECT_FLOAT_EQ(counted.bar->width(), full * 0.25f);
    EXPECT_FLOAT_EQ(counted.bar->height(), height);
    // Five more coins make 6 of a total of 4, a share of 1.5, and the bar is expected to run past
    // its full width.
    for (int i = 0; i < 5; ++i) {
        counted.Collect();
    }
    EXPECT_FLOAT_EQ(counted.bar->width(), full * 1.5f);
}

TEST(StarBarTest, StarsLightAboveEachQuarterOnePerCoin) {
    // A total of 20: the 5th coin is exactly a quarter and lights nothing; the 6th lights the first.
    CountedLevel counted(20);
    const test::LevelFixture& level = counted.level;
    std::vector<int> litAt;
    // Each star is heard as it lights: the star sound for the first two, the three-star fanfare alone for
    // the third; and each bursts into 10 sparks of its own.
    std::vector<int> starSoundAt;
    std::vector<int> fanfareAt;
    const game::StarUI& ui = *counted.starUI;
    const engine::ParticleEmitter* bursts[] = {ui.star1PS, ui.star2PS, ui.star3PS};
    for (int coin = 1; coin <= 20; ++coin) {
        const int before = counted.starUI->starsLit();
        const std::size_t stars = level.StartTimes(level.audio->starSfx).size();
        const std::size_t fanfares = level.StartTimes(level.audio->threeStarSfx).size();
        counted.Collect();
        if (counted.starUI->starsLit() > before) {
            litAt.push_back(coin);
            EXPECT_EQ(bursts[before]->particleCount(), 10) << "the burst of star " << before + 1;
        }
        EXPECT_LE(counted.starUI->starsLit() - before, 1);
        if (level.StartTimes(level.audio->starSfx).size() > stars) {
            starSoundAt.push_back(coin);
        }
        if (level.StartTimes(level.audio->threeStarSfx).size() > fanfares) {
            fanfareAt.push_back(coin);
        }
    }
    EXPECT_EQ(litAt, (std::vector<int>{6, 11, 16}));
    EXPECT_EQ(starSoundAt, (std::vector<int>{6, 11}));
    EXPECT_EQ(fanfareAt, (std::vector<int>{16}));
    counted.level.Step(2);
    EXPECT_EQ(counted.Lit(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(counted.bar->sceneObject().GetBehaviour<engine::Animator>()->IsInState("FullCollected"));
}

TEST(StarBarTest, ATotalOfTwoLightsOneStarPerCoinAndNeverTheThird) {
    CountedLevel counted(2);
    engine::ParticleEmitter* burst = counted.starUI->star1PS;
    counted.Collect(); // 0.5
    EXPECT_EQ(counted.starUI->starsLit(), 1);
    EXPECT_EQ(burst->particleCount(), 10);
    counted.Collect(); // 1.0: only the second
    EXPECT_EQ(counted.starUI->starsLit(), 2);
    counted.level.Step(2);
    EXPECT_EQ(counted.Lit(), (std::vector<bool>{true, true, false}));
}

TEST(StarBarTest, AShareThatIsNoNumberLightsNothing) {
    CountedLevel counted(0);
    // Called directly, as there is no coin to collect. A floating-point 0 / 0 is NaN, and NaN is
    // not greater than any threshold, so no star may light.
    counted.starUI->CheckStarLevel(); // 0 of 0
    EXPECT_EQ(counted.starUI->starsLit(), 0);
}

// ---------------------------------------------------------------------------------------- level complete

class LevelCompleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These statics supply the "2-3" of the title; TearDown sets them back to 0 so that they
        // do not reach later tests.
        SceneController::currentAct = 2;
        SceneController::currentLevel = 3;
        game::GameController::languageManager = std::make_unique<game::LanguageManager>();
        // Chosen explicitly, so the expected title does not depend on the language the manager
        // starts with.
        game::GameController::languageManager->SetLanguage("English");
        // The way back to the map: a scene controller and the main-menu scene.
        level.world.RegisterScene({"SplashScene", {}, {}});
        level.world.RegisterScene({"MainMenuScene", {}, {}});
        level.world.CreateObject("SceneController").AddBehaviour<SceneController>();
        // One frame runs before the menu and its parts are fetched from the level manager.
        level.Step();
        menu = level.levelManager->levelCompleteMenu;
        screen = menu->GetBehaviour<game::LevelCompleteUI>();
        button = level.world.Find("Canvas")->FindChild("LevelCompleteMenu/Panel/ContinueButton");
    }
    void TearDown() override {
        SceneController::currentAct = 0;
        SceneController::currentLevel = 0;
        game::GameController::languageManager.reset();
    }
    bool StarLit(int i) const {
        return screen->starAnimators[static_cast<std::size_t>(i)]->IsInState("StarCollected");
    }

    test::LevelFixture level{test::OpenLevel()};
    engine::SceneObject* menu = nullptr;
    game::LevelCompleteUI* screen = nullptr;
    engine::SceneObject* button = nullptr;
};

TEST_F(LevelCompleteTest, EnabledItShowsTheWordForLevelWithActAndLevel) {
    menu->SetActive(true);
    EXPECT_EQ(screen->levelCompleteTitle->text(), "Level 2-3");
    game::GameController::languageManager->SetLanguage("Turkish");
    // Off and on again, because the title is expected to follow the language when the screen is
    // enabled, and the menu is already active.
    menu->SetActive(false);
    menu->SetActive(true);
    EXPECT_EQ(screen->levelCompleteTitle->text(), "Bölüm 2-3");
}

TEST_F(LevelCompleteTest, StarsLightThirtyFiveHundredthsApartAndTheButtonComesAFrameAfter) {
    struct Case {
        int stars;
        int buttonFrame; // frames after the call at 60 frames a second
    };
    // 0 stars: the next frame; 3 stars: one frame after 1.05 s (63 frames).
    const Case cases[] = {{0, 1}, {2, 43}, {3, 64}};
    for (const Case& c : cases) {
        test::LevelFixture fresh{test::OpenLevel()};
        fresh.Step();
        engine::SceneObject* m = fresh.levelManager->levelCompleteMenu;
        auto* ui = m->GetBehaviour<game::LevelCompleteUI>();
        engine::SceneObject* b =
            fresh.world.Find("Canvas")->FindChild("LevelCompleteMenu/Panel/ContinueButton");
        // Opened: the pop-up sound (once the sounds have been read).
        fresh.world.Get<engine::Audio>().WaitForLoads();
        // (Between frames a sound is timed at the last frame's start.)
        const double openedAt = fresh.Now();
        const double opened = openedAt - kFrame / 2;
        EXPECT_EQ(fresh.StartsSince(fresh.audio->popUpSfx, opened), 0);
        m->SetActive(true);
        EXPECT_EQ(fresh.StartsSince(fresh.audio->popUpSfx, opened), 1) << c.stars << " stars";
        ui->AnimateLevelCompleteMenu(c.stars);
        std::vector<int> litFrame(3, -1);
        std::vector<int> burstFrame(3, -1);
        int buttonFrame = -1;
        for (int frame = 0; frame <= 80; ++frame) {
            for (int i = 0; i < 3; ++i) {
                const auto at = static_cast<std::size_t>(i);
                if (litFrame[at] < 0 && ui->starAnimators[at]->IsInState("StarCollected")) {
                    litFrame[at] = frame;
                }
                // Each star's own burst of 20, as it lights.
                if (burstFrame[at] < 0 && ui->starParticles[at]->particleCount() == 20) {
                    burstFrame[at] = frame;
                }
            }
            if (buttonFrame < 0 && b->activeSelf()) {
                buttonFrame = frame;
            }
            fresh.Step();
        }
        const std::vector<int> wantLit[] = {{-1, -1, -1}, {0, -1, -1}, {0, 21, -1}, {0, 21, 42}};
        EXPECT_EQ(litFrame, wantLit[c.stars]) << c.stars << " stars";
        EXPECT_EQ(burstFrame, wantLit[c.stars]) << c.stars << " stars";
        EXPECT_EQ(buttonFrame, c.buttonFrame) << c.stars << " stars";
        // The star sound with every star; the three-star fanfare with the third only.
        const auto framesAfterOpening = [&](const engine::AudioClip* clip) {
            std::vector<int> frames;
            for (const double t : fresh.StartTimes(clip)) {
                if (t >= opened) {
                    frames.push_back(static_cast<int>(std::lround((t - openedAt) / kFrame)));
                }
            }
            return frames;
        };
        const std::vector<int> wantStarSounds[] = {{}, {0}, {0, 21}, {0, 21, 42}};
        EXPECT_EQ(framesAfterOpening(fresh.audio->starSfx), wantStarSounds[c.stars]) << c.stars << " stars";
        EXPECT_EQ(framesAfterOpening(fresh.audio->threeStarSfx),
                  c.stars == 3 ? std::vector<int>{42} : std::vector<int>{})
            << c.stars << " stars";
    }
}

TEST_F(LevelCompleteTest, TheButtonReturnsToTheMapUntilTheScreenIsDisabled) {
    menu->SetActive(true);
    screen->AnimateLevelCompleteMenu(0);
    // With 0 stars the button is due after one frame, so two are enough.
    level.Step(2);
    ASSERT_TRUE(button->activeSelf());
    engine::UiButton* ui = button->GetBehaviour<engine::UiButton>();

    // Disabled and enabled again, the screen has lost its listener: a click does nothing.
    menu->SetActive(false);
    menu->SetActive(true);
    ui->Press();
    // One frame more than the working click below is given, so a scene change would have shown by
    // now.
    level.Step(3);
    EXPECT_NE(level.world.activeScene().name, "MainMenuScene");

    // The next animation adds it again.
    screen->AnimateLevelCompleteMenu(0);
    level.Step(2);
    // The same button object as before: only the listener added by the new animation makes this
    // press lead to the map.
    ui->Press();
    level.Step(2);
    EXPECT_EQ(level.world.activeScene().name, "MainMenuScene");
}

} // namespace

// The top bar, the pause menu and the game-over menu on a level: listeners wired once per opening, the
// game held still behind the pause menu, the continue button offered only with a loaded video, and the
// rewarded continue.

#include "game/player/rescue_level.hpp"

#include "engine/ads/ads.hpp"
#include "engine/ads/rewarded_ad.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/core/language_manager.hpp"
#include "game/level/level_manager.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"
#include "game/services/ad_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::PlayerState;
using test::RescueLevel;

constexpr float kDt = RescueLevel::kFrameTime;

constexpr const char* kPause = "Canvas/TopBar/PauseButton";
constexpr const char* kPauseContinue = "Canvas/PauseMenu/Panel/ContinueButton";
constexpr const char* kGameOverContinue = "Canvas/GameOverMenu/Panel/ContinueButton";

// A floor with a pit from x 12 to 15 that the runner, never jumping, falls into.
std::vector<std::string> PitLevel() {
    std::vector<std::string> rows(7, std::string(40, ' '));
    std::string floor(40, '#');
    std::fill(floor.begin() + 12, floor.begin() + 16, ' ');
    rows.push_back(floor);
    return rows;
}

class LevelMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::ClearRecent();
        level = std::make_unique<RescueLevel>(PitLevel(), engine::Vector3{2.0f, 1.0f, 0.0f},
                                              std::vector<float>{0.5f, 20.0f});
    }
    void Start() {
        level->StartLevel();
        player = level->player;
        manager = level->levelManager;
        player->onPlayerStarted.Add([this] { ++starts; });
        player->onPlayerStopped.Add([this] { ++stops; });
    }
    bool Dead() const { return player->state() == PlayerState::Dead; }
    engine::UiButton& Button(const char* path) {
        return *level->world.Find(path)->GetBehaviour<engine::UiButton>();
    }
    // Dies in the pit; with health left, waits in the bubble until the tap alert is up and taps.
    void DieAndRespawn() {
        ASSERT_TRUE(level->StepUntil([&] { return !Dead(); }, 600));
        ASSERT_TRUE(level->StepUntil([&] { return Dead(); }, 600));
        ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }, 400));
        level->Step(4);
        level->Tap();
        level->Step();
        ASSERT_TRUE(player->started());
    }
    void DieToGameOver() {
        ASSERT_TRUE(level->StepUntil([&] { return !Dead(); }, 600));
        ASSERT_TRUE(level->StepUntil([&] { return Dead(); }, 600));
        ASSERT_EQ(manager->playerHealth, 0);
        ASSERT_TRUE(level->StepUntil([&] { return manager->gameOverMenu->activeSelf(); }, 120));
    }
    // The volume of the source playing the act's music.
    float MusicVolume() const {
        std::vector<engine::AudioSource*> sources;
        level->audio->sceneObject().GetBehaviours(sources);
        for (const engine::AudioSource* s : sources) {
            if (s->clip() == level->audio->levelClips[0]) {
                return s->volume();
            }
        }
        return -1.0f;
    }
    static bool Logged(const std::string& line) {
        for (const engine::Log::Line& l : engine::Log::Recent()) {
            if (engine::Log::Format(l).find(line) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<RescueLevel> level;
    game::PlayerInput* player = nullptr;
    game::LevelManager* manager = nullptr;
    int starts = 0;
    int stops = 0;
};

TEST_F(LevelMenusTest, ThePauseMenuOpenedThreeTimesKeepsOneListenerPerButton) {
    Start();
    for (int i = 0; i < 3; ++i) {
        level->Click(kPause);
        ASSERT_TRUE(manager->pauseMenu->activeSelf());
        level->Click(kPauseContinue);
        ASSERT_FALSE(manager->pauseMenu->activeSelf());
    }
    starts = 0;
    stops = 0;
    level->Click(kPause);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(player->started());
    level->Click(kPauseContinue);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(player->started());
    // The top bar's button too: one more opening, one stop.
    level->Click(kPause);
    EXPECT_EQ(stops, 2);
}

TEST_F(LevelMenusTest, TheMenusShowTheirTextsInThePlayersLanguage) {
    Start();
    game::GameController::languageManager->SetLanguage("Turkish");
    level->Click(kPause);
    auto text = [&](const char* path) {
        return std::string(level->world.Find(path)->GetBehaviour<engine::UiText>()->text());
    };
    EXPECT_EQ(text("Canvas/PauseMenu/Panel/Title"), "Duraklatıldı");
    EXPECT_EQ(text("Canvas/PauseMenu/Panel/ContinueButton/Text"), "Devam Et");
    EXPECT_EQ(text("Canvas/PauseMenu/Panel/ExitButton/Text"), "Geri");
    game::GameController::languageManager->SetLanguage("English");
}

TEST_F(LevelMenusTest, NothingMovesWhileTheGameIsPausedAndTheMenuStaysLive) {
    Start();
    // Paused while the music fades out after a death: the fade holds.
    ASSERT_TRUE(level->StepUntil([&] { return Dead(); }, 600));
    level->Step(15);
    level->Click(kPause);
    const float volume = MusicVolume();
    ASSERT_GT(volume, 0.0f);
    level->Step(200);
    EXPECT_EQ(MusicVolume(), volume);
    level->Click(kPauseContinue);
    level->Step(70);
    EXPECT_EQ(MusicVolume(), 0.0f);

    // Paused while the bubble carries the runner: the carry and game time hold.
    engine::SceneObject& runner = level->controller->sceneObject();
    ASSERT_TRUE(level->StepUntil([&] { return runner.position().y > -3.0f; }, 200));
    level->Step(20);
    level->Click(kPause);
    const engine::Vector3 held = runner.position();
    const double gameTime = level->Now();
    level->Step(400);
    EXPECT_EQ(runner.position().x, held.x);
    EXPECT_EQ(runner.position().y, held.y);
    EXPECT_EQ(level->Now(), gameTime);
    EXPECT_EQ(level->TapAlert(), nullptr);
    // A tap on the dimmed screen is the menu's: it does not count for the bubble later.
    level->Tap();
    // The menu answers: continue resumes the carry, but does not start the runner inside its bubble.
    level->Click(kPauseContinue);
    EXPECT_FALSE(manager->pauseMenu->activeSelf());
    EXPECT_FALSE(player->started());
    level->Step(5);
    EXPECT_NE(runner.position().x, held.x);
    ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }, 300));
    level->Step(10);
    EXPECT_FALSE(player->started());
    level->Tap();
    level->Step();
    EXPECT_TRUE(player->started());
}

TEST_F(LevelMenusTest, ATapOnThePauseMenuNeitherJumpsNorBurstsTheBubble) {
    Start();
    level->Step(5);
    level->Click(kPause);
    level->Click(kPauseContinue);
    level->Step();
    EXPECT_NE(player->state(), PlayerState::Jump);
    ASSERT_TRUE(level->StepUntil([&] { return Dead(); }, 600));
    ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }, 400));
    level->Step(5);
    level->Click(kPause);
    // Nor does a tap beside the menu's buttons while the game stands still.
    level->Tap();
    level->Click(kPauseContinue);
    level->Step(3);
    EXPECT_FALSE(player->started());
    EXPECT_NE(level->TapAlert(), nullptr);
}

struct OfferCase {
    const char* name;
    bool withAdManager;
    engine::HouseNetworkMode mode;
    bool interactable;
};

class GameOverOfferTest : public LevelMenusTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(GameOverOfferTest, TheContinueButtonCanBePressedExactlyWhenAVideoIsLoaded) {
    const OfferCase& c = GetParam();
    if (c.withAdManager) {
        level->AddAdManager(c.mode);
    }
    Start();
    DieAndRespawn();
    DieToGameOver();
    EXPECT_EQ(Button(kGameOverContinue).interactable, c.interactable);
    EXPECT_TRUE(level->world.Find("Canvas/GameOverMenu/Panel/BackButton") != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Networks, GameOverOfferTest,
    ::testing::Values(OfferCase{"a_loaded_video", true, engine::HouseNetworkMode::Fill, true},
                      OfferCase{"no_fill", true, engine::HouseNetworkMode::NoFill, false},
                      OfferCase{"no_ad_manager", false, engine::HouseNetworkMode::Fill, false}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(LevelMenusTest, ARewardedContinueRestoresHealthAndTwoMoreDeathsEndTheGame) {
    level->AddAdManager(engine::HouseNetworkMode::Fill);
    Start();
    DieAndRespawn();
    DieToGameOver();
    engine::Ads& ads = level->world.Get<engine::Ads>();
    level->Click(kGameOverContinue);
    ASSERT_NE(ads.showingVideo(), nullptr);
    EXPECT_TRUE(manager->gameOverMenu->activeSelf());
    // Watched to its end (the video's clock runs on unscaled time), then closed.
    ASSERT_TRUE(level->StepUntil([&] { return Logged("Player Rewarded."); }, 60 * 6));
    EXPECT_EQ(manager->playerHealth, 2);
    EXPECT_FALSE(manager->gameOverMenu->activeSelf());
    ads.CloseVideo();
    // The rescue bubble, the tap, and the run goes on.
    ASSERT_TRUE(level->StepUntil([&] { return level->TapAlert() != nullptr; }, 400));
    level->Step(4);
    level->Tap();
    level->Step();
    ASSERT_TRUE(player->started());
    DieAndRespawn();
    EXPECT_EQ(manager->playerHealth, 1);
    EXPECT_FALSE(manager->gameOverMenu->activeSelf());
    DieToGameOver();

    // The menu opened again has one listener on its continue: one press, one click, one video.
    const double press = level->Now() + kDt / 2;
    level->Click(kGameOverContinue);
    EXPECT_EQ(level->StartsSince(level->audio->buttonClickSfx, press), 1);
    ASSERT_NE(ads.showingVideo(), nullptr);
    ASSERT_TRUE(level->StepUntil([&] { return manager->playerHealth == 2; }, 60 * 6));
}

TEST_F(LevelMenusTest, AVideoClosedEarlyGivesNoContinueAndTheNextVideoIsOffered) {
    level->AddAdManager(engine::HouseNetworkMode::Fill);
    Start();
    DieAndRespawn();
    DieToGameOver();
    engine::Ads& ads = level->world.Get<engine::Ads>();
    level->Click(kGameOverContinue);
    ASSERT_NE(ads.showingVideo(), nullptr);
    level->Step(60);
    ads.CloseVideo();
    level->Step(60 * 6);
    EXPECT_FALSE(Logged("Player Rewarded."));
    EXPECT_EQ(manager->playerHealth, 0);
    EXPECT_TRUE(manager->gameOverMenu->activeSelf());
    EXPECT_TRUE(Button(kGameOverContinue).interactable);
    // The fresh video asked for on the close has loaded by now: a press shows it, and it pays.
    level->Click(kGameOverContinue);
    ASSERT_NE(ads.showingVideo(), nullptr);
    ASSERT_TRUE(level->StepUntil([&] { return Logged("Player Rewarded."); }, 60 * 6));
    EXPECT_EQ(manager->playerHealth, 2);
}

} // namespace

// The tutorial's script on a small world: the one-second start, a point's pop-up freezing the runner and
// the tutorial walkers, its button a quarter of a second after its text, points passed while a pop-up
// was up, jumping allowed only from the fifth answer on, the death's two pop-ups and the tap that bursts
// the bubble, the back button, and the seventh answer unlocking 1-1 and returning to the map.

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/core/game_controller.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/scenes/tutorial_scene.hpp"
#include "game/tutorial/enemy_tutorial_movement.hpp"
#include "game/tutorial/tutorial_fixture.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

using State = PlayerTutorialInput::PlayerState;

std::vector<std::string> Flat(int width) {
    return test::FlatLevel(width, 8);
}

class TutorialFlowTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PreferenceStore::Instance().DeleteAll(); }
    void TearDown() override { engine::PreferenceStore::Instance().DeleteAll(); }
};

float X(const test::TutorialFixture& t) {
    return t.runner->sceneObject().position().x;
}

TEST_F(TutorialFlowTest, TheRunnerStartsOneSecondInAndStopsUnderEachPointsPopUp) {
    test::TutorialFixture t(Flat(60), {2.0f, 1.0f, 0.0f}, {6, 10, 14, 18, 22, 26, 30});
    t.Step();
    EXPECT_EQ(t.world.Find("Canvas/BackButton"), nullptr) << "a first visit offers no way back";
    t.Step(57);
    EXPECT_FLOAT_EQ(X(t), 2.0f);
    t.Step(4);
    EXPECT_TRUE(PlayerTutorialInput::playerStarted);
    ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; }));
    EXPECT_GE(X(t), 6.0f);
    EXPECT_LT(X(t), 6.2f);
    EXPECT_EQ(t.PopUpText(), GameController::languageManager->GetString("tut0"));
    EXPECT_FALSE(t.PopUpText().empty());
    EXPECT_FALSE(PlayerTutorialInput::playerStarted);

    // The text at once, the button a quarter of a second later.
    const double opened = t.Now();
    EXPECT_FALSE(t.ButtonShown());
    ASSERT_TRUE(t.StepUntil([&] { return t.ButtonShown(); }, 60));
    EXPECT_NEAR(t.Now() - opened, 0.25, 0.02);

    const float frozenAt = X(t);
    t.Step(60);
    EXPECT_FLOAT_EQ(X(t), frozenAt) << "frozen while the pop-up is up";
    t.Click("Canvas/PopUps/TutorialPopUp/Button");
    EXPECT_EQ(t.manager->index(), 1);
    t.Step(2);
    EXPECT_EQ(t.PopUp(), nullptr);
    EXPECT_GT(X(t), frozenAt);
    ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; }));
    EXPECT_EQ(t.PopUpText(), GameController::languageManager->GetString("tut1"));
    EXPECT_GE(X(t), 10.0f);
}

TEST_F(TutorialFlowTest, APointPassedWhileAPopUpWasUpOpensRightAfterTheAnswer) {
    // The second point lies behind the place where the first one froze the runner.
    test::TutorialFixture t(Flat(40), {2.0f, 1.0f, 0.0f}, {4, 4.05f, 30, 31, 32, 33, 34});
    ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; }));
    ASSERT_GE(X(t), 4.05f);
    const float answeredAt = X(t);
    // Down in one frame, up (the answer) in the next: the touch is the interface's, which answers it
    // before the frame's updates, so the next point's pop-up opens in that same frame.
    t.Answer();
    EXPECT_EQ(t.manager->index(), 1);
    EXPECT_TRUE(t.manager->showing());
    EXPECT_EQ(t.PopUpText(), GameController::languageManager->GetString("tut1"));
    EXPECT_LT(X(t) - answeredAt, 0.1f) << "at most one frame's run between the two";
    t.Step(30);
    EXPECT_EQ(t.PopUpText(), GameController::languageManager->GetString("tut1"));
}

TEST_F(TutorialFlowTest, TapsJumpOnlyAfterTheFifthPopUpIsAnswered) {
    test::TutorialFixture t(Flat(80), {2.0f, 1.0f, 0.0f}, {3, 4, 5, 6, 7, 60, 70});
    for (int point = 0; point < 5; ++point) {
        ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; })) << point;
        if (point == 4) {
            // Before the fifth answer, a held touch on the ground does nothing.
            ASSERT_FALSE(t.runner->jumping());
        }
        t.Answer();
    }
    EXPECT_TRUE(t.runner->jumping());
    t.Step(10);
    t.Press();
    t.Step(5);
    EXPECT_GT(t.runner->sceneObject().position().y, 1.5f) << "it jumps now";
}

TEST_F(TutorialFlowTest, HeldTouchesBeforeTheFifthAnswerLeaveTheRunnerOnTheGround) {
    test::TutorialFixture t(Flat(80), {2.0f, 1.0f, 0.0f}, {3, 4, 5, 6, 30, 60, 70});
    for (int point = 0; point < 4; ++point) {
        ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; })) << point;
        t.Answer();
    }
    t.Press();
    for (int i = 0; i < 60; ++i) {
        t.Step();
        ASSERT_FLOAT_EQ(t.runner->sceneObject().position().y, 1.0f) << i;
    }
}

TEST_F(TutorialFlowTest, TutorialWalkersStandStillWhileAPopUpIsUpAndTurnOnlyWhenTouching) {
    // A walker between two walls: the left one right beside it (a gap of a third of a unit), the
    // right one far away.
    std::vector<std::string> rows(8, std::string(50, ' '));
    rows[7][3] = '#';
    rows[7][12] = '#';
    rows.push_back(std::string(50, '#'));
    test::TutorialFixture t(rows, {14.0f, 1.0f, 0.0f}, {20, 40, 41, 42, 43, 44, 45});
    engine::SceneObject& enemy = t.world.CreateObject("Enemy");
    enemy.SetPosition({4.73f, 1.0f, 0.0f});
    BuildTutorialEnemy(enemy);
    auto* walker = enemy.GetBehaviour<EnemyTutorialMovement>();

    t.Step(30);
    ASSERT_TRUE(walker->seen());
    EXPECT_FLOAT_EQ(enemy.position().x, 4.73f) << "the runner stands still before the start";
    t.Step(40);
    ASSERT_TRUE(PlayerTutorialInput::playerStarted);
    // Walking left toward the wall: not turned while merely near it, turned once its face touches.
    bool turned = false;
    float closest = 100.0f;
    for (int i = 0; i < 30 && !turned; ++i) {
        const float face = enemy.position().x - 0.4f;
        closest = std::min(closest, face);
        turned = walker->goingRight();
        if (!turned) {
            ASSERT_GT(face, 4.0f - 0.06f) << "walked into the wall";
        }
        t.Step();
    }
    ASSERT_TRUE(turned);
    EXPECT_LT(closest - 4.0f, 0.06f) << "it turned only once touching";

    ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; }));
    const float x = enemy.position().x;
    t.Step(60);
    EXPECT_FLOAT_EQ(enemy.position().x, x) << "frozen with the runner";
    t.Answer();
    t.Step(10);
    EXPECT_GT(enemy.position().x, x) << "walking right again";
}

TEST_F(TutorialFlowTest, ADeathBringsItsPopUpHalfASecondLaterThenTheCarryThenTheTapThatBurstsTheBubble) {
    std::vector<std::string> rows(8, std::string(60, ' '));
    rows.push_back(std::string(20, '#') + std::string(8, ' ') + std::string(32, '#'));
    test::TutorialFixture t(rows, {3.0f, 1.0f, 0.0f}, {50, 51, 52, 53, 54, 55, 56});
    double died = -1.0;
    t.runner->onPlayerDead.Add([&] { died = t.Now(); });
    ASSERT_TRUE(t.StepUntil([&] { return died >= 0.0; }, 600));

    ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; }, 60));
    EXPECT_NEAR(t.Now() - died, 0.5, 0.02);
    EXPECT_EQ(t.PopUpText(), GameController::languageManager->GetString("tut7"));
    const double opened = t.Now();
    ASSERT_TRUE(t.StepUntil([&] { return t.ButtonShown(); }, 60));
    EXPECT_NEAR(t.Now() - opened, 0.25, 0.02);
    t.Click("Canvas/PopUps/TutorialPopUp/Button");
    EXPECT_FALSE(t.manager->showing());
    EXPECT_EQ(t.manager->index(), 0) << "the death's pop-ups do not move the script on";

    // Carried back and up; then "tut8".
    ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; }, 400));
    EXPECT_EQ(t.PopUpText(), GameController::languageManager->GetString("tut8"));
    const engine::Vector3 rescue = t.runner->sceneObject().position();
    EXPECT_NEAR(rescue.x, t.runner->deadPosition().x - 10.0f, 0.01f);
    EXPECT_NEAR(rescue.y, t.runner->deadPosition().y + 10.0f, 0.01f);
    t.Answer();
    ASSERT_NE(t.TouchIcon(), nullptr);
    EXPECT_FALSE(PlayerTutorialInput::playerStarted);

    // A tap made as the icon appears is not seen; the first release after its first 0.05 s is.
    t.Press();
    t.Release();
    t.Step(30);
    ASSERT_NE(t.TouchIcon(), nullptr);
    EXPECT_FALSE(PlayerTutorialInput::playerStarted);
    EXPECT_FLOAT_EQ(t.runner->sceneObject().position().y, rescue.y);
    t.Press();
    t.Release(); // the release frame: the tap is noted
    EXPECT_FALSE(PlayerTutorialInput::playerStarted);
    t.Step(); // the frame after: the icon goes and the runner goes on
    EXPECT_TRUE(PlayerTutorialInput::playerStarted);
    t.Step();
    EXPECT_EQ(t.TouchIcon(), nullptr);
    EXPECT_NE(t.runner->sceneObject().position().y, rescue.y);
}

TEST_F(TutorialFlowTest, AReleaseInTheTouchIconsFirstTwentiethOfASecondIsNotSeen) {
    std::vector<std::string> rows(8, std::string(60, ' '));
    rows.push_back(std::string(20, '#') + std::string(8, ' ') + std::string(32, '#'));
    test::TutorialFixture t(rows, {3.0f, 1.0f, 0.0f}, {50, 51, 52, 53, 54, 55, 56});
    ASSERT_TRUE(t.StepUntil([&] { return t.runner->state() == State::Dead; }, 600));
    t.Answer();
    ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; }, 400));
    ASSERT_TRUE(t.StepUntil([&] { return t.ButtonShown(); }, 60));
    // The answer's own release comes in the frame the icon appears; one more release two frames later
    // (0.033 s) is inside the icon's first 0.05 s too.
    t.Click("Canvas/PopUps/TutorialPopUp/Button");
    ASSERT_NE(t.TouchIcon(), nullptr);
    t.Release();
    t.Step(20);
    EXPECT_NE(t.TouchIcon(), nullptr);
    EXPECT_FALSE(PlayerTutorialInput::playerStarted);
}

TEST_F(TutorialFlowTest, TheBackButtonIsOfferedAfterACompletedTutorial) {
    engine::PreferenceStore::Instance().SetInt(GameController::LevelUnlockedKey(1, 1), 1);
    test::TutorialFixture t(Flat(60), {2.0f, 1.0f, 0.0f}, {40, 41, 42, 43, 44, 45, 46});
    t.Step();
    ASSERT_NE(t.world.Find("Canvas/BackButton"), nullptr);
}

TEST_F(TutorialFlowTest, AFirstVisitsEscapeFindsNoWayBack) {
    test::TutorialFixture t(Flat(60), {2.0f, 1.0f, 0.0f}, {40, 41, 42, 43, 44, 45, 46});
    RegisterScenes(t.world);
    t.Step(90);
    t.world.Get<engine::Input>().QueueKey("Escape");
    t.Step(120);
    EXPECT_NE(t.world.Find("TutorialManager"), nullptr) << "still in the tutorial";
}

TEST_F(TutorialFlowTest, AnsweringTheSeventhUnlocksOneOneAndReturnsToTheMap) {
    test::TutorialFixture t(Flat(60), {2.0f, 1.0f, 0.0f}, {3, 4, 5, 6, 7, 8, 9});
    RegisterScenes(t.world);
    for (int point = 0; point < 6; ++point) {
        ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; })) << point;
        t.Answer();
    }
    ASSERT_TRUE(t.StepUntil([&] { return t.PopUp() != nullptr; }));
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("level_11_unlocked"), 0);
    t.Answer();
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("level_11_unlocked"), 1);
    EXPECT_EQ(t.world.activeScene().name, "MainMenuScene");
    ASSERT_TRUE(t.StepUntil(
        [&] {
            return t.world.Find("Canvas/LevelSelectionMenu") != nullptr &&
                   t.world.Find("Canvas/LevelSelectionMenu")->activeInHierarchy();
        },
        300));
    EXPECT_EQ(t.world.Find("Canvas/MainMenu"), nullptr) << "the map, not the main menu";
}

} // namespace
} // namespace game

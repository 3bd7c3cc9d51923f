// The runner's contacts with the level's pick-ups: bricks of the dynamic tile map break where they are
// struck, surprise boxes yield their one coin, coins are collected and counted once; the tutorial's
// variant does the same with its log lines and counts nothing.

#include "engine/anim/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/level/level_fixture.hpp"
#include "game/level/level_manager.hpp"
#include "game/level/level_tile_map_manager.hpp"
#include "game/level/level_tile_map_manager_tutorial.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Cell;

// A row of three bricks over the floor, their undersides at y = 4.
std::vector<std::string> BrickLevel() {
    // The rows run from the top down, so the last string is y = 0 and the bricks, third of seven,
    // lie at y = 4. Ten blanks precede them, which puts them in cells x = 10 to 12.
    return {
        "                                        ", //
        "                                        ", //
        "          BBB                           ", //
        "                                        ", //
        "                                        ", //
        "                                        ", //
        "########################################", //
    };
}

// Both lookups are dereferenced unchecked, so the level must already hold an object with exactly
// this tag, spelled as here, that carries an emitter.
engine::ParticleEmitter& Debris(engine::World& world) {
    return *world.FindWithTag("DestructableParticle")->GetBehaviour<engine::ParticleEmitter>();
}

// GoogleTest builds a new fixture for each test, so bricks broken or coins counted in one test
// never reach the next. The collider pointer is only borrowed from the level's own objects.
class LevelTileMapManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.Step();
        bricks = level.bricks->sceneObject().GetBehaviour<engine::TileMapCollider>();
    }
    test::LevelFixture level{BrickLevel()};
    engine::Collider* bricks = nullptr;
};

TEST_F(LevelTileMapManagerTest, ABrickStruckFromBelowGoesWithItsSoundAndDebrisAndOnlyOnce) {
    const engine::AudioClip* brickSound = level.audio->brickHitSfx;
    // The struck point lies on the underside of the middle brick, the cell's lower edge.
    level.StrikeFromBelow(*bricks, {11.3f, 4.0f});
    // The point (11.3, 4.0) belongs to cell (11, 4): x rounds down to 11, while y lies exactly on
    // the border of rows 3 and 4 and must count for the upper one.
    EXPECT_FALSE(level.bricks->HasTile({11, 4}));
    EXPECT_TRUE(level.bricks->HasTile({10, 4}));
    EXPECT_TRUE(level.bricks->HasTile({12, 4}));
    EXPECT_EQ(level.SourcesPlaying(brickSound), 1);
    const engine::Vector3 debris = Debris(level.world).sceneObject().position();
    // The debris goes to the centre of the broken cell, 11 + 0.5 and 4 + 0.5, not to the struck x
    // of 11.3.
    EXPECT_FLOAT_EQ(debris.x, 11.5f);
    EXPECT_FLOAT_EQ(debris.y, 4.5f);
    EXPECT_TRUE(Debris(level.world).isPlaying());
    level.Step(90); // the sound and the debris are over

    // Struck again in the same place: an empty cell, nothing happens.
    level.StrikeFromBelow(*bricks, {11.3f, 4.0f});
    // Zero means something here only because the first strike's sound has ended; without the wait
    // above, that source would still be counted.
    EXPECT_EQ(level.SourcesPlaying(brickSound), 0);
    EXPECT_FALSE(Debris(level.world).isPlaying());
    EXPECT_TRUE(level.bricks->HasTile({10, 4}));
    EXPECT_TRUE(level.bricks->HasTile({12, 4}));
    EXPECT_EQ(level.levelManager->levelCoins, 0) << "bricks are not coins";

    // A ray's hit point may come out a hair below the underside it struck: still that brick.
    level.StrikeFromBelow(*bricks, {10.5f, 3.99999f});
    // Plain rounding down would turn 3.99999 into row 3, which is empty, and the brick would
    // survive.
    EXPECT_FALSE(level.bricks->HasTile({10, 4}));
}

TEST_F(LevelTileMapManagerTest, GroundOfAnotherTileMapIsStruckWithoutEffect) {
    // The strike is told apart by the collider it is given, which here belongs to the ground's
    // object and not to the bricks'.
    engine::Collider* ground = level.ground->sceneObject().GetBehaviour<engine::TileMapCollider>();
    level.StrikeFromBelow(*ground, {20.3f, 4.0f});
    EXPECT_EQ(level.SourcesPlaying(level.audio->brickHitSfx), 0);
    EXPECT_FALSE(Debris(level.world).isPlaying());
    for (int x = 10; x <= 12; ++x) {
        EXPECT_TRUE(level.bricks->HasTile({x, 4}));
    }
}

TEST_F(LevelTileMapManagerTest, TheRunnersHeadBreaksTheBrickAboveItAndThePathOpens) {
    level.StartLevel();
    // Under the middle brick, a high jump.
    engine::Input& input = level.world.Get<engine::Input>();
    // The runner has to be moving already, hence StartLevel first. The loop ends once its position
    // reaches x = 11, the left edge of the middle brick.
    while (level.player->sceneObject().position().x < 11.0f) {
        level.Step();
    }
    input.QueuePress({640, 360});
    // The frames between press and release are what make the touch a held one; the 30 after the
    // release leave time for the head to meet the brick.
    level.Step(12);
    input.QueueRelease({640, 360});
    level.Step(30);
    int bricksLeft = 0;
    for (int x = 10; x <= 12; ++x) {
        bricksLeft += level.bricks->HasTile({x, 4}) ? 1 : 0;
    }
    // Two left, together with the empty cell checked next, proves that the middle brick alone went
    // and both neighbours still stand.
    EXPECT_EQ(bricksLeft, 2);
    EXPECT_FALSE(level.bricks->HasTile({11, 4})) << "the one over the runner's head at the strike";
}

TEST_F(LevelTileMapManagerTest, ASupriseBoxYieldsOneCoinOnceAndTurnsSpent) {
    engine::SceneObject& box = level.AddSupriseBox({20, 4});
    level.Step();
    engine::Collider& collider = *box.GetBehaviour<engine::Collider>();
    engine::Animator& animator = *box.GetBehaviour<engine::Animator>();

    level.StrikeFromBelow(collider, {20.4f, 4.0f});
    // No frame has passed since the strike, so the coin must be counted within the strike itself
    // and not in a later update.
    EXPECT_EQ(level.levelManager->levelCoins, 1);
    EXPECT_EQ(level.SourcesPlaying(level.audio->coinSfx), 1);
    // Struck again before its animation has moved on, in the same frame: nothing more.
    level.StrikeFromBelow(collider, {20.6f, 4.0f});
    EXPECT_EQ(level.levelManager->levelCoins, 1);
    level.Step();
    EXPECT_TRUE(animator.IsInState("SuprizeHit"));
    // A further 60 frames give the box time to fall back to its unspent state, if it ever did,
    // before the third strike tries it again.
    level.Step(60);
    level.StrikeFromBelow(collider, {20.4f, 4.0f});
    EXPECT_EQ(level.levelManager->levelCoins, 1);
    EXPECT_TRUE(animator.IsInState("SuprizeHit")) << "a spent box stays spent";
    // The pickup animation went to the box.
    const engine::Vector3 effect = level.world.Find("CoinEffect")->position();
    EXPECT_FLOAT_EQ(effect.x, 20.5f);
    EXPECT_FLOAT_EQ(effect.y, 4.5f);
}

TEST_F(LevelTileMapManagerTest, ACoinIsCountedOnceEvenWhenTwoContactsReachItInOneFrame) {
    engine::SceneObject& coin = level.AddCoin({15.5f, 1.5f, 0.0f});
    level.Step();
    engine::Collider& collider = *coin.GetBehaviour<engine::Collider>();
    level.controller->onTriggerEnterEvent.Raise(collider);
    // The coin is still in the world at this point, since it goes only with the next frame. Its
    // mere presence therefore cannot mean that it is uncounted.
    level.controller->onTriggerEnterEvent.Raise(collider);
    EXPECT_EQ(level.levelManager->levelCoins, 1);
    EXPECT_EQ(level.SourcesPlaying(level.audio->coinSfx), 1);
    engine::ParticleEmitter& sparks =
        *level.world.FindWithTag("CoinParticle")->GetBehaviour<engine::ParticleEmitter>();
    EXPECT_FLOAT_EQ(sparks.sceneObject().position().x, 15.5f);
    EXPECT_TRUE(sparks.isPlaying());
    level.Step();
    // The lookup by tag can prove the removal because this level is drawn without coins and the
    // test adds just one.
    EXPECT_EQ(level.world.FindWithTag("Coin"), nullptr) << "gone from the next frame on";
}

TEST_F(LevelTileMapManagerTest, TheRunnerCollectsTheCoinsOnItsLineAndATriggerThatIsNoCoinCountsNothing) {
    level.AddCoin({8.5f, 1.5f, 0.0f});
    level.AddCoin({9.5f, 1.5f, 0.0f});
    level.AddCoin({10.5f, 4.8f, 0.0f}); // out of reach
    engine::SceneObject& sensor = level.world.CreateObject("Sensor");
    sensor.SetPosition({12.5f, 1.5f, 0.0f});
    // The sensor stands at the height of the two coins in reach, so the runner enters it as it
    // enters them, but it is never given the coin's tag.
    sensor.AddBehaviour<engine::BoxCollider>().isTrigger = true;
    level.StartLevel();
    level.Step(150);
    // Being past x = 12.5 shows that the runner has been through the sensor; otherwise a count of
    // 2 would say nothing about it.
    EXPECT_GT(level.player->sceneObject().position().x, 12.5f);
    EXPECT_EQ(level.levelManager->levelCoins, 2);
    EXPECT_EQ(level.Coins().size(), 1u);
}

// --------------------------------------------------------------------------------------------- tutorial

class TutorialTileMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The tutorial's variant in place of the level's.
        level.world.Destroy(*level.world.Find("TileMapManager"));
        level.world.CreateObject("TutorialTileMapManager").AddBehaviour<game::LevelTileMapManagerTutorial>();
        level.Step();
        // Clearing comes last, after the first frame, so that Lines() returns only what the test's
        // own strikes log.
        engine::Log::ClearRecent();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const engine::Log::Line& l : engine::Log::Recent()) {
            out.push_back(l.text);
        }
        return out;
    }
    test::LevelFixture level{BrickLevel()};
};

TEST_F(TutorialTileMapTest, StrikesLogTheirLinesAndNothingIsCounted) {
    engine::SceneObject& box = level.AddSupriseBox({20, 4});
    engine::SceneObject& coin = level.AddCoin({15.5f, 1.5f, 0.0f});
    level.Step();
    auto* bricks = level.bricks->sceneObject().GetBehaviour<engine::TileMapCollider>();
    level.StrikeFromBelow(*bricks, {11.3f, 4.0f});
    EXPECT_FALSE(level.bricks->HasTile({11, 4}));
    // The debris sits at the cell's corner in the tutorial.
    const engine::Vector3 debris = Debris(level.world).sceneObject().position();
    EXPECT_FLOAT_EQ(debris.x, 11.0f);
    EXPECT_FLOAT_EQ(debris.y, 4.0f);
    // The brick is already gone, so this second strike finds an empty cell and accounts for the
    // "NULL TARGET TILE" line.
    level.StrikeFromBelow(*bricks, {11.3f, 4.0f});
    // Loads still under way are finished before the box is struck, because its sound is checked
    // straight afterwards.
    level.world.Get<engine::Audio>().WaitForLoads();
    level.StrikeFromBelow(*box.GetBehaviour<engine::Collider>(), {20.4f, 4.0f});
    EXPECT_EQ(level.SourcesPlaying(level.audio->coinSfx), 1) << "the box's coin is heard";
    // Each of the three strikes logs a pair, first what was struck and then the outcome. The whole
    // list is compared, so an extra or reordered line fails too. The coin is touched only after
    // this check, which leaves anything logged by that contact out of it.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"DynamicTileMap", "BRICK HIT", "DynamicTileMap",
                                                 "NULL TARGET TILE", "SupriseBox", "SUPRISE HIT"}));
    level.controller->onTriggerEnterEvent.Raise(*coin.GetBehaviour<engine::Collider>());
    level.Step(2);
    EXPECT_TRUE(box.GetBehaviour<engine::Animator>()->IsInState("SuprizeHit"));
    EXPECT_EQ(level.world.FindWithTag("Coin"), nullptr);
    // The box and the coin have both been taken by now; under the level's variant they would have
    // made 2.
    EXPECT_EQ(level.levelManager->levelCoins, 0);
}

} // namespace

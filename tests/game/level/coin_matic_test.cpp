// Coin machines, the object pool and the coin effect: a machine fires its row of coins once, 0.05 s apart,
// along its direction; the pool hands out its copies oldest first and keeps to its one instance.

#include "engine/anim/animator.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/level/coin_effect.hpp"
#include "game/level/level_fixture.hpp"
#include "game/level/object_pool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using engine::Vector3;
using game::CoinDirection;

// Runs the machines and the coin effect in a full level, and the pool in a bare world with three
// small entries whose contents can be followed by hand. In the level tests a runner or crate is
// put on a machine for one frame, then more frames are stepped and the active coins, sounds and
// spent state are read. The two halves meet in the pool's single instance, which the machines draw
// their coins from. Time moves only through explicit steps, so waits are counted in frames and a
// set-up step has to come before anything is touched.
constexpr float kDt = test::FixtureWorld::kFrameTime;

// The positions of the active coins, sorted left to right.
std::vector<Vector3> CoinPositions(const test::LevelFixture& level) {
    // Sorting by x alone gives the order of firing, because in each direction a coin lies one unit
    // further right than the one before.
    std::vector<Vector3> at;
    for (const engine::SceneObject* c : level.Coins()) {
        at.push_back(c->position());
    }
    std::sort(at.begin(), at.end(), [](Vector3 a, Vector3 b) { return a.x < b.x; });
    return at;
}

// Puts `object` on the machine for a frame (its contact begins at the end of that frame), then takes it
// back to where it was.
void Touch(test::LevelFixture& level, engine::SceneObject& machine, engine::SceneObject& object) {
    // The object goes back after the step, so the rest of the row is shot with nobody on the
    // machine. A runner left there could pick up coins and upset the counts.
    const Vector3 was = object.position();
    object.SetPosition(machine.position() - Vector3{0.0f, 0.5f, 0.0f});
    level.Step();
    object.SetPosition(was);
}

// The runner waits at x = 2, well left of the machines, so a machine fires only when a test uses
// Touch or starts the level.
class CoinMaticTest : public ::testing::Test {
protected:
    test::LevelFixture level{test::OpenLevel(), {2.0f, 1.0f, 0.0f}};
};

// Builds its own level for each direction instead of using the fixture: a machine fires once, and
// coins left by one case would be counted in the next.
TEST(CoinMaticRowTest, AMachineShootsItsRowOneCoinEveryFiftiethOfASecondOnceOnly) {
    struct Case {
        CoinDirection direction;
        Vector3 step;
    };
    const Case cases[] = {
        {CoinDirection::up, {1, 1, 0}}, {CoinDirection::mid, {1, 0, 0}}, {CoinDirection::down, {1, -1, 0}}};
    for (const Case& c : cases) {
        test::LevelFixture fresh{test::OpenLevel(), {2.0f, 1.0f, 0.0f}};
        engine::SceneObject& machine = fresh.AddCoinMatic({10.0f, 2.0f, 0.0f}, 4, c.direction);
        fresh.Step();
        engine::SceneObject& runner = fresh.player->sceneObject();
        const engine::AudioClip* arrow = fresh.audio->coinArrowSfx;

        // The first coin comes in the frame of the touch; then one every 0.05 s (three frames).
        Touch(fresh, machine, runner);
        EXPECT_EQ(fresh.SourcesPlaying(arrow), 1);
        std::vector<int> countAtFrame;
        // Entry 0 is the frame of the touch itself, so the entries that follow are numbered by
        // frames since then. New coins show at 3, 6 and 9, and the last three frames prove that no
        // fifth one comes.
        countAtFrame.push_back(static_cast<int>(fresh.Coins().size()));
        for (int f = 1; f <= 12; ++f) {
            fresh.Step();
            countAtFrame.push_back(static_cast<int>(fresh.Coins().size()));
        }
        EXPECT_EQ(countAtFrame, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4}));
        const std::vector<Vector3> at = CoinPositions(fresh);
        ASSERT_EQ(at.size(), 4u);
        for (int k = 1; k <= 4; ++k) {
            // The first coin lies a full step away from the machine, not on it. With direction up
            // the row is (11, 3), (12, 4), (13, 5), (14, 6); with down it ends at (14, -2).
            const Vector3 want = Vector3{10.0f, 2.0f, 0.0f} + c.step * static_cast<float>(k);
            EXPECT_FLOAT_EQ(at[static_cast<std::size_t>(k - 1)].x, want.x);
            EXPECT_FLOAT_EQ(at[static_cast<std::size_t>(k - 1)].y, want.y);
        }

        // Spent: its trigger is off, and no further touch by the runner makes coins.
        EXPECT_TRUE(machine.GetBehaviour<game::CoinMatic>()->spent());
        EXPECT_FALSE(machine.GetBehaviour<engine::Collider>()->enabled());
        fresh.Step(2);
        Touch(fresh, machine, runner);
        // A whole row needs only nine frames after the touch, so a second one would have shown up
        // within these 20.
        fresh.Step(20);
        EXPECT_EQ(fresh.Coins().size(), 4u);
    }
}

// The coins land at x = 7.5, 8.5, 9.5 and 10.5 on the runner's height. An empty coin list alone
// could mean that nothing was fired; the totals of 4 show that the coins were made and then
// collected.
TEST_F(CoinMaticTest, TheRealRunnerFiresAMachineOnItsWayAndCollectsItsStraightRow) {
    // On the runner's line, its row straight ahead: the runner runs through every coin it shoots.
    level.AddCoinMatic({6.5f, 1.5f, 0.0f}, 4, CoinDirection::mid);
    level.StartLevel();
    level.Step(120);
    EXPECT_EQ(level.Coins().size(), 0u);
    EXPECT_EQ(level.levelManager->levelCoins, 4);
    EXPECT_EQ(level.levelManager->totalCoins, 4);
}

TEST_F(CoinMaticTest, OnlyThePlayerFiresAMachineAndAnEmptyRowStillSounds) {
    engine::SceneObject& machine = level.AddCoinMatic({10.0f, 2.0f, 0.0f}, 4, CoinDirection::up);
    engine::SceneObject& empty = level.AddCoinMatic({14.0f, 2.0f, 0.0f}, 0, CoinDirection::up);
    level.Step();
    engine::SceneObject& crate = level.world.CreateObject("Crate");
    // The crate needs a collider to make contact at all; without one the check would pass without
    // testing the tag.
    crate.AddBehaviour<engine::BoxCollider>();
    crate.SetTag("Crate");
    Touch(level, machine, crate);
    level.Step(10);
    EXPECT_TRUE(level.Coins().empty());
    EXPECT_FALSE(machine.GetBehaviour<game::CoinMatic>()->spent());

    // A row of 0 still uses up the machine and plays the sound; only the coins are absent.
    Touch(level, empty, level.player->sceneObject());
    EXPECT_TRUE(empty.GetBehaviour<game::CoinMatic>()->spent());
    EXPECT_EQ(level.SourcesPlaying(level.audio->coinArrowSfx), 1);
    level.Step(10);
    EXPECT_TRUE(level.Coins().empty());
}

TEST_F(CoinMaticTest, TheMachinesCoinsComeFromThePoolWithoutNewCopies) {
    engine::SceneObject& machine = level.AddCoinMatic({10.0f, 2.0f, 0.0f}, 4, CoinDirection::up);
    level.Step();
    game::ObjectPool* pool = game::ObjectPool::instance();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->Pool.size(), 1u);
    // The pointers are noted before the shot because coins leave the list when handed out.
    // Afterwards each active coin must be one of them.
    std::set<engine::SceneObject*> pooled;
    for (const engine::SceneObjectRef& r : pool->Pool[0]) {
        pooled.insert(r.Get());
    }
    const int objects = level.world.ObjectCount();
    Touch(level, machine, level.player->sceneObject());
    level.Step(12);
    // An unchanged object count shows that the coins were moved out of the pool, not copied.
    EXPECT_EQ(level.world.ObjectCount(), objects);
    for (engine::SceneObject* coin : level.Coins()) {
        EXPECT_EQ(pooled.count(coin), 1u);
        EXPECT_EQ(coin->parent(), nullptr);
        EXPECT_EQ(coin->scene(), level.world.activeScene().handle) << "it ends with the level";
    }
    EXPECT_EQ(pool->Pool[0].size(), static_cast<std::size_t>(game::kPooledCoins - 4));
}

TEST_F(CoinMaticTest, AMachineStillShootsItsWholeRowOnceThePoolHasNoCoinsLeft) {
    engine::SceneObject& machine = level.AddCoinMatic({10.0f, 2.0f, 0.0f}, 4, CoinDirection::up);
    level.Step();
    // Every pooled coin already handed out, as after many levels played in one run.
    game::ObjectPool* pool = game::ObjectPool::instance();
    ASSERT_NE(pool, nullptr);
    const std::string coin = machine.GetBehaviour<game::CoinMatic>()->coinPrefab.name();
    int handedOut = 0;
    // Asking for pooled objects only makes the call return null on an empty list, which ends the
    // loop; allowing fresh copies would keep it going. The coins taken stay inactive, so they are
    // not among the positions read below.
    while (pool->GetObjectForType(coin, true) != nullptr) {
        ++handedOut;
    }
    ASSERT_EQ(handedOut, game::kPooledCoins);
    Touch(level, machine, level.player->sceneObject());
    level.Step(12);
    const std::vector<Vector3> at = CoinPositions(level);
    ASSERT_EQ(at.size(), 4u);
    // The last in x order is the fourth coin: 10 + 4 = 14 across and 2 + 4 = 6 up.
    EXPECT_FLOAT_EQ(at.back().x, 14.0f);
    EXPECT_FLOAT_EQ(at.back().y, 6.0f);
}

TEST_F(CoinMaticTest, TheCoinEffectPlaysUpAndDownFromTheStartEachTime) {
    level.Step();
    game::CoinEffect* effect = level.world.FindObjectOfType<game::CoinEffect>();
    engine::Animator* animator = effect->sceneObject().GetBehaviour<engine::Animator>();
    effect->PlayCoinAnimation();
    level.Step(10);
    EXPECT_TRUE(animator->IsInState("UpAndDown"));
    // Being well into the animation matters here: only then does the 0 after the second call prove
    // a restart. That 0 is read without a step in between, so the restart takes effect within the
    // call.
    EXPECT_GT(animator->normalizedTime(), 0.2f);
    effect->PlayCoinAnimation();
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
    level.Step(60);
    EXPECT_FALSE(animator->IsInState("UpAndDown")) << "hidden again once played";
}

// ------------------------------------------------------------------------------------------------- pool

class ObjectPoolTest : public ::testing::Test {
protected:
    // The entries must be set before the step, since the pool fills its lists in its first frame.
    // The lists then hold 3, 2 and 0 copies.
    ObjectPoolTest() {
        coin = world.CreateTemplate("Coin");
        gem = world.CreateTemplate("Gem");
        pool = &world.CreateObject("Pool").AddBehaviour<game::ObjectPool>();
        // Two templates of one name: the first entry fills with the copies of both, being the first of
        // that name.
        otherGem = world.CreateTemplate("Gem");
        pool->Entries = {{coin, 3, 0}, {gem, 0, 1}, {otherGem, 2, 2}};
        world.Step(kDt);
    }
    engine::World world;
    engine::ObjectTemplate coin;
    engine::ObjectTemplate gem;
    engine::ObjectTemplate otherGem;
    game::ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, BeforeItsFirstFrameItMakesInactiveNamedCopiesOffScreen) {
    EXPECT_EQ(game::ObjectPool::instance(), pool);
    EXPECT_TRUE(pool->sceneObject().isPersistent());
    ASSERT_NE(pool->ContainerObject, nullptr);
    EXPECT_EQ(pool->ContainerObject->name(), "ObjectPool");
    EXPECT_EQ(pool->ContainerObject->position().y, 50.0f);
    ASSERT_EQ(pool->Pool.size(), 3u);
    EXPECT_EQ(pool->Pool[0].size(), 3u);
    EXPECT_EQ(pool->Pool[1].size(), 2u) << "put back by name: the first entry of the name";
    EXPECT_EQ(pool->Pool[2].size(), 0u);
    for (const engine::SceneObjectRef& r : pool->Pool[0]) {
        EXPECT_EQ(r->name(), "Coin");
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->parent(), pool->ContainerObject);
        EXPECT_EQ(r->position().y, 50.0f);
    }
}

// The list works as a queue. Of A, B and C, A and B are taken and given back as B, then A, which
// leaves C, B, A. The next calls return them in that order, then null; a stack would have returned
// A first.
TEST_F(ObjectPoolTest, ObjectsComeOutInTheOrderTheyWentIn) {
    engine::SceneObject* first = pool->GetObjectForType("Coin", true);
    engine::SceneObject* second = pool->GetObjectForType("Coin", true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FALSE(first->activeSelf()) << "the caller activates what it takes";
    pool->PoolObject(*second);
    pool->PoolObject(*first);
    engine::SceneObject* third = pool->GetObjectForType("Coin", true);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(pool->GetObjectForType("Coin", true), second);
    EXPECT_EQ(pool->GetObjectForType("Coin", true), first);
    EXPECT_EQ(pool->GetObjectForType("Coin", true), nullptr);
}

TEST_F(ObjectPoolTest, AnEmptyListMakesAFreshCopyUnlessOnlyPooledAndALaterEntryOfTheNameServes) {
    for (int i = 0; i < 3; ++i) {
        pool->GetObjectForType("Coin", true);
    }
    const int objects = world.ObjectCount();
    EXPECT_EQ(pool->GetObjectForType("Coin", true), nullptr);
    engine::SceneObject* fresh = pool->GetObjectForType("Coin", false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "Coin");
    // One more object after two calls: the pooled-only request made nothing, and only the second
    // one copied the template.
    EXPECT_EQ(world.ObjectCount(), objects + 1);
    // Both gems sit in the first "Gem" list; once it is empty, one given back to the second list by
    // index serves the name.
    engine::SceneObject* gemOne = pool->GetObjectForType("Gem", true);
    engine::SceneObject* gemTwo = pool->GetObjectForType("Gem", true);
    ASSERT_NE(gemTwo, nullptr);
    EXPECT_EQ(pool->GetObjectForType("Gem", true), nullptr);
    // Putting back by index skips the search by name, so the gem lands in the third list although
    // the first list of that name is empty. The next request by name passes the empty list and
    // finds it there.
    pool->PoolObjectType(*gemOne, 2);
    EXPECT_EQ(pool->GetObjectForType("Gem", true), gemOne);
    EXPECT_EQ(pool->GetObjectForTypeInt(2, true), nullptr);
    EXPECT_NE(pool->GetObjectForTypeInt(2, false), nullptr);
    // A name without an entry has no template to copy, so the result is null even when fresh
    // copies are allowed.
    EXPECT_EQ(pool->GetObjectForType("Ruby", false), nullptr);
}

// By name, an object that matches no entry stays active and unparented. By index the name is not
// checked: the stray is deactivated, put under the container and later handed out from that list.
TEST_F(ObjectPoolTest, AnObjectOfNoEntrysNameIsLeftAsItWas) {
    engine::SceneObject& stray = world.CreateObject("Stray");
    pool->PoolObject(stray);
    EXPECT_TRUE(stray.activeSelf());
    EXPECT_EQ(stray.parent(), nullptr);
    pool->PoolObjectType(stray, 2);
    EXPECT_FALSE(stray.activeSelf());
    EXPECT_EQ(stray.parent(), pool->ContainerObject);
    EXPECT_EQ(pool->GetObjectForTypeInt(2, true), &stray);
}

// The second pool has its own entries, yet it is gone after one step and the instance still points
// to the first. The last request asks for pooled objects only, so a fresh copy made after the
// scene load could not satisfy it.
TEST_F(ObjectPoolTest, ASecondPoolDestroysItsOwnObjectAndTheFirstSurvivesASceneLoad) {
    engine::SceneObject& second = world.CreateObject("Pool2");
    second.AddBehaviour<game::ObjectPool>().Entries = {{coin, 5, 0}};
    world.Step(kDt);
    EXPECT_EQ(game::ObjectPool::instance(), pool);
    EXPECT_EQ(world.Find("Pool2"), nullptr);

    world.RegisterScene({"Other", {}, {}});
    world.LoadScene("Other");
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_EQ(game::ObjectPool::instance(), pool);
    EXPECT_NE(pool->GetObjectForType("Coin", true), nullptr) << "the pooled copies went along";
}

} // namespace

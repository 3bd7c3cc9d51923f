// The frame loop's hook order, finding, templates, destruction, persistence and scene loading; the
// versions that tell caches a tree changed shape, and world transforms that follow every change at once.

#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::World;

// Steps an engine::World frame by frame and compares what happened with the expected hooks,
// lookups and transforms. Recorder behaviours append "label.hook" to this one journal, so its
// order shows the order of calls across objects. The fixture clears it before each test, and tests
// clear it again to look at one phase alone. SceneTest adds three registered scenes to the same
// fixture, whose builders create the objects that the load tests then look for.
std::vector<std::string> journal;

// Writes each hook it receives to the journal.
class Recorder : public engine::BehaviourOf<Recorder> {
public:
    explicit Recorder(std::string label = "r") : label(std::move(label)) {}
    std::string label;
    void Note(const char* hook) { journal.push_back(label + "." + hook); }
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Has one plain value and one reference to another object, the two kinds of state that a copy must
// treat differently.
class Marker : public engine::BehaviourOf<Marker> {
public:
    int value = 0;
    engine::SceneObject* target = nullptr; // remapped into copies
    // Map turns an object of the template into its counterpart in the copy. Without this the
    // copied marker would still point at the template's own child.
    void RemapReferences(const engine::CloneMap& map) override { target = map.Map(target); }
};

constexpr float kDt = 1.0f / 60.0f;

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    World world;
};

TEST_F(WorldTest, HooksRunInDocumentedOrderAcrossFrames) {
    auto& a = world.CreateObject("A").AddBehaviour<Recorder>("a");
    world.CreateObject("B").AddBehaviour<Recorder>("b");
    // Both hooks run inside AddBehaviour, before any frame. Start is left for the first Step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable"}));
    journal.clear();

    world.Step(kDt);
    // Each phase finishes for all behaviours before the next begins, so every Start comes before
    // the first Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));
    journal.clear();

    a.sceneObject().SetActive(false);
    a.sceneObject().SetActive(true);
    // Destroy only marks the object here. It still gets Update and LateUpdate in the next frame,
    // and OnDisable and OnDestroy follow at that frame's end.
    world.Destroy(a.sceneObject());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    journal.clear();
    world.Step(kDt);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                                 "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(WorldTest, BehaviourCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::BehaviourOf<Spawner> {
        bool done = false;
        void Update() override {
            // Without the flag a new child would be made in every frame, and the second journal
            // would hold its creation hooks too.
            if (!done) {
                done = true;
                world().CreateObject("child").AddBehaviour<Recorder>("c");
            }
        }
    };
    world.CreateObject("S").AddBehaviour<Spawner>();
    world.Step(kDt);
    // The child is created and enabled in the middle of the frame, but neither starts nor gets the
    // LateUpdate of that same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnCreate", "c.OnEnable"}));
    journal.clear();
    world.Step(kDt);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(WorldTest, FrameHooksReachEveryBehaviourThatHasThemFrameAfterFrame) {
    // Only a late update; none at all; one whose object is first activated frames later; one on a base
    // that has the hooks; each in creation order among the others.
    struct LateOnly : engine::BehaviourOf<LateOnly> {
        void LateUpdate() override { journal.push_back("late.LateUpdate"); }
    };
    struct Quiet : engine::BehaviourOf<Quiet> {};
    // Takes its hooks from Recorder through the second argument of BehaviourOf, so they must be
    // found although Derived overrides none itself.
    struct Derived : engine::BehaviourOf<Derived, Recorder> {
        Derived() : BehaviourOf("derived") {}
    };
    world.CreateObject("A").AddBehaviour<Recorder>("a");
    world.CreateObject("Late").AddBehaviour<LateOnly>();
    world.CreateObject("Quiet").AddBehaviour<Quiet>();
    auto& later = world.CreateObject("Later");
    later.SetActive(false);
    later.AddBehaviour<Recorder>("later");
    world.CreateObject("D").AddBehaviour<Derived>();
    // Several frames get the Start hooks out of the way and show that the order holds after the
    // first frame. The inactive object stays silent throughout.
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(kDt);
    }
    journal.clear();
    world.Step(kDt);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "derived.Update", "a.LateUpdate",
                                                 "late.LateUpdate", "derived.LateUpdate"}));
    later.SetActive(true);
    // This frame takes up the creation hooks and Start of the newly activated object, so the next
    // one shows frame hooks only.
    world.Step(kDt);
    journal.clear();
    world.Step(kDt);
    // The late arrival takes the place its creation gave it, between "a" and "derived", and is not
    // put at the end.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Update", "later.Update", "derived.Update", "a.LateUpdate",
                                        "late.LateUpdate", "later.LateUpdate", "derived.LateUpdate"}));
}

// The version is compared only for being different, never for how far it moved, so one change may
// raise it by more than one step.
TEST_F(WorldTest, TheHierarchyVersionChangesWithTheTreesShapeAndOnlyWithIt) {
    auto& root = world.CreateObject("Root");
    auto& child = world.CreateObject("Child", &root);
    auto& marker = child.AddBehaviour<Marker>();
    auto& other = world.CreateObject("Other");
    auto& stray = world.CreateObject("Stray", &other);
    engine::ObjectTemplate t = world.CreateTemplate("T");
    world.CreateObject("Part", t.root());

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool changesRoot;
        bool changesOther;
    };
    // The cases run in this order on the same objects, and each starts from what the one before
    // left. Moving or removing one can break a later case.
    const std::vector<Case> cases = {
        {"a child created", [&] { world.CreateObject("New", &child); }, true, false},
        {"a behaviour added", [&] { child.AddBehaviour<Recorder>("c"); }, true, false},
        {"a behaviour disabled", [&] { marker.SetEnabled(false); }, true, false},
        {"and enabled", [&] { marker.SetEnabled(true); }, true, false},
        {"a child deactivated", [&] { child.SetActive(false); }, true, false},
        {"and activated", [&] { child.SetActive(true); }, true, false},
        {"a copy made under it", [&] { world.Instantiate(t, child); }, true, false},
        {"an object moved in from another tree", [&] { stray.SetParent(&child); }, true, true},
        {"and out again", [&] { stray.SetParent(&other); }, true, true},
        {"a child destroyed",
         [&] {
             // The first child is the "New" object made by the first case. Destroy alone only
             // marks it, so the Step is needed for the tree to lose it.
             world.Destroy(*child.children().front());
             world.Step(kDt);
         },
         true, false},
        {"moved, turned and scaled",
         [&] {
             // Position, rotation and scale are not part of the tree's shape, so a cache of its
             // objects stays valid through them.
             child.SetLocalPosition({1, 2, 0});
             child.SetLocalEulerAngles({0, 180, 30});
             child.SetLocalScale({2, 2, 1});
         },
         false, false},
        {"a frame without changes", [&] { world.Step(kDt); }, false, false},
        {"a change in the other tree", [&] { world.CreateObject("Elsewhere", &other); }, false, true},
    };
    for (const Case& c : cases) {
        // Read from the child on purpose: any object of a tree must report the version of the
        // whole tree, as the check after the change confirms.
        const std::uint64_t rootBefore = child.hierarchyVersion();
        const std::uint64_t otherBefore = other.hierarchyVersion();
        c.apply();
        EXPECT_EQ(root.hierarchyVersion() != rootBefore, c.changesRoot) << c.change;
        EXPECT_EQ(child.hierarchyVersion(), root.hierarchyVersion()) << "one version for the whole tree";
        EXPECT_EQ(other.hierarchyVersion() != otherBefore, c.changesOther) << c.change;
    }
}

TEST_F(WorldTest, WorldTransformsFollowEveryChangeUpTheChainAtOnce) {
    auto& body = world.CreateObject("Body");
    auto& arm = world.CreateObject("Arm", &body);
    auto& hand = world.CreateObject("Hand", &arm);
    arm.SetLocalPosition({1, 0, 0});
    hand.SetLocalPosition({1, 0, 0});
    // Rotations go through floating-point arithmetic, so positions are compared within a tolerance
    // and not exactly.
    auto near = [](engine::Vector3 a, engine::Vector3 b) {
        return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
    };
    EXPECT_TRUE(near(hand.position(), {2, 0, 0}));
    body.SetPosition({10, 5, 0}); // the grandparent moves
    EXPECT_TRUE(near(hand.position(), {12, 5, 0}));
    arm.SetLocalEulerAngles({0, 0, 90}); // the parent turns
    // The quarter turn carries the hand's offset from (1, 0) to (0, 1): body (10, 5) + arm (1, 0)
    // + (0, 1) = (11, 6).
    EXPECT_TRUE(near(hand.position(), {11, 6, 0}));
    body.SetLocalScale({2, 2, 1}); // the grandparent grows
    // The offset from the body, (1, 1), doubles to (2, 2), which gives (12, 7).
    EXPECT_TRUE(near(hand.position(), {12, 7, 0}));
    body.SetLocalEulerAngles({0, 180, 0}); // and turns round
    // Half a turn about y negates x, so the offset (2, 2) becomes (-2, 2) and the hand stands at
    // (8, 7).
    EXPECT_TRUE(near(hand.position(), {8, 7, 0}));
    EXPECT_TRUE(hand.mirrored());
    hand.SetParent(nullptr); // keeps where it is
    EXPECT_TRUE(near(hand.position(), {8, 7, 0}));
    body.SetPosition({0, 0, 0});
    EXPECT_TRUE(near(hand.position(), {8, 7, 0})) << "no longer under the body";
    hand.SetParent(&arm, false); // keeps its local values under the arm again
    // The local position is still (8, 7) from when the hand had no parent. The arm turns it to
    // (-7, 8) and adds (1, 0) for (-6, 8); the body doubles that to (-12, 16) and mirrors it to
    // (12, 16).
    EXPECT_TRUE(near(hand.position(), {12, 16, 0}));
    const engine::Vector2 tip = hand.TransformPoint({1, 0});
    EXPECT_TRUE(near({tip.x, tip.y, 0}, {8, 16, 0}));
}

TEST_F(WorldTest, InactiveObjectGetsItsCreationHookWhenFirstActivated) {
    auto& o = world.CreateObject("Menu");
    o.SetActive(false);
    o.AddBehaviour<Recorder>("m");
    world.Step(kDt);
    // Adding a behaviour to an inactive object calls no hook, and neither does a frame.
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    // Activation runs both hooks at once. Start still waits for a Step.
    EXPECT_EQ(journal, (std::vector<std::string>{"m.OnCreate", "m.OnEnable"}));
}

TEST_F(WorldTest, DisabledBehaviourGetsNoFrameHooks) {
    auto& r = world.CreateObject("A").AddBehaviour<Recorder>("a");
    r.SetEnabled(false);
    // Drops the hooks from creation and disabling, so that the journal shows only what the frame
    // does.
    journal.clear();
    world.Step(kDt);
    EXPECT_TRUE(journal.empty());
    r.SetEnabled(true);
    world.Step(kDt);
    // Start was held back while the behaviour was disabled and runs in its first enabled frame,
    // ahead of Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, FindsByTypeNameAndTagAmongActiveObjects) {
    auto& canvas = world.CreateObject("Canvas");
    auto& menu = world.CreateObject("MainMenu", &canvas);
    auto& play = world.CreateObject("Play", &menu);
    play.AddBehaviour<Marker>().value = 7;
    // Play itself stays active, but an inactive parent is enough to hide it from the world's
    // searches.
    menu.SetActive(false);
    auto& coin1 = world.CreateObject("Coin");
    coin1.SetTag("Coin");
    auto& coin2 = world.CreateObject("Coin");
    coin2.SetTag("Coin");
    coin2.SetActive(false);

    EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr); // under an inactive parent
    EXPECT_EQ(world.Find("Play"), nullptr);
    EXPECT_EQ(canvas.FindChild("MainMenu/Play"), &play); // a child is found whatever its state
    menu.SetActive(true);
    ASSERT_NE(world.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Marker>()->value, 7);
    EXPECT_EQ(world.Find("Play"), &play);
    EXPECT_EQ(world.Find("Canvas/MainMenu/Play"), &play);
    EXPECT_EQ(world.FindWithTag("Coin"), &coin1);
    // The second coin has the same tag but is inactive, so it is not counted.
    EXPECT_EQ(world.CountWithTag("Coin"), 1);
    // No Step follows, so the object still exists. Searches must pass over it from the moment it
    // is marked.
    world.Destroy(coin1);
    EXPECT_EQ(world.FindWithTag("Coin"), nullptr); // going at the end of the frame
    world.Destroy(play);
    EXPECT_EQ(world.Find("Play"), nullptr);
    EXPECT_EQ(world.Find("Canvas/MainMenu/Play"), nullptr);
}

TEST_F(WorldTest, TemplatesAreCopiedWithBehavioursChildrenAndInnerReferences) {
    engine::ObjectTemplate t = world.CreateTemplate("Coin");
    t.root()->SetTag("Coin");
    t.root()->SetLocalPosition({1, 2, 0});
    // Creating an object under the template's root makes it part of the template, to be copied
    // along with it.
    auto& sparkle = world.CreateObject("Sparkle", t.root());
    auto& marker = t.root()->AddBehaviour<Marker>();
    marker.value = 3;
    marker.target = &sparkle;
    sparkle.AddBehaviour<Recorder>("s");
    EXPECT_TRUE(journal.empty()); // templates are never alive
    EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);

    // A position given here replaces the template's own (1, 2, 0).
    auto& atPosition = world.Instantiate(t, engine::Vector3{10, 3, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"s.OnCreate", "s.OnEnable"}));
    EXPECT_EQ(atPosition.position(), (engine::Vector3{10, 3, 0}));
    EXPECT_EQ(atPosition.tag(), "Coin");
    auto* copiedMarker = atPosition.GetBehaviour<Marker>();
    ASSERT_NE(copiedMarker, nullptr);
    EXPECT_EQ(copiedMarker->value, 3);
    // The copy must refer to its own Sparkle, which is what RemapReferences brings about.
    EXPECT_EQ(copiedMarker->target, atPosition.FindChild("Sparkle"));
    EXPECT_NE(copiedMarker->target, &sparkle);

    auto& parent = world.CreateObject("Canvas");
    parent.SetLocalPosition({5, 5, 0});
    auto& underParent = world.Instantiate(t, parent);
    EXPECT_EQ(underParent.parent(), &parent);
    // Under a parent the template's position is kept as a local one: (5, 5) + (1, 2) = (6, 7).
    EXPECT_EQ(underParent.position(), (engine::Vector3{6, 7, 0}));
    EXPECT_EQ(world.Instantiate(t).position(), (engine::Vector3{1, 2, 0}));
}

TEST_F(WorldTest, DestroyingAnObjectAndItsDescendantsInOneFrameDestroysEachOnce) {
    // Either order, and descendants below the first level too.
    for (const bool parentFirst : {true, false}) {
        auto& parent = world.CreateObject("Parent");
        auto& child = world.CreateObject("Child", &parent);
        auto& grandchild = world.CreateObject("Grandchild", &child);
        grandchild.AddBehaviour<Recorder>("g");
        // With the parent first, the grandchild is marked on its own and also goes with its
        // parent. With the grandchild first, the parent's destruction comes upon a descendant
        // already marked.
        if (parentFirst) {
            world.Destroy(parent);
            world.Destroy(grandchild);
        } else {
            world.Destroy(grandchild);
            world.Destroy(parent);
        }
        // Drops the creation hooks, and in the second round also the first round's OnDestroy,
        // which would make the count 2.
        journal.clear();
        world.Step(kDt);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "g.OnDestroy"), 1) << parentFirst;
        EXPECT_EQ(world.ObjectCount(), 0) << parentFirst;
    }
}

TEST_F(WorldTest, DelayedDestroyCountsGameTimeAndStopsWithTheClock) {
    auto& o = world.CreateObject("Temp");
    // Tests as false once the object is gone, so it can be asked after the destruction, when the
    // plain reference o must not be used.
    engine::SceneObjectRef ref(&o);
    world.Destroy(o, 0.5f);
    // Half a second is 30 frames of 1/60 s. After 29 of them about 0.483 s have passed and the
    // object must still be there.
    for (int i = 0; i < 29; ++i) {
        world.Step(kDt);
    }
    EXPECT_TRUE(ref);
    world.time().timeScale = 0.0f;
    // These frames add no game time, though they would be far more than enough by the real clock.
    for (int i = 0; i < 100; ++i) {
        world.Step(kDt);
    }
    EXPECT_TRUE(ref);
    world.time().timeScale = 1.0f;
    world.Step(kDt);
    // With 31 frames of running time the half second has passed even if the summed floats fall
    // just short of it at the thirtieth.
    world.Step(kDt);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, FrameTimeIsCappedAndScaled) {
    world.Step(1.0f);
    // A frame of a whole second is cut to a third of one, yet it counts as a single frame below.
    EXPECT_FLOAT_EQ(world.time().deltaTime, 1.0f / 3.0f);
    world.time().timeScale = 0.5f;
    world.Step(0.1f);
    // The scale applies to the frame's length: 0.1 * 0.5 = 0.05.
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
    EXPECT_EQ(world.time().frameCount, 2u);
}

TEST_F(WorldTest, MirroringAndChildTransforms) {
    auto& runner = world.CreateObject("Runner");
    runner.SetPosition({3, 1, 0});
    auto& hand = world.CreateObject("Hand", &runner);
    hand.SetLocalPosition({0.5f, 0, 0});
    EXPECT_EQ(hand.position(), (engine::Vector3{3.5f, 1, 0}));
    runner.SetLocalEulerAngles({0, 180, 0});
    EXPECT_TRUE(runner.mirrored());
    // Half a turn about y puts the hand on the other side of the runner: 3 - 0.5 = 2.5.
    EXPECT_NEAR(hand.position().x, 2.5f, 1e-6f);
    runner.Translate({1, 0, 0});
    // The move does not follow the runner's turned axes: x grows from 2.5 to 3.5, where its own
    // mirrored axis would have given 1.5.
    EXPECT_NEAR(hand.position().x, 3.5f, 1e-6f);
}

// --- scenes

class SceneTest : public WorldTest {
protected:
    void SetUp() override {
        // The base must still run, since it clears the journal, which is shared by all tests.
        WorldTest::SetUp();
        // Registration order gives the build index, so Splash is 0 and Level is 1, the numbers
        // that the loaded list is compared with. Splash has no preparation step, hence the null.
        world.RegisterScene({"Splash", nullptr, [](World& w, const void*) {
                                 auto& keeper = w.CreateObject("Keeper");
                                 keeper.AddBehaviour<Recorder>("keeper");
                                 w.MakePersistent(keeper);
                                 w.CreateObject("SplashOnly").AddBehaviour<Recorder>("splash");
                             }});
        world.RegisterScene({"Level",
                             [] {
                                 engine::ScenePreparation p;
                                 // The prepared data reaches the builder as an untyped pointer, so
                                 // the builder must cast it back to the very type stored here, an
                                 // int.
                                 p.data = std::make_shared<int>(42);
                                 return p;
                             },
                             [this](World& w, const void* data) {
                                 builtWith = *static_cast<const int*>(data);
                                 w.CreateObject("LevelOnly").AddBehaviour<Recorder>("level");
                             }});
        // The preparation returns an error text, so the load fails before anything is built and no
        // builder is needed.
        world.RegisterScene({"Broken",
                             [] {
                                 return engine::ScenePreparation{nullptr, "broken.tmx:3: bad"};
                             },
                             nullptr});
        world.sceneLoaded.Add(
            [this](const engine::Scene& s, engine::LoadSceneMode) { loaded.push_back(s.buildIndex); });
    }
    // Stays 0 until Level's builder runs, so 42 shows that the prepared data arrived there.
    int builtWith = 0;
    std::vector<int> loaded;
};

TEST_F(SceneTest, PersistentObjectsOutliveASingleModeLoad) {
    ASSERT_TRUE(world.LoadFirstScene());
    // The first scene is loaded inside the call, without a Step. LoadScene below takes effect only
    // in the next one.
    EXPECT_EQ(loaded, (std::vector<int>{0}));
    world.Step(kDt);
    journal.clear();
    world.LoadScene("Level");
    world.Step(kDt);
    EXPECT_EQ(world.activeScene().name, "Level");
    EXPECT_EQ(builtWith, 42);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_EQ(world.Find("SplashOnly"), nullptr);
    EXPECT_NE(world.Find("LevelOnly"), nullptr);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    // The splash object went with its hooks; the keeper was never disabled.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "splash.OnDestroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "keeper.OnDisable"), journal.end());
}

TEST_F(SceneTest, UnknownOrBrokenSceneChangesNothing) {
    ASSERT_TRUE(world.LoadFirstScene());
    world.LoadScene("Nowhere");
    world.Step(kDt);
    auto load = world.LoadSceneAsync("Nowhere");
    // An unknown name is refused at once with a null handle. "Broken" is registered, so its
    // failure shows only when it is prepared.
    EXPECT_EQ(load, nullptr);
    world.LoadScene("Broken");
    world.Step(kDt);
    EXPECT_EQ(world.activeScene().name, "Splash");
    // The old scene's objects must survive a failed load, which means they may be cleared only
    // after the preparation has succeeded.
    EXPECT_NE(world.Find("SplashOnly"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadWaitsAtNinetyPercentForTheGate) {
    ASSERT_TRUE(world.LoadFirstScene());
    auto load = world.LoadSceneAsync("Level");
    ASSERT_NE(load, nullptr);
    // Closes the gate before any frame runs, so the load cannot switch scenes however quickly the
    // worker finishes.
    load->allowSceneActivation = false;
    EXPECT_FALSE(load->isDone());
    // The worker finishes in its own time; frames go on meanwhile (the bound only stops a hung worker).
    for (int i = 0; i < 10'000'000 && load->progress() < 0.9f; ++i) {
        world.Step(kDt);
        // Gives the worker thread a chance to run, as the frames here do almost no work.
        std::this_thread::yield();
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    // One more frame with the load ready but the gate closed: it must neither finish nor switch.
    world.Step(kDt);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.activeScene().name, "Splash");
    load->allowSceneActivation = true;
    // A single frame after the gate opens is enough to build the scene and report the load as
    // done.
    world.Step(kDt);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world.activeScene().name, "Level");
    EXPECT_EQ(builtWith, 42);
}

// With fixed frames the frame a load is ready on depends on the frame it was asked on, never on how long
// the worker takes; on the real clock frames go on while the files are read.
TEST_F(SceneTest, ABackgroundLoadIsReadyByTheEndOfTheFrameThatAskedWhenFramesAreFixed) {
    // Lets the test decide when the worker of "Slow" may finish. A shared future can be copied
    // into the preparation function, while a plain one can only be moved.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    world.RegisterScene({"Slow",
                         [released] {
                             released.wait();
                             return engine::ScenePreparation{};
                         },
                         [](engine::World& w, const void*) { w.CreateObject("SlowOnly"); }});
    // A worker that takes its time: far longer than the frames of the test take.
    world.RegisterScene({"Unhurried",
                         [] {
                             std::this_thread::sleep_for(std::chrono::milliseconds(50));
                             return engine::ScenePreparation{};
                         },
                         [](engine::World& w, const void*) { w.CreateObject("UnhurriedOnly"); }});
    ASSERT_TRUE(world.LoadFirstScene());

    // Must be off for this part: a Step that waited for the worker would never return, because the
    // release comes after it.
    world.SetDeterministicLoads(false);
    auto onTheClock = world.LoadSceneAsync("Slow");
    world.Step(kDt);
    EXPECT_FALSE(onTheClock->isDone()); // the worker is still reading: the frame was not held up
    // Has to come before the next Step, which must complete both loads.
    release.set_value();

    world.SetDeterministicLoads(true);
    auto fixed = world.LoadSceneAsync("Unhurried");
    // One Step has to last out the worker's 50 ms, since the load was asked for under fixed
    // frames.
    world.Step(kDt);
    EXPECT_TRUE(onTheClock->isDone());
    EXPECT_TRUE(fixed->isDone());
    // Both scenes were loaded, and the one asked for last stays active.
    EXPECT_EQ(world.activeScene().name, "Unhurried");
}

TEST_F(SceneTest, FailedBackgroundLoadEndsWithoutSwitching) {
    ASSERT_TRUE(world.LoadFirstScene());
    auto load = world.LoadSceneAsync("Broken");
    // The loop waits for isDone, which a failed load reaches too, so failed() is needed to tell
    // how it ended. The bound keeps a hung worker from blocking the test forever.
    for (int i = 0; i < 10'000'000 && !load->isDone(); ++i) {
        world.Step(kDt);
        std::this_thread::yield();
    }
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(world.activeScene().name, "Splash");
}

} // namespace

// Game controllers, Escape and the focus: a pad plugged in while the game runs is the touch with A and
// asks for a pause with Start and for back with B; pulled out with A down it lets go of the touch; Escape
// asks for back; a window that loses the focus lets go of the touch and asks for a pause. The pads are
// SDL's virtual game controllers, driven through SDL's own event queue.

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/sdl_input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr engine::Vector2 kView{1280, 720};

// One frame as a word: B began, H held, E ended, then < for a back request and P for a pause request.
std::string Frame(const engine::Input& in) {
    std::string s;
    s += in.touchBegan() ? "B" : "";
    s += in.touchHeld() ? "H" : "";
    s += in.touchEnded() ? "E" : "";
    s += in.backRequested() ? "<" : "";
    s += in.pauseRequested() ? "P" : "";
    return s.empty() ? "-" : s;
}

class GamePadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        feed_ = std::make_unique<engine::SdlInput>(input());
        input().onBackRequested.Add([this] { ++backs_; });
        input().onPauseRequested.Add([this] { ++pauses_; });
    }
    void TearDown() override {
        if (pad_ != nullptr) {
            SDL_JoystickClose(pad_);
        }
        if (padIndex_ >= 0) {
            SDL_JoystickDetachVirtual(padIndex_);
        }
        feed_.reset();
        SDL_Quit();
    }

    engine::Input& input() { return world_.Get<engine::Input>(); }

    // Plugs in a virtual game controller and keeps a handle to press its buttons.
    void PlugIn() {
        padIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(padIndex_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(padIndex_);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
    }
    void PullOut() {
        SDL_JoystickClose(pad_);
        pad_ = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(padIndex_), 0) << SDL_GetError();
        padIndex_ = -1;
    }
    void Set(SDL_GameControllerButton button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0), 0) << SDL_GetError();
    }

    // SDL's queue into the input, then one frame.
    std::string Step() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            feed_->Feed(e, kView);
        }
        world_.Step(kDt);
        return Frame(input());
    }

    engine::World world_;
    std::unique_ptr<engine::SdlInput> feed_;
    SDL_Joystick* pad_ = nullptr;
    int padIndex_ = -1;
    int backs_ = 0;
    int pauses_ = 0;
};

TEST_F(GamePadTest, APadPluggedInWhileRunningTouchesPausesAndGoesBack) {
    EXPECT_EQ(Step(), "-");
    PlugIn();
    EXPECT_EQ(Step(), "-");
    ASSERT_EQ(feed_->pads().count(), 1) << "the plugged-in pad is opened as a game controller";

    std::string frames;
    const auto press = [&](SDL_GameControllerButton button, bool down) {
        Set(button, down);
        frames += Step() + " ";
    };
    press(SDL_CONTROLLER_BUTTON_A, true);
    frames += Step() + " ";
    press(SDL_CONTROLLER_BUTTON_A, false);
    press(SDL_CONTROLLER_BUTTON_START, true);
    press(SDL_CONTROLLER_BUTTON_START, false);
    press(SDL_CONTROLLER_BUTTON_B, true);
    press(SDL_CONTROLLER_BUTTON_B, false);
    press(SDL_CONTROLLER_BUTTON_X, true); // a button the game does not answer
    EXPECT_EQ(frames, "BH H E P - < - - ");
    EXPECT_EQ(pauses_, 1);
    EXPECT_EQ(backs_, 1);
    EXPECT_EQ(input().touchPosition(), (engine::Vector2{640, 360})) << "A lands at the view's centre";
}

TEST_F(GamePadTest, APadPulledOutWithADownLetsGoAndCanComeBack) {
    PlugIn();
    Step();
    Set(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Step(), "BH");
    PullOut();
    EXPECT_EQ(Step(), "E");
    EXPECT_EQ(feed_->pads().count(), 0);
    // Plugged in again, it plays again.
    PlugIn();
    Step();
    ASSERT_EQ(feed_->pads().count(), 1);
    Set(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Step(), "BH");
    // A removal that comes without A's release first (SDL sends one; not every driver's pad does).
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = SDL_JoystickInstanceID(pad_);
    feed_->Feed(removed, kView);
    EXPECT_EQ(Step(), "E");
    EXPECT_EQ(feed_->pads().count(), 0);
}

TEST_F(GamePadTest, LosingTheFocusLetsGoOfTheTouchAndAsksForAPause) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    feed_->Feed(key, kView);
    EXPECT_EQ(Step(), "BH");
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feed_->Feed(focus, kView);
    EXPECT_EQ(Step(), "EP");
    EXPECT_EQ(Step(), "-") << "one request, in its own frame";
    EXPECT_EQ(pauses_, 1);
    // Space coming up later (the window sees it again) starts nothing.
    key.type = SDL_KEYUP;
    feed_->Feed(key, kView);
    EXPECT_EQ(Step(), "-");
    // A phone sending the game to the background.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    feed_->Feed(background, kView);
    EXPECT_EQ(Step(), "P");
}

// Keys from the window or from a script, by name: which ask for back and which for a pause.
TEST(InputRequestTest, KeysThatAskForBackOrPause) {
    struct Case {
        const char* key;
        const char* frame;
    };
    const Case cases[] = {
        {"Escape", "<"}, {"PadB", "<"}, {"PadBack", "<"}, {"PadStart", "P"},
        {"PadA", "-"},   {"F11", "-"},  {"Return", "-"},
    };
    for (const Case& c : cases) {
        engine::World world;
        engine::Input& input = world.Get<engine::Input>();
        std::string error;
        auto script = engine::InputScript::Parse(std::string("0.05 key ") + c.key + "\n", "keys.txt", error);
        ASSERT_TRUE(script) << error;
        input.SetScript(*script);
        world.Step(0.1f);
        EXPECT_EQ(Frame(input), c.frame) << c.key;
        world.Step(0.1f);
        EXPECT_EQ(Frame(input), "-") << c.key << ": the request lasts one frame";
    }
}

} // namespace

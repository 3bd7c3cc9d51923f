// The splash screen's stripes start at the top of the camera's view, whatever its size, and its title is
// the title word twice with an empty line between.

#include "game/frontend/splash_screen_back_ground.hpp"

#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/core/game_controller.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace game {
namespace {

// A splash background under a camera of `orthographicSize`, its object turned by `turn` degrees, with
// its first frame run.
struct SplashWorld {
    engine::World world;
    // Both pointers lead into objects made in `world`, so they can be used only while this
    // SplashWorld lives.
    engine::SceneObject* background = nullptr;
    engine::UiText* title = nullptr;

    explicit SplashWorld(float orthographicSize, float turn = 0.0f) {
        engine::SceneObject& camera = world.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddBehaviour<engine::Camera>().orthographicSize = orthographicSize;
        engine::ObjectTemplate stripe = world.CreateTemplate("Stripe");
        stripe.root()->AddBehaviour<engine::SpriteRenderer>(engine::Sprite::Plain({20.0f, 0.25f}));
        title = &world.CreateObject("Title").AddBehaviour<engine::UiText>();
        background = &world.CreateObject("SplashBackground");
        // The object stays inactive while the behaviour is added and its stripe and title are
        // assigned. It is switched on only once both are in place, so the behaviour never starts
        // up with empty fields.
        background->SetActive(false);
        background->SetLocalEulerAngles({0.0f, 0.0f, turn});
        SplashScreenBackGround& behaviour = background->AddBehaviour<SplashScreenBackGround>();
        behaviour.stripe = stripe;
        behaviour.gameTitleText = title;
        background->SetActive(true);
        world.Step(1.0f / 60.0f);
    }
};

class SplashScreenBackGroundTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    // The language override, the content roots and the language manager are static state that
    // outlives a test, so each is cleared here to keep one test's language out of the next.
    void TearDown() override {
        engine::Device::SetLanguageOverride("");
        engine::Content::SetRoots({});
        GameController::languageManager.reset();
    }
    static void UseLanguage(const std::filesystem::path& root, const char* language) {
        // The roots and the language are set before the manager is constructed, so that it already
        // finds them when it is made.
        engine::Content::SetRoots({root});
        engine::Device::SetLanguageOverride(language);
        GameController::languageManager = std::make_unique<LanguageManager>();
    }
};

TEST_F(SplashScreenBackGroundTest, FortyStripesRunDownFromTheTopOfTheViewHalfAUnitApart) {
    test::UseShippedContent();
    UseLanguage(SEASONS_SOURCE_DIR "/content", "English");
    for (const float size : {5.7f, 5.0f}) {
        SCOPED_TRACE(size);
        SplashWorld splash(size, 3.0f);
        // This has to be an ASSERT, since the loop below dereferences children 0 to 39.
        ASSERT_EQ(splash.background->childCount(), 40);
        for (int i = 0; i < 40; ++i) {
            const engine::SceneObject& stripe = *splash.background->GetChild(i);
            // The expected heights do not use `size`: in both rounds stripe 0 is at 5, stripe 1 at
            // 4.5 and stripe 39 at 5 - 19.5 = -14.5.
            EXPECT_FLOAT_EQ(stripe.position().y, 5.0f - 0.5f * static_cast<float>(i)) << i;
            // The stripes take the background's 3 degree turn but still go straight down. Stepping
            // along the turned axis instead would carry the last one 19.5 * sin(3°), about 1 unit,
            // sideways.
            EXPECT_NEAR(stripe.position().x, 0.0f, 1e-5f);
            EXPECT_FLOAT_EQ(stripe.eulerAngles().z, 3.0f);
            EXPECT_NE(stripe.GetBehaviour<engine::SpriteRenderer>(), nullptr);
        }
        EXPECT_FLOAT_EQ(splash.background->GetChild(39)->position().y, -14.5f);
    }
}

TEST_F(SplashScreenBackGroundTest, TheTitleIsTheWordTwiceWithAnEmptyLineBetween) {
    struct Case {
        std::filesystem::path root;
        const char* language;
        const char* title;
    };
    const Case cases[] = {
        {SEASONS_SOURCE_DIR "/content", "English", "Run\n\nRun"},
        {SEASONS_SOURCE_DIR "/content", "Turkish", "Koş\n\nKoş"},
        // A table without the word leaves the two line breaks.
        {SEASONS_FIXTURES_DIR "/language/two_languages", "English", "\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language must be chosen before the SplashWorld is built, because its constructor
        // already runs the frame after which the title is read.
        UseLanguage(c.root, c.language);
        SplashWorld splash(5.0f);
        EXPECT_EQ(splash.title->text(), c.title);
    }
}

} // namespace
} // namespace game

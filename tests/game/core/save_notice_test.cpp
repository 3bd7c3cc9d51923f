// The save notice tells the player once a run, in the player's language: that saved progress was damaged
// and where its copy is, as soon as the run starts; that progress could not be saved, when saving first
// fails, however long it goes on failing.

#include "game/core/save_notice.hpp"

#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/notices.hpp"
#include "game/core/game_controller.hpp"

#include <gtest/gtest.h>

#include "shipped_content.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Instance();
}

class SaveNoticeTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        test::UseShippedContent();
        engine::Device::SetLanguageOverride(GetParam());
        dir_ = fs::temp_directory_path() / ("save-notice-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        Store().Close();
        Store().DeleteAll();
        Store().Commit();
        engine::Device::SetLanguageOverride("");
        engine::Content::SetRoots({});
        fs::remove_all(dir_);
    }
    // The splash scene's first two objects: the settings and language table, then the notice.
    void CreateNotice() {
        world_.CreateObject("GameController").AddBehaviour<GameController>();
        world_.CreateObject("SaveNotice").AddBehaviour<SaveNotice>();
    }
    std::vector<std::string> Shown() { return world_.Get<engine::Notices>().shown(); }
    static std::string Text(const char* key) { return GameController::languageManager->GetString(key); }

    fs::path dir_;
    engine::World world_;
};

TEST_P(SaveNoticeTest, ADamagedStoreIsToldAtTheStartWithWhereItsCopyIs) {
    const fs::path file = dir_ / "prefs.db";
    { std::ofstream(file, std::ios::binary) << std::string(4096, 'x'); }
    Store().Open(file);
    ASSERT_FALSE(Store().damagedCopy().empty());
    CreateNotice();
    world_.Step(kDt);

    const std::string told = Text("saveddamaged") + "\n" + Store().damagedCopy().string();
    ASSERT_NE(world_.Get<engine::Notices>().showing(), nullptr);
    EXPECT_EQ(*world_.Get<engine::Notices>().showing(), told);
    for (int frame = 0; frame < 600; ++frame) {
        world_.Step(kDt);
    }
    EXPECT_EQ(Shown(), std::vector<std::string>{told});
    EXPECT_FALSE(Text("saveddamaged").empty());
}

TEST_P(SaveNoticeTest, ProgressThatCannotBeSavedIsToldOnceAndOnlyWhenSavingFails) {
    // Where the data folder should be, a file: the store cannot be made.
    { std::ofstream(dir_ / "blocker") << "not a folder"; }
    Store().Open(dir_ / "blocker" / "prefs.db");
    CreateNotice();
    world_.Step(kDt);
    world_.Step(kDt);
    // Nothing written yet, so nothing failed to be saved.
    EXPECT_TRUE(Shown().empty());

    // A level's stars, frame after frame of saving failing, for longer than a notice shows.
    Store().SetIntAtLeast("level_11_stars", 3);
    for (int frame = 0; frame < 20 * 60; ++frame) {
        world_.Step(kDt);
    }
    EXPECT_TRUE(Store().savingFails());
    EXPECT_EQ(Shown(), std::vector<std::string>{Text("progressnotsaved")});
    EXPECT_FALSE(Text("progressnotsaved").empty());
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, SaveNoticeTest, ::testing::Values("English", "Turkish"));

} // namespace
} // namespace game

// What the program leaves in the preference store across runs, seen through its own prefs commands.

#include "program.hpp"

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/sound_measures.hpp"
#include "engine/core/content.hpp"
#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/other_connection.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/prefs/reader_process.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/game_controller.hpp"
#include "game/core/language_manager.hpp"
#include "game/scenes/scene_list.hpp"

#include <gtest/gtest.h>

#include "first_run_data.hpp"
#include "shipped_content.hpp"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Data = std::map<std::string, std::int32_t>;

using test::FirstRunData;

// The shipped content folder of the source tree.
constexpr const char* kContentDir = SEASONS_SOURCE_DIR "/content";

class SavedDataTest : public ::testing::Test {
protected:
    // Each test starts from an empty data folder, as a first run does.
    void SetUp() override { data_ = test::FreshDir("saved-data"); }
    void TearDown() override { std::filesystem::remove_all(data_); }

    std::string dataDir() const { return data_.string(); }
    // Where the program keeps its preference store inside the data folder.
    std::filesystem::path storeFile() const { return data_ / "prefs.db"; }

    void Play() {
        const test::ProgramResult run = test::RunProgram(
            {"--headless", "--quit-after", "1", "--data-dir", dataDir(), "--content-dir", kContentDir});
        ASSERT_EQ(run.exitCode, 0);
    }
    void Set(const std::string& key, std::int32_t value) {
        ASSERT_EQ(
            test::RunProgram({"prefs", "set", key, std::to_string(value), "--data-dir", dataDir()}).exitCode,
            0);
    }
    // `seasons-run prefs list`: one "key value" line per key.
    Data List() {
        const test::ProgramResult list = test::RunProgram({"prefs", "list", "--data-dir", dataDir()});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        Data data;
        std::istringstream lines(list.out);
        std::string key;
        std::int32_t value;
        while (lines >> key >> value) {
            data[key] = value;
        }
        return data;
    }

private:
    std::filesystem::path data_;
};

TEST_F(SavedDataTest, AFirstRunSavesLockedLevelsWithSoundOn) {
    Play();
    EXPECT_EQ(List(), FirstRunData());
}

TEST_F(SavedDataTest, ALaterRunKeepsProgressSettingsAndMilestones) {
    Play();
    Set("level_11_unlocked", 1);
    Set("level_11_stars", 2);
    Set("sound", 0);
    Set("LevelOneFinished", 1);
    Data expected = List();

    Play();
    EXPECT_EQ(List(), expected);
}

TEST_F(SavedDataTest, DataOfVersionOneIsResetByTheNextRun) {
    Play();
    Set("level_23_unlocked", 1);
    Set("level_23_stars", 3);
    Set("sound", 0);
    Set("LevelOneFinished", 1);
    Set("version", 1);

    Play();
    EXPECT_EQ(List(), FirstRunData());
}

// The game is killed the frame after it wrote a level's stars: what the finished frames wrote survives.
TEST_F(SavedDataTest, KillingTheGameKeepsWhatWasWrittenBeforeTheFrameEnded) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ready[0]);
        engine::Log::SetEcho(false);
        engine::PreferenceStore::Instance().Open(storeFile());
        engine::Content::SetRoots({kContentDir});
        engine::World world;
        game::RegisterScenes(world);
        if (!world.LoadFirstScene()) {
            _exit(1);
        }
        world.Step(1.0f / 60.0f);
        // As a level finish does.
        engine::PreferenceStore::Instance().SetInt("level_23_stars", 3);
        world.Step(1.0f / 60.0f);
        const char done = 1;
        if (write(ready[1], &done, 1) != 1) {
            _exit(1);
        }
        for (;;) {
            pause();
        }
    }
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1) << "the game process ended before its second frame";
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Data expected = FirstRunData();
    expected["level_23_stars"] = 3;
    EXPECT_EQ(List(), expected);
}

// A store this run may read but not write (its folder and file read-only to it) holding sound off and 1-1
// unlocked: the run loads it, so the sound switch the main menu applies keeps the game silent while the
// menu music plays, 1-1 reads unlocked, and nothing saved changes.
TEST_F(SavedDataTest, AReadOnlyStoreIsLoadedSoTheRunIsSilentAndKeepsItsProgress) {
    Play();
    Set("sound", 0);
    Set("level_11_unlocked", 1);
    const Data saved = List();
    namespace fs = std::filesystem;
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(storeFile(), readOnly);
    fs::permissions(storeFile().parent_path(), readOnly | exec);

    const std::string failed = test::RunAsReader([&](const std::function<void()>&) -> std::string {
        engine::Log::SetEcho(false);
        engine::PreferenceStore& store = engine::PreferenceStore::Instance();
        store.Open(storeFile());
        if (store.state() != engine::PreferenceStore::State::ReadOnly) {
            return "the store was not loaded read-only";
        }
        test::UseShippedContent();
        engine::World world;
        engine::Audio& audio = world.Get<engine::Audio>();
        if (!audio.OpenLoopback(sound_test::kRate)) {
            return "no loopback device";
        }
        game::RegisterScenes(world);
        if (!world.LoadFirstScene()) {
            return "no splash scene";
        }
        audio.WaitForLoads();
        world.Step(1.0f / 60.0f);
        std::vector<game::AudioManager*> managers;
        world.FindObjectsOfType(managers);
        if (managers.size() != 1) {
            return "no audio manager";
        }
        // As the main menu does each time it is shown.
        managers[0]->SoundOnOff(game::GameController::sound);
        managers[0]->PlayMenuMusic();
        for (int frame = 0; frame < 180; ++frame) {
            world.Step(1.0f / 60.0f);
        }
        std::vector<engine::AudioSource*> sources;
        managers[0]->sceneObject().GetBehaviours(sources);
        if (!sources.at(0)->isPlaying() || sources.at(0)->volume() <= 0.0f) {
            return "the menu music does not play";
        }
        if (game::GameController::sound != 0 || sound_test::Peak(audio.captured()) != 0.0) {
            return "the run is not silent";
        }
        if (store.GetInt("level_11_unlocked") != 1) {
            return "1-1 is locked";
        }
        store.Close();
        return "";
    });
    EXPECT_EQ(failed, "");
    fs::permissions(storeFile().parent_path(), fs::perms::all);
    fs::permissions(storeFile(), fs::perms::all);
    EXPECT_EQ(List(), saved);
}

// Reading commands make nothing: `prefs get` and `prefs list` on a data folder that does not exist answer
// as for an empty store and leave no folder behind.
TEST_F(SavedDataTest, ReadingAnAbsentStoreMakesNoDataFolder) {
    const std::filesystem::path absent = std::filesystem::path(dataDir()) / "absent";
    const test::ProgramResult get =
        test::RunProgram({"prefs", "get", "sound", "--data-dir", absent.string()});
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.out, "0\n");
    const test::ProgramResult list = test::RunProgram({"prefs", "list", "--data-dir", absent.string()});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "");
    EXPECT_FALSE(std::filesystem::exists(absent));
}

// Keys with spaces, quotes, line breaks or nothing at all are listed quoted and escaped, one line each, so
// that no key can pass for another key or a value.
TEST_F(SavedDataTest, ListShowsEveryKeyUnambiguously) {
    {
        engine::Log::SetEcho(false);
        engine::PreferenceStore store;
        ASSERT_TRUE(store.Open(storeFile()));
        for (const char* key : {"sound", "two words", "line\nbreak 5", "say \"hi\"\\", "", "tab\there\x01"}) {
            store.SetInt(key, 1);
        }
        store.Close();
    }
    const test::ProgramResult list = test::RunProgram({"prefs", "list", "--data-dir", dataDir()});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "\"\" 1\n"
                        "\"line\\nbreak 5\" 1\n"
                        "\"say \\\"hi\\\"\\\\\" 1\n"
                        "sound 1\n"
                        "\"tab\\there\\x01\" 1\n"
                        "\"two words\" 1\n");
}

} // namespace

namespace {

namespace fs = std::filesystem;

// A text of the shipped language table, in English.
std::string EnglishText(const char* key) {
    engine::Content::SetRoots({kContentDir});
    engine::Device::SetLanguageOverride("English");
    const std::string text = game::LanguageManager().GetString(key);
    engine::Device::SetLanguageOverride("");
    engine::Content::SetRoots({});
    return text;
}

// `text` as the report's JSON writes a string.
std::string Json(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        json += c == '\n'               ? std::string("\\n")
                : c == '"' || c == '\\' ? std::string("\\") + c
                                        : std::string(1, c);
    }
    return json + "\"";
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two runs on one data folder, the second started on a fresh folder: it reads no saves and starts them
// afresh, but another run (its fresh start and a finish of 1-1, made while this one could not write)
// commits first. This run's fresh start stands aside and the finish stays.
TEST_F(SavedDataTest, AFirstRunStandsAsideForTheFreshStartAndFinishOfARunThatSavedMeanwhile) {
    // An empty store, as opening it on a fresh folder makes it.
    ASSERT_EQ(test::RunProgram({"prefs", "reset", "--data-dir", dataDir()}).exitCode, 0);
    test::OtherConnection other(storeFile());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.Exec(test::InsertSql(test::FinishedLevelOneOne())));

    bool committed = false;
    const test::ProgramResult run = test::RunProgramUntil(
        {"--headless", "--quit-after", "3", "--data-dir", dataDir(), "--content-dir", kContentDir},
        storeFile().string(), [&] { committed = other.Exec("COMMIT"); });
    ASSERT_TRUE(committed) << "the run never waited for the store: " << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(List(), test::FinishedLevelOneOne());
}

// Level 1-1 started on saves without its stars; another run finishes it with three while this one plays.
// This run's two-star finish (said on its screen) keeps the three.
TEST_F(SavedDataTest, AFinishNeverLowersTheStarsARunSavedMeanwhile) {
    Play();
    Set("level_11_unlocked", 1);
    test::OtherConnection other(storeFile());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.Exec(
        test::InsertSql({{"level_11_stars", 3}, {"level_12_unlocked", 1}, {"LevelOneFinished", 1}})));

    const fs::path report = fs::path(dataDir()) / "r.json";
    bool committed = false;
    const test::ProgramResult run =
        test::RunProgramUntil({"--headless", "--scene", "Level11", "--fixed-dt", "0.0166667", "--quit-after",
                               "56", "--input", SEASONS_FIXTURES_DIR "/level11_fewer_coins.input", "--report",
                               report.string(), "--data-dir", dataDir(), "--content-dir", kContentDir},
                              storeFile().string(), [&] { committed = other.Exec("COMMIT"); });
    ASSERT_TRUE(committed) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::string json = engine::Content::ReadFile(report).value_or("");
    EXPECT_NE(json.find("\"finished\":true,\"stars\":2"), std::string::npos) << json;
    const Data saved = List();
    EXPECT_EQ(saved.at("level_11_stars"), 3);
    EXPECT_EQ(saved.at("level_12_unlocked"), 1);
    EXPECT_EQ(saved.at("LevelOneFinished"), 1);
}

// Program runs with the data folder on a small file system of their own: a tmpfs in a user and mount
// namespace (so no root is needed), which the shell function `fill` fills to the last byte. Scripts find
// the program in $RUN, the data folder's option in $STORE, the content folder in $CONTENT, and $OUT, a
// folder outside the small disk, for what the test reads afterwards.
class SmallDiskTest : public SavedDataTest {
protected:
    void SetUp() override {
        SavedDataTest::SetUp();
        fs::create_directories(disk());
        fs::create_directories(out());
    }
    fs::path disk() const { return fs::path(dataDir()) / "disk"; }
    fs::path out() const { return fs::path(dataDir()) / "out"; }
    std::string Out(const char* name) const { return Bytes(out() / name); }

    // Runs `script`; false when no small disk can be mounted here.
    bool Run(const std::string& script) {
        const std::string command =
            "unshare --user --map-root-user --mount sh -c '"
            "mount -t tmpfs -o size=512k tmpfs \"$0\" || exit 99; DISK=\"$0\"; RUN=\"$1\"; OUT=\"$2\"; "
            "CONTENT=\"$3\"; STORE=\"--data-dir $DISK/data\"; "
            "fill() { dd if=/dev/zero of=\"$DISK/filler\" bs=4k 2>/dev/null; "
            "dd if=/dev/zero of=\"$DISK/filler2\" bs=1 2>/dev/null; true; }; " +
            script + "' '" + disk().string() + "' '" SEASONS_RUN_PATH "' '" + out().string() + "' '" +
            kContentDir + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << status;
        return WEXITSTATUS(status) != 99;
    }
};

// A disk that fills up while 1-1 is played: the finish shows its three stars, but they cannot be saved.
// The player is told once on the screen, the report says so, the run fails, and the store stays as it was
// and readable.
TEST_F(SmallDiskTest, ProgressAFullDiskCannotTakeIsToldOnceAndFailsTheRun) {
    if (!Run(
            "\"$RUN\" prefs set version 2 $STORE && \"$RUN\" prefs set level_11_unlocked 1 $STORE && fill && "
            "\"$RUN\" --headless --scene Level11 --autoplay --quit-after 60 --language English "
            "--report \"$OUT/r.json\" $STORE --content-dir \"$CONTENT\" > \"$OUT/game.txt\" 2>&1; "
            "echo $? > \"$OUT/rc\"; \"$RUN\" prefs list $STORE > \"$OUT/list\"")) {
        GTEST_SKIP() << "no small disk can be mounted here";
    }
    EXPECT_EQ(Out("rc"), "1\n") << Out("game.txt");
    const std::string json = Out("r.json");
    EXPECT_NE(json.find("\"finished\":true,\"stars\":3"), std::string::npos) << json;
    EXPECT_NE(json.find("\"store\":{\"unsaved\":3,\"savingFails\":true}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"notices\":[" + Json(EnglishText("progressnotsaved")) + "]"), std::string::npos)
        << json;
    EXPECT_EQ(Out("list"), "level_11_unlocked 1\nversion 2\n");
}

// A first run on a full disk leaves a store file of no bytes: an empty store to the prefs commands (not a
// damaged one), and the run is told and fails.
TEST_F(SmallDiskTest, AFirstRunOnAFullDiskLeavesAStoreThePrefsCommandsRead) {
    if (!Run("mkdir \"$DISK/data\" && fill && \"$RUN\" --headless --quit-after 2 --language English "
             "--report \"$OUT/r.json\" $STORE --content-dir \"$CONTENT\" > /dev/null 2>&1; echo $? > "
             "\"$OUT/rc\"; "
             "\"$RUN\" prefs list $STORE > \"$OUT/list\"; echo $? >> \"$OUT/rc\"; "
             "\"$RUN\" prefs get sound $STORE > \"$OUT/get\"; echo $? >> \"$OUT/rc\"; "
             "ls \"$DISK/data\" > \"$OUT/ls\"")) {
        GTEST_SKIP() << "no small disk can be mounted here";
    }
    EXPECT_EQ(Out("rc"), "1\n0\n0\n");
    EXPECT_EQ(Out("list"), "");
    EXPECT_EQ(Out("get"), "0\n");
    // An empty store, not a damaged one: nothing was set aside.
    EXPECT_EQ(Out("ls").find("corrupt"), std::string::npos) << Out("ls");
    EXPECT_NE(Out("r.json").find("\"notices\":[" + Json(EnglishText("progressnotsaved")) + "]"),
              std::string::npos);
}

// A damaged store: the game sets it aside, starts afresh and tells the player once where the copy is;
// `prefs list` on a damaged store does the same instead of failing.
TEST_F(SavedDataTest, ADamagedStoreIsSetAsideAndThePlayerToldWhereTheCopyIs) {
    const std::string damage(8192, '\x5a');
    const fs::path copy = storeFile().string() + ".corrupt-1";
    { std::ofstream(storeFile(), std::ios::binary) << damage; }
    const fs::path report = fs::path(dataDir()) / "r.json";
    const test::ProgramResult run =
        test::RunProgram({"--headless", "--quit-after", "2", "--language", "English", "--report",
                          report.string(), "--data-dir", dataDir(), "--content-dir", kContentDir});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Bytes(copy), damage);
    const std::string json = engine::Content::ReadFile(report).value_or("");
    EXPECT_NE(json.find("\"notices\":[" + Json(EnglishText("saveddamaged") + "\n" + copy.string()) + "]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"damagedCopy\":" + Json(copy.string())), std::string::npos) << json;
    EXPECT_EQ(List(), FirstRunData());

    // Again, found by the prefs commands first.
    fs::remove(copy);
    { std::ofstream(storeFile(), std::ios::binary) << damage; }
    const test::ProgramResult list = test::RunProgram({"prefs", "list", "--data-dir", dataDir()});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "");
    EXPECT_NE(list.err.find(copy.string()), std::string::npos) << list.err;
    EXPECT_EQ(Bytes(copy), damage);
    EXPECT_FALSE(fs::exists(storeFile()));
}

} // namespace

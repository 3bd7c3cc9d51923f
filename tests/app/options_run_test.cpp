// The main menu's options panel played by the program itself: full screen and the language chosen there
// are saved under keys of their own and hold after a restart; --language still wins for one run and
// leaves the saved choice as it was; the existing keys are read and kept as before. F11 and the panel
// change the one full-screen setting, which the panel's label shows; its first press clicks.

#include "program.hpp"

#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

constexpr const char* kPanel = "Canvas/MainMenu/OptionsPanel/Panel/";

struct OptionsRun {
    fs::path dir = test::FreshDir("options");
    ~OptionsRun() { fs::remove_all(dir); }

    std::string Run(const std::string& input, double seconds, std::vector<std::string> more = {}) const {
        std::vector<std::string> args{"--headless", "--quit-after", std::to_string(seconds), "--input",
                                      test::WriteInput(dir, input).string()};
        args.insert(args.end(), more.begin(), more.end());
        const auto r = test::RunWithReport(dir, args, "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8");
        EXPECT_EQ(r.program.exitCode, 0) << r.program.err;
        return r.report;
    }
};

std::string Click(double at, const std::string& button) {
    return std::to_string(at) + " click " + kPanel + button + "\n";
}

TEST(OptionsRunTest, FullScreenAndLanguageHoldAfterARestartAndTheCommandLineWinsForOneRun) {
    const OptionsRun run;
    const std::string open = "5.0 click Canvas/MainMenu/Options\n";
    const std::string chosen = run.Run(open + Click(5.5, "FullScreen") + Click(6.0, "Language") +
                                           Click(6.5, "Language") + Click(7.0, "Close"),
                                       7.5);
    EXPECT_TRUE(Has(chosen, R"("options_fullscreen":1)")) << chosen;
    EXPECT_TRUE(Has(chosen, R"("options_language":2)")) << chosen;
    EXPECT_TRUE(Has(chosen, R"("Language: English")")) << "the language changes from the next start";
    EXPECT_TRUE(Has(chosen, R"({"path":"Canvas/MainMenu/OptionsPanel","active":false)")) << chosen;

    // Started again: Turkish, in full screen, and the panel shows both choices.
    const std::string again = run.Run(open, 5.5);
    EXPECT_TRUE(Has(again, R"("Language: Turkish")")) << again;
    EXPECT_TRUE(Has(again, R"("text":"Tam ekran: Açık")")) << again;
    EXPECT_TRUE(Has(again, R"("text":"Dil: Türkçe")")) << again;
    // The existing settings were read as before (sound on, the first start's data kept).
    EXPECT_TRUE(Has(again, R"("sound":1)")) << again;
    EXPECT_TRUE(Has(again, R"("version":2)")) << again;

    // --language wins for its run only.
    const std::string english = run.Run(open, 5.5, {"--language", "English"});
    EXPECT_TRUE(Has(english, R"("Language: English")")) << english;
    EXPECT_TRUE(Has(english, R"("text":"Language: Türkçe")")) << english;
    EXPECT_TRUE(Has(english, R"("options_language":2)")) << english;
    const std::string after = run.Run("", 1.0);
    EXPECT_TRUE(Has(after, R"("Language: Turkish")")) << after;
}

constexpr const char* kShownOn = R"("text":"Full screen: On")";
constexpr const char* kShownOff = R"("text":"Full screen: Off")";

TEST(OptionsRunTest, F11AndThePanelChangeOneFullScreenSettingThatTheLabelShows) {
    const std::string open = "5.0 click Canvas/MainMenu/Options\n";
    struct Case {
        std::string input;
        bool fullScreen;
    };
    const Case cases[] = {
        // F11 with the panel open: the label follows at once.
        {open + "5.5 key F11\n", true},
        {open + "5.5 key F11\n6.0 key F11\n", false},
        // F11 undoes the panel's choice, and the panel undoes F11's.
        {open + Click(5.5, "FullScreen") + "6.0 key F11\n", false},
        {open + "5.5 key F11\n" + Click(6.0, "FullScreen"), false},
        // F11 before the panel is opened, on the splash screen or on the main menu.
        {"1.0 key F11\n" + open, true},
        {"4.5 key F11\n" + open, true},
    };
    for (const Case& c : cases) {
        const std::string json = OptionsRun().Run(c.input, 6.5);
        EXPECT_TRUE(Has(json, c.fullScreen ? kShownOn : kShownOff)) << c.input << json;
        EXPECT_TRUE(Has(json, c.fullScreen ? R"("options_fullscreen":1)" : R"("options_fullscreen":0)"))
            << c.input << json;
    }
    // What F11 chose holds after a restart: the next run starts in full screen and says so.
    const OptionsRun run;
    run.Run("4.5 key F11\n", 5.0);
    const std::string again = run.Run(open, 5.5);
    EXPECT_TRUE(Has(again, kShownOn)) << again;
}

TEST(OptionsRunTest, TheFirstPressOfOptionsClicks) {
    const OptionsRun run;
    const std::string json = run.Run("5.0 click Canvas/MainMenu/Options\n", 5.5);
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/MainMenu/OptionsPanel","active":true)")) << json;
    // The click sounds in the frame the press comes up (the scripted click lifts a frame after 5.0 s).
    const auto click = json.find(R"({"clip":"audio/button_click.wav","time":5.0)");
    EXPECT_NE(click, std::string::npos) << json;
}

TEST(OptionsRunTest, EscapeClosesThePanel) {
    const OptionsRun run;
    const std::string json = run.Run("5.0 click Canvas/MainMenu/Options\n5.5 key Escape\n", 6.0);
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/MainMenu/OptionsPanel","active":false)")) << json;
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/MainMenu","active":true)")) << json;
    EXPECT_TRUE(Has(json, R"({"path":"Canvas/MainMenu/SoundSwitch","active":true)")) << json;
}

} // namespace

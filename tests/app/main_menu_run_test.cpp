// The main menu and its options played by the program itself from the keyboard: the focus frame stays
// on a button that can be pressed when the options open or close over it, Tab walks every button in
// reading order and wraps, and during play's wait before the map no other button of the menu reacts.

#include "program.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The path of the button the report marks as focused, or "(none)".
std::string Focused(const std::string& json) {
    const auto focused = json.find(R"("focused":true)");
    if (focused == std::string::npos) {
        return "(none)";
    }
    const auto path = json.rfind(R"("path":")", focused) + 8;
    return json.substr(path, json.find('"', path) - path);
}

// The report of a headless run from the splash screen with `input` (the main menu stands from about
// 4.1 s), as a player who has done the tutorial, so that play leads to the map.
std::string RunMenu(const std::string& input, double seconds) {
    const fs::path dir = test::FreshDir("menu-keys");
    EXPECT_EQ(test::SaveTutorialDone(dir), "");
    const auto r =
        test::RunWithReport(dir,
                            {"--headless", "--fixed-dt", "0.0166667", "--quit-after", std::to_string(seconds),
                             "--input", test::WriteInput(dir, input).string()},
                            "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8");
    EXPECT_EQ(r.program.exitCode, 0) << r.program.err;
    fs::remove_all(dir);
    return r.report;
}

// One key every 0.3 s from `from` on.
std::string Keys(double from, const std::vector<std::string>& keys) {
    std::string script;
    for (const std::string& key : keys) {
        script += std::to_string(from) + " key " + key + "\n";
        from += 0.3;
    }
    return script;
}

constexpr const char* kPanelOpen = R"({"path":"Canvas/MainMenu/OptionsPanel","active":true)";
constexpr const char* kPanelClosed = R"({"path":"Canvas/MainMenu/OptionsPanel","active":false)";

TEST(MainMenuRunTest, OptionsOpenedWithEnterTakeTheFocusAndEnterPressesWhatTheFrameIsOn) {
    // Down shows the focus on Play, Down again moves it to Options, Enter opens them: the frame goes to
    // the panel's Back, which lay under the Options button, and the next Enter closes the panel, the
    // frame back on Options.
    const std::string open = RunMenu(Keys(5.0, {"Down", "Down", "Return"}), 6.0);
    EXPECT_TRUE(Has(open, kPanelOpen)) << open;
    EXPECT_EQ(Focused(open), "Canvas/MainMenu/OptionsPanel/Panel/Close");

    const std::string closed = RunMenu(Keys(5.0, {"Down", "Down", "Return", "Return"}), 6.5);
    EXPECT_TRUE(Has(closed, kPanelClosed)) << closed;
    EXPECT_EQ(Focused(closed), "Canvas/MainMenu/Options");
}

TEST(MainMenuRunTest, TabWalksEveryButtonInReadingOrderAndWraps) {
    struct Case {
        std::string input;
        double seconds;
        const char* focused;
    };
    const std::string tab = "Tab";
    const std::string options = "5.0 click Canvas/MainMenu/Options\n";
    const Case cases[] = {
        // The main menu: the first Tab shows the focus on Play, then Options, the sound switch at the
        // top right, and Play again.
        {Keys(5.0, {tab}), 5.5, "Canvas/MainMenu/Play"},
        {Keys(5.0, {tab, tab}), 5.8, "Canvas/MainMenu/Options"},
        {Keys(5.0, {tab, tab, tab}), 6.1, "Canvas/MainMenu/SoundSwitch"},
        {Keys(5.0, {tab, tab, tab, tab}), 6.4, "Canvas/MainMenu/Play"},
        // The options: full screen (nearest the middle), language, back, sound, full screen.
        {options + Keys(5.5, {tab}), 6.0, "Canvas/MainMenu/OptionsPanel/Panel/FullScreen"},
        {options + Keys(5.5, {tab, tab}), 6.3, "Canvas/MainMenu/OptionsPanel/Panel/Language"},
        {options + Keys(5.5, {tab, tab, tab}), 6.6, "Canvas/MainMenu/OptionsPanel/Panel/Close"},
        {options + Keys(5.5, {tab, tab, tab, tab}), 6.9, "Canvas/MainMenu/OptionsPanel/Panel/SoundSwitch"},
        {options + Keys(5.5, {tab, tab, tab, tab, tab}), 7.2,
         "Canvas/MainMenu/OptionsPanel/Panel/FullScreen"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Focused(RunMenu(c.input, c.seconds)), c.focused) << c.input;
    }
    // Enter on what Tab reached presses it: the menu's sound switch, the options' sound and back.
    const std::string menuSound = RunMenu(Keys(5.0, {tab, tab, tab, "Return"}), 6.5);
    EXPECT_TRUE(Has(menuSound, R"("sound":0)")) << menuSound;
    EXPECT_TRUE(Has(menuSound, kPanelClosed)) << menuSound;
    const std::string panelSound = RunMenu(options + Keys(5.5, {tab, tab, tab, tab, "Return"}), 7.3);
    EXPECT_TRUE(Has(panelSound, R"("sound":0)")) << panelSound;
    EXPECT_TRUE(Has(panelSound, kPanelOpen)) << panelSound;
    const std::string back = RunMenu(options + Keys(5.5, {tab, tab, tab, "Return"}), 7.0);
    EXPECT_TRUE(Has(back, kPanelClosed)) << back;
    EXPECT_TRUE(Has(back, R"("sound":1)")) << back;
}

TEST(MainMenuRunTest, DuringPlaysWaitNoOtherButtonOfTheMenuReacts) {
    // Play pressed at 5.0 s opens the map 0.45 s later; each of these comes in between.
    const char* during[] = {"5.2 click Canvas/MainMenu/Options\n", "5.2 click Canvas/MainMenu/SoundSwitch\n",
                            "5.2 key Down\n5.3 key Return\n"};
    for (const char* input : during) {
        const std::string onMap = RunMenu(std::string("5.0 click Canvas/MainMenu/Play\n") + input, 6.0);
        EXPECT_TRUE(Has(onMap, R"({"path":"Canvas/LevelSelectionMenu","active":true)")) << input << onMap;
        EXPECT_TRUE(Has(onMap, kPanelClosed)) << input << onMap;
        EXPECT_TRUE(Has(onMap, R"("sound":1)")) << input << onMap;
        // Back on the map returns to the main menu as it was, its buttons all there to press.
        const std::string back =
            RunMenu(std::string("5.0 click Canvas/MainMenu/Play\n") + input + "6.2 key Escape\n", 7.5);
        EXPECT_TRUE(Has(back, R"({"path":"Canvas/MainMenu","active":true)")) << input << back;
        EXPECT_TRUE(Has(back, kPanelClosed)) << input << back;
        const std::string again = RunMenu(std::string("5.0 click Canvas/MainMenu/Play\n") + input +
                                              "6.2 key Escape\n7.5 click Canvas/MainMenu/Options\n",
                                          8.0);
        EXPECT_TRUE(Has(again, kPanelOpen)) << input << again;
    }
    // From the keyboard: Enter on Play at 5.1 s, then Down and Enter in the wait.
    const std::string keys = "5.0 key Down\n5.1 key Return\n5.2 key Down\n5.3 key Return\n";
    const std::string map = RunMenu(keys, 6.0);
    EXPECT_TRUE(Has(map, R"({"path":"Canvas/LevelSelectionMenu","active":true)")) << map;
    const std::string menu = RunMenu(keys + "6.2 key Escape\n", 7.5);
    EXPECT_TRUE(Has(menu, R"({"path":"Canvas/MainMenu","active":true)")) << menu;
    EXPECT_TRUE(Has(menu, kPanelClosed)) << menu;
}

} // namespace

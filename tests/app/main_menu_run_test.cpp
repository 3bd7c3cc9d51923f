// The main menu and its options played by the program itself from the keyboard: the focus frame stays
// on a button that can be pressed when the options open or close over it, Tab walks every button in
// reading order and wraps, and during play's wait before the map no other button of the menu reacts.

#include "program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
    const std::string report =
        test::RunScript(dir, input, seconds, {}, "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8");
    fs::remove_all(dir);
    return report;
}

constexpr const char* kPanelOpen = R"({"path":"Canvas/MainMenu/OptionsPanel","active":true)";
constexpr const char* kPanelClosed = R"({"path":"Canvas/MainMenu/OptionsPanel","active":false)";

TEST(MainMenuRunTest, OptionsOpenedWithEnterTakeTheFocusAndEnterPressesWhatTheFrameIsOn) {
    // Down shows the focus on Play, Down again moves it to Options, Enter opens them: the frame goes to
    // the panel's Back, which lay under the Options button, and the next Enter closes the panel, the
    // frame back on Options.
    const std::string open = RunMenu(test::KeyScript(5.0, {"Down", "Down", "Return"}), 6.0);
    EXPECT_TRUE(Has(open, kPanelOpen)) << open;
    EXPECT_EQ(Focused(open), "Canvas/MainMenu/OptionsPanel/Panel/Close");

    const std::string closed = RunMenu(test::KeyScript(5.0, {"Down", "Down", "Return", "Return"}), 6.5);
    EXPECT_TRUE(Has(closed, kPanelClosed)) << closed;
    EXPECT_EQ(Focused(closed), "Canvas/MainMenu/Options");
}

// The buttons the focus is on after 1, 2, ... `tabs` Tabs from `from` s on, after `before`.
std::vector<std::string> TabWalk(const std::string& before, double from, int tabs) {
    std::vector<std::string> walk;
    std::vector<std::string> keys;
    for (int n = 1; n <= tabs; ++n) {
        keys.push_back("Tab");
        walk.push_back(Focused(RunMenu(before + test::KeyScript(from, keys), from + 0.3 * n)));
    }
    return walk;
}

TEST(MainMenuRunTest, TabWalksEveryButtonInReadingOrderAndWraps) {
    struct Menu {
        std::string before;
        double from;
        std::vector<std::string> readingOrder; // rows from the top, each from the left
        const char* panel;                     // kPanelOpen or kPanelClosed once a button was pressed
    };
    const std::string menu = "Canvas/MainMenu/";
    const std::string panel = "Canvas/MainMenu/OptionsPanel/Panel/";
    const Menu menus[] = {
        {"", 5.0, {menu + "SoundSwitch", menu + "Play", menu + "Options"}, kPanelClosed},
        {"5.0 click Canvas/MainMenu/Options\n",
         5.5,
         {panel + "SoundSwitch", panel + "FullScreen", panel + "Language", panel + "Close"},
         kPanelOpen},
    };
    for (const Menu& m : menus) {
        const int n = static_cast<int>(m.readingOrder.size());
        // The first Tab shows the focus; every further one goes on to the next button in reading order,
        // the first after the last, so n more come back to where the walk began.
        const std::vector<std::string> walk = TabWalk(m.before, m.from, n + 1);
        const auto at = [&](const std::string& path) {
            return static_cast<int>(std::find(m.readingOrder.begin(), m.readingOrder.end(), path) -
                                    m.readingOrder.begin());
        };
        ASSERT_LT(at(walk[0]), n) << walk[0];
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(at(walk[static_cast<std::size_t>(k)]), (at(walk[0]) + k) % n)
                << m.before << k << " Tabs";
        }
        // Enter on the sound switch that Tab reached presses it.
        const int toSound = (n - at(walk[0])) % n + 1;
        std::vector<std::string> keys(static_cast<std::size_t>(toSound), "Tab");
        keys.push_back("Return");
        const std::string pressed =
            RunMenu(m.before + test::KeyScript(m.from, keys), m.from + 0.3 * (toSound + 2));
        EXPECT_TRUE(Has(pressed, R"("sound":0)")) << m.before << pressed;
        EXPECT_TRUE(Has(pressed, m.panel)) << m.before << pressed;
    }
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

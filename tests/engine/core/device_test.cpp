// The system language: read from the locale variables as desktop programs read them, or given by
// --language as a name in any case, a code or a locale.

#include "engine/core/device.hpp"
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

class SystemLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearRecent();
        for (const char* name : kLocaleVariables) {
            if (const char* value = std::getenv(name)) {
                saved_.push_back({name, value});
            }
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        Device::SetLanguageOverride("");
        for (const char* name : kLocaleVariables) {
            ::unsetenv(name);
        }
        for (const auto& [name, value] : saved_) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // Sets the four variables; nothing means unset.
    static void Environment(std::optional<std::string> language, std::optional<std::string> lcAll,
                            std::optional<std::string> lcMessages, std::optional<std::string> lang) {
        const std::optional<std::string>* values[] = {&language, &lcAll, &lcMessages, &lang};
        for (int i = 0; i < 4; ++i) {
            if (*values[i]) {
                ::setenv(kLocaleVariables[i], (*values[i])->c_str(), 1);
            } else {
                ::unsetenv(kLocaleVariables[i]);
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(SystemLanguageTest, TheLocaleVariablesInTheOrderDesktopProgramsReadThem) {
    using V = std::optional<std::string>;
    const V unset;
    struct Case {
        V language, lcAll, lcMessages, lang;
        const char* systemLanguage;
    };
    const Case cases[] = {
        // Nothing set: the platform cannot name the language.
        {unset, unset, unset, unset, "Unknown"},
        {unset, unset, unset, "tr_TR.UTF-8", "Turkish"},
        {unset, unset, unset, "de_DE@euro", "German"},
        {unset, unset, unset, "en_GB", "English"},
        {unset, unset, unset, "tr", "Turkish"},
        // "C" and "POSIX" are the untranslated, English locale.
        {unset, unset, unset, "C", "English"},
        {unset, unset, unset, "C.UTF-8", "English"},
        {unset, unset, unset, "POSIX", "English"},
        {unset, unset, unset, "xx_YY", "Unknown"},
        // LC_ALL wins over LC_MESSAGES, which wins over LANG; an empty variable counts as unset.
        {unset, "tr_TR.UTF-8", "de_DE", "en_US", "Turkish"},
        {unset, unset, "tr_TR.UTF-8", "en_US", "Turkish"},
        {unset, "", "", "tr_TR", "Turkish"},
        {unset, "C", unset, "tr_TR", "English"},
        // LANGUAGE comes first: the first entry of its list that names a language.
        {"tr", unset, unset, "en_US.UTF-8", "Turkish"},
        {"tr_TR:en", "en_US.UTF-8", unset, unset, "Turkish"},
        {"de:tr", unset, unset, "tr_TR", "German"},
        {":xx:tr_TR.UTF-8:en", unset, unset, "en_US", "Turkish"},
        {"tr", "C.UTF-8", unset, unset, "Turkish"},
        // A LANGUAGE that names nothing leaves the choice to the other variables.
        {"", unset, unset, "tr_TR", "Turkish"},
        {"xx:yy", unset, "tr_TR", "en_US", "Turkish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("LANGUAGE=" + c.language.value_or("-") + " LC_ALL=" + c.lcAll.value_or("-") +
                     " LC_MESSAGES=" + c.lcMessages.value_or("-") + " LANG=" + c.lang.value_or("-"));
        Environment(c.language, c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(Device::SystemLanguage(), c.systemLanguage);
    }
}

TEST_F(SystemLanguageTest, TheOverrideIsANameInAnyCaseACodeOrALocaleAndWinsOverTheEnvironment) {
    Environment("de", "de_DE", std::nullopt, "de_DE");
    struct Case {
        const char* given;
        const char* systemLanguage;
    };
    for (const Case& c : {Case{"Turkish", "Turkish"}, Case{"turkish", "Turkish"}, Case{"TURKISH", "Turkish"},
                          Case{"tr", "Turkish"}, Case{"TR", "Turkish"}, Case{"tr_TR.UTF-8", "Turkish"},
                          Case{"english", "English"}, Case{"en", "English"}, Case{"German", "German"},
                          Case{"C", "English"}}) {
        SCOPED_TRACE(c.given);
        Device::SetLanguageOverride(c.given);
        EXPECT_EQ(Device::SystemLanguage(), c.systemLanguage);
    }
    EXPECT_TRUE(Log::Recent().empty());

    // No override: the environment again.
    Device::SetLanguageOverride("");
    EXPECT_EQ(Device::SystemLanguage(), "German");
}

TEST_F(SystemLanguageTest, AnOverrideThatNamesNoLanguageIsSaidOnceAndIsUnknown) {
    Environment(std::nullopt, std::nullopt, std::nullopt, "tr_TR");
    for (const char* given : {"Klingon", "turk", "t"}) {
        SCOPED_TRACE(given);
        Log::ClearRecent();
        Device::SetLanguageOverride(given);
        // Asked twice, said once.
        EXPECT_EQ(Device::SystemLanguage(), "Unknown");
        EXPECT_EQ(Device::SystemLanguage(), "Unknown");
        const std::vector<Log::Line> lines = Log::Recent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "The language '" + std::string(given) +
                                     "' is not known (give an English name such as Turkish, or a code "
                                     "such as tr): the system language is taken as unknown");
    }
}

} // namespace
} // namespace engine

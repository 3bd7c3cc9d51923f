/*
 * Moves two integer preferences between the store and the device layer. At start-up the stored
 * mode drives the window; afterwards the window leads and the store is corrected to match it. A
 * language choice is only stored by SetLanguage and reaches the device through ApplyAtStart.
 */
#include "game/core/player_options.hpp"

#include "engine/core/device.hpp"
#include "engine/prefs/preference_store.hpp"

namespace game {

namespace {

bool SavedFullScreen() {
    // Only 1 means full screen: a stored 2 reads as a window, just like 0.
    return engine::PreferenceStore::Instance().GetInt(PlayerOptions::kFullScreenKey) == 1;
}

} // namespace

bool PlayerOptions::FullScreen() {
    return engine::Device::FullScreen();
}

void PlayerOptions::SetFullScreen(bool fullScreen) {
    // Saved before the window answers: if FullScreen() still reports false afterwards,
    // KeepFullScreenSaved finds the stored 1 in disagreement and writes 0.
    engine::PreferenceStore::Instance().SetInt(kFullScreenKey, fullScreen ? 1 : 0);
    engine::Device::SetFullScreen(fullScreen);
}

void PlayerOptions::KeepFullScreenSaved() {
    // Only a change is written: a value edited by hand stays as long as the window agrees with it.
    if (SavedFullScreen() != FullScreen()) {
        engine::PreferenceStore::Instance().SetInt(kFullScreenKey, FullScreen() ? 1 : 0);
    }
}

PlayerOptions::Language PlayerOptions::ChosenLanguage() {
    const std::int32_t value = engine::PreferenceStore::Instance().GetInt(kLanguageKey);
    return value == 1 ? Language::English : value == 2 ? Language::Turkish : Language::System;
}

void PlayerOptions::SetLanguage(Language language) {
    engine::PreferenceStore::Instance().SetInt(kLanguageKey, static_cast<std::int32_t>(language));
}

PlayerOptions::Language PlayerOptions::Next(Language language) {
    switch (language) {
    case Language::System:
        return Language::English;
    case Language::English:
        return Language::Turkish;
    case Language::Turkish:
        return Language::System;
    }
    return Language::System;
}

void PlayerOptions::ApplyAtStart(bool languageGiven) {
    // Precedes the early return, so a language given for this run does not skip the window mode.
    engine::Device::SetFullScreen(SavedFullScreen());
    if (languageGiven) {
        return;
    }
    switch (ChosenLanguage()) {
    case Language::English:
        engine::Device::SetLanguageOverride("English");
        break;
    case Language::Turkish:
        engine::Device::SetLanguageOverride("Turkish");
        break;
    case Language::System:
        break;
    }
}

} // namespace game

// The preference store opened on a file of any bytes: read as `prefs list` reads it, then opened as the
// game opens it (a damaged file is moved aside and a fresh store made), written and closed. What the game
// saved is then read back.

#include "fuzz_target.hpp"

#include "engine/prefs/preference_store.hpp"

#include <chrono>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = fuzz::Folder() / "data";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.db";
    fuzz::WriteFile(file, fuzz::Text(data, size));

    {
        engine::PreferenceStore reader;
        if (reader.OpenForReading(file)) {
            for (const auto& [key, value] : reader.All()) {
                fuzz::Require(reader.GetInt(key) == value);
            }
        }
    }
    bool saved = false;
    {
        engine::PreferenceStore store;
        const bool writable = store.Open(file, std::chrono::milliseconds(0));
        (void)store.GetInt("level_11_stars");
        store.SetInt("level_11_stars", 3);
        store.Commit();
        store.Close();
        saved = writable && !store.hasPendingChanges();
    }
    if (saved) {
        engine::PreferenceStore reader;
        fuzz::Require(reader.OpenForReading(file) && reader.GetInt("level_11_stars") == 3);
    }
    return 0;
}

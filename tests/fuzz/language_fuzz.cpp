// The language table (language.xml in the content folder), read as the game controller reads it at
// start: the table of the device's language and of the other one, looked up by the keys the game uses.

#include "fuzz_target.hpp"

#include "engine/core/content.hpp"
#include "game/core/language_manager.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    engine::Content::SetRoots({fuzz::Folder()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteFile(fuzz::Folder() / "language.xml", fuzz::Text(data, size));
    game::LanguageManager table;
    for (const char* language : {"Turkish", "English"}) {
        table.SetLanguage(language);
        for (const char* key : {"back", "act1", "gameover", "tut7", ""}) {
            (void)table.GetString(key);
        }
    }
    return 0;
}

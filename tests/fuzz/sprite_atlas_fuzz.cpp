// Sprite-sheet atlas files, parsed as the shipped sheets are (their pictures in the shipped content's art
// folder, which is the content folder): a sheet or one error line naming the file and the line.

#include "fuzz_target.hpp"

#include "engine/render/sprite_sheet.hpp"

// Every sheet that parses gives its picture's path to the image store, which keeps it for the process's
// life: the target has it forgotten now and then.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ForgetContentNowAndThen();
    std::string error;
    const auto sheet = engine::SpriteSheet::Parse(fuzz::Text(data, size), fuzz::ShippedContent() / "art",
                                                  "ui.atlas.xml", error);
    if (!sheet) {
        fuzz::RequireErrorLine(error, "ui.atlas.xml:");
    }
    return 0;
}

// Sprite-sheet atlas files, parsed as the shipped sheets are (their pictures in the shipped content's art
// folder, which is the content folder): a sheet or one error line naming the file and the line.

#include "fuzz_target.hpp"

#include "engine/core/content.hpp"
#include "engine/render/image_store.hpp"
#include "engine/render/sprite_sheet.hpp"

namespace {

// Every sheet that parses gives its picture's path to the image store, which keeps it for the process's
// life; now and then the store forgets them, so that a long run's memory does not grow with every path it
// tries.
constexpr int kInputsBetweenForgets = 4096;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    engine::Content::SetRoots({fuzz::ShippedContent()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int inputs = 0;
    if (++inputs % kInputsBetweenForgets == 0) {
        engine::ImageStore::ForgetAll();
    }
    std::string error;
    const auto sheet = engine::SpriteSheet::Parse(fuzz::Text(data, size), fuzz::ShippedContent() / "art",
                                                  "ui.atlas.xml", error);
    if (!sheet) {
        fuzz::RequireErrorLine(error, "ui.atlas.xml:");
    }
    return 0;
}

#include "fuzz_target.hpp"

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/render/image_store.hpp"
#include "engine/render/sprite_sheet.hpp"

#include <fstream>
#include <unistd.h>

namespace fuzz {

namespace {

// Removed when the run ends.
struct ScratchFolder {
    std::filesystem::path path;
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

const std::filesystem::path& Folder() {
    static const ScratchFolder folder{[] {
        // In memory where the system has such a folder: the store and the event log sync every write,
        // which on a disk would take most of a run's time.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        auto f = base / ("seasons-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(f);
        std::filesystem::create_directories(f);
        return f;
    }()};
    return folder.path;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path ShippedContent() {
    return std::filesystem::path(SEASONS_SOURCE_DIR) / "content";
}

void QuietLog() {
    engine::Log::SetEcho(false);
}

void UseShippedContent() {
    QuietLog();
    engine::Content::SetRoots({ShippedContent()});
}

void ForgetContentNowAndThen() {
    constexpr int kInputsBetweenForgets = 4096;
    static int inputs = 0;
    if (++inputs % kInputsBetweenForgets == 0) {
        // The sheets first: they hold ids of the store's pictures.
        engine::SpriteSheet::ClearCache();
        engine::ImageStore::ForgetAll();
    }
}

} // namespace fuzz

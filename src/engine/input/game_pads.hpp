#pragma once
// The game controllers that are plugged in, opened through SDL's game-controller support: every pad that
// SDL's mapping database knows (its own, a file named by SDL_GAMECONTROLLERCONFIG_FILE, or a
// gamecontrollerdb.txt in the content folders) reports the same buttons, A to Start, whatever its make.
// Pads are opened as they are plugged in and closed as they are pulled out, while the game runs.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct _SDL_GameController;

namespace engine {

class GamePads {
public:
    // Starts SDL's game-controller subsystem and adds the content's mappings; pads already plugged in
    // arrive as plug-in events.
    GamePads();
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // The largest mapping file read (SDL's community database is well under 1 MiB).
    static constexpr std::size_t kMaxMappingBytes = 8 * 1024 * 1024;

    // Adds the mappings of a file in SDL's mapping-database format. Returns how many were added, or -1
    // after an error line naming the file when it is no regular file of at most kMaxMappingBytes.
    static int AddMappings(const std::filesystem::path& file);
    // Adds the mappings in `text`, one a line as in a mapping file: "GUID,name,mapping,...,platform:Linux,"
    // (blank lines and '#' comments are skipped, as are mappings for other platforms). Lines that are no
    // mapping for this platform are skipped too, and the first of them is named in one error line
    // ("<source>:<line>: ..."). Returns how many mappings were added or changed.
    static int AddMappingText(std::string_view text, std::string_view source);

    // A pad plugged in, by device index; false when SDL cannot open it as a game controller.
    bool Open(int deviceIndex);
    // A pad pulled out, by its instance id; false when it was not open.
    bool Close(std::int32_t instance);
    int count() const { return static_cast<int>(open_.size()); }

    // The pads whose A is down: the touch is held while one is.
    void SetHolding(std::int32_t instance, bool down);
    bool anyHolding() const { return !holding_.empty(); }

private:
    struct Pad {
        std::int32_t instance;
        _SDL_GameController* controller;
    };
    std::vector<Pad> open_;
    std::vector<std::int32_t> holding_;
    bool started_ = false;
};

} // namespace engine

#pragma once
// Pictures by file path: each path gets a small integer id at once; the pixels are read only when a
// painter first needs them, so headless runs that never draw never open a PNG.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

// 0 is "no picture": a plain colour.
using ImageId = std::uint32_t;
inline constexpr ImageId kNoImage = 0;

class ImageStore {
public:
    // The id of the picture at `path` (the same path always gives the same id).
    static ImageId Intern(const std::filesystem::path& path);
    // The path of a picture, copied under the store's lock: another thread may be adding pictures.
    static std::string PathOf(ImageId id);
    // The picture's pixels, read on first use; null (with one error line) when the file cannot be read.
    // Owned by the store.
    static SDL_Surface* Pixels(ImageId id);
    // Gives back the picture's pixels (a painter that copied them into a texture of its own no longer
    // needs them); the next Pixels reads the file again. Pointers from Pixels for it are then invalid.
    static void Release(ImageId id);
    // Forgets every path and picture, for a program that reads content without drawing it (a fuzz target
    // parsing sheet after sheet would otherwise keep every picture path it was given). Ids given out
    // before must not be used again.
    static void ForgetAll();
    // Bytes of decoded pixels the store holds now.
    static std::size_t BytesHeld();
    // Changes whenever a picture is added, so painters know their texture lists may be short.
    static std::uint32_t Count();

    // Asks for a picture are counted: a scene being built asks for the pictures of all its objects, the
    // hidden ones too, so a painter keeps those when the scene is first drawn (see Painter). Interning a
    // path asks for it; so does every sprite looked up from a sheet.
    static void MarkAskedFor(ImageId id);
    // The count of asks so far, and the count when `id` was last asked for (0: never).
    static std::uint64_t AskSerial();
    static std::uint64_t LastAskedFor(ImageId id);
};

} // namespace engine

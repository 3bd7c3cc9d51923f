#pragma once
// A sprite sheet: one picture and the named sprites cut from it, read from an atlas file
//
//     <atlas image="runner.png" pixelsPerUnit="64">
//       <sprite name="run_0" x="0" y="0" w="64" h="96" pivotX="0.5" pivotY="0"/>
//     </atlas>
//
// (pixels from the picture's top-left corner; the pivot normalised, (0, 0) the sprite's bottom-left).
// Sheets are read once and kept; the picture's pixels are read only when something draws them.

#include "engine/render/sprite.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SpriteSheet {
public:
    // content/art/<name>.atlas.xml, read on first use; null (with one error line) when it is missing or
    // malformed.
    static std::shared_ptr<const SpriteSheet> Load(std::string_view name);
    // Parses atlas text whose picture lies in `folder`; on a problem sets `error` to one line naming
    // `source`, the line and the problem.
    static std::optional<SpriteSheet> Parse(std::string_view text, const std::filesystem::path& folder,
                                            std::string_view source, std::string& error);
    // Forgets every loaded sheet (tests that change the content folders).
    static void ClearCache();

    const Sprite* Find(std::string_view name) const;

private:
    ImageId image_ = kNoImage;
    std::map<std::string, Sprite, std::less<>> sprites_;
};

// Width and height of a PNG file from its header, without decoding it.
bool ReadPngSize(const std::filesystem::path& path, int& width, int& height);

} // namespace engine

#pragma once
// A whole level painted by the game's own renderer into one picture. The level is built as the game builds
// it (backdrop, tiles, pick-ups, enemies, the runner at its start), the interface hidden and game time
// stopped; the main camera steps over the level a screen at a time, along and up, and each screen's frame
// is copied into its place.
//
// The picture covers the level's whole height: from its lowest tile to its highest tile or object, with a
// margin, not only what the game's camera shows at its fixed height. The backdrop stays where the game
// shows it, across that height, and is laid down once along the whole level instead of drifting with each
// screen, so that its copies meet edge to edge; above it the colour of the sky's top carries on, below it
// that of the ground's bottom.

#include "engine/core/math.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
class SceneObject;
struct Sprite;
} // namespace engine

namespace picture {

class LevelPicture {
public:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 720;
    static constexpr float kPixelsPerUnit = 64.0f;
    // World units a screen shows.
    static constexpr float kScreenUnitsX = kScreenWidth / kPixelsPerUnit;
    static constexpr float kScreenUnitsY = kScreenHeight / kPixelsPerUnit;
    // Room around the level's content, in world units.
    static constexpr float kMargin = 1.0f;

    // The level scene `level` ("Level23") from content `roots`, the first root that has a file winning.
    LevelPicture(std::vector<std::filesystem::path> roots, std::string level);

    // Paints the screens that show x in [from, to] (world units) of the level. False with `error` when the
    // level does not load or there is nothing to paint on.
    bool Paint(float from, float to, std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    // The world rectangle the picture shows.
    const engine::Bounds& shown() const { return shown_; }
    // Where the game's camera looks from, across the level: the height its backdrop stays at.
    float cameraHeight() const { return cameraHeight_; }
    // The level's tiles and objects, before the margin.
    const engine::Bounds& content() const { return content_; }

    // The colour of a pixel (clear outside the picture), and the pixel a world point falls on.
    engine::Color PixelAt(int x, int y) const;
    engine::Color ColorAt(engine::Vector2 world) const;

    bool SavePng(const std::filesystem::path& file) const;

private:
    static engine::Color RowColor(const engine::Sprite& sprite, int row);
    static engine::Bounds LevelContent(engine::World& world, const engine::SceneObject* backdrop);
    void LayBackdropForPicture(engine::World& world, engine::SceneObject& backdrop) const;
    void PlaceBackdrop(engine::SceneObject& backdrop, float viewX) const;

    std::vector<std::filesystem::path> roots_;
    std::string level_;
    int width_ = 0;
    int height_ = 0;
    engine::Bounds shown_;
    engine::Bounds content_;
    float cameraHeight_ = 0.0f;
    float backdropWidth_ = 0.0f;
    std::vector<std::uint8_t> rgba_; // row by row from the top, four bytes a pixel
};

} // namespace picture

#pragma once

#include "season_palette.hpp"

#include <cairo.h>

#include <filesystem>

// Paints a season's tile sheet (64 px tiles, 8 columns, the same tile ids in every season) and writes
// the Tiled tileset that names each tile's collision shape.
class TileArt {
public:
    static constexpr int kTileSize = 64;
    static constexpr int kColumns = 8;
    static constexpr int kTileCount = 24;

    // Writes `tiles_<season>.png` into `artDir` and `<season>.tsx` into `tilesetDir`. Throws when a
    // seam between tiles that must join does not match.
    void paint(Season season, const std::filesystem::path& artDir,
               const std::filesystem::path& tilesetDir) const;

    // The `shape` property of tile `id`: "full", "slope_up", "slope_down", "oneway" or "none".
    static const char* shapeOf(int id);

private:
    void writeTileset(const SeasonPalette& palette, int sheetWidth, int sheetHeight,
                      const std::filesystem::path& tilesetDir) const;
    // Compares the pixels on both sides of every seam where two tiles are placed side by side.
    void checkSeams(cairo_surface_t* sheet, const SeasonPalette& palette) const;
};

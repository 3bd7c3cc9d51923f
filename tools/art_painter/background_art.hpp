#pragma once

#include "season_palette.hpp"

#include <filesystem>

// Paints the 1280 x 720 backdrops: one per season and one for the menus. Each tiles horizontally:
// every shape is periodic over the width or is painted again one width to the left and right.
class BackgroundArt {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // Writes `bg_<season>.png` into `artDir`.
    void paintSeason(Season season, const std::filesystem::path& artDir) const;
    // Writes `bg_menu.png` into `artDir`.
    void paintMenu(const std::filesystem::path& artDir) const;
};

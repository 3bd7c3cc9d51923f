// art_painter OUTDIR_ART OUTDIR_TILESETS: paints all of the game's art; art_painter --icons OUTDIR: the
// program's icons. Run it by hand (or through the `paint_art` and `paint_icons` targets) and commit what it
// writes; the build never runs it.

#include "ads_art.hpp"
#include "background_art.hpp"
#include "enemy_art.hpp"
#include "icon_art.hpp"
#include "item_art.hpp"
#include "level_fx_art.hpp"
#include "map_art.hpp"
#include "rescue_art.hpp"
#include "runner_art.hpp"
#include "season_palette.hpp"
#include "splash_art.hpp"
#include "tile_art.hpp"
#include "ui_art.hpp"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

namespace {

// Makes the folder before painting into it, since the icons are written straight there. An
// exception from either step ends as one line on the error stream and a return of 1, which main
// passes on as the exit code.
int paintIcons(const std::filesystem::path& outDir) {
    try {
        std::filesystem::create_directories(outDir);
        IconArt().paint(outDir);
        std::cout << "icons: " << IconArt::sizes().size() << " sizes\n";
    } catch (const std::exception& e) {
        std::cerr << "art_painter: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

// Exit codes: 0 for success or help, 1 when painting or writing throws, 2 for a wrong command
// line. The arguments are checked in full before a folder is created, so a mistyped call leaves
// the disk untouched.
int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: art_painter OUTDIR_ART OUTDIR_TILESETS\n"
                                   "       art_painter --icons OUTDIR\n"
                                   "       art_painter --help\n";
    // Help counts only as the sole argument; next to others it falls through to the option check
    // below and ends with 2.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    const bool icons = argc > 1 && std::string_view(argv[1]) == "--icons";
    // An option in the place of a folder is a mistake, not a folder to fill.
    for (int i = icons ? 2 : 1; i < argc; ++i) {
        // In icon mode the loop starts at 2, so that --icons itself is not refused here.
        if (argv[i][0] == '-') {
            std::cerr << "art_painter: unknown option \"" << argv[i] << "\"\n" << kUsage;
            return 2;
        }
    }
    if (icons && argc == 3) {
        return paintIcons(argv[2]);
    }
    if (argc != 3 || icons) {
        std::cerr << kUsage;
        return 2;
    }
    const std::filesystem::path artDir = argv[1];
    const std::filesystem::path tilesetDir = argv[2];
    try {
        std::filesystem::create_directories(artDir);
        std::filesystem::create_directories(tilesetDir);
        // The braced list is built in full before the loop body first runs, so an exception while
        // painting a sheet leaves no sheet written. One thrown by a later write leaves the earlier
        // sheets on disk.
        for (const SpriteAtlas& sheet :
             {RunnerArt().paint(), EnemyArt().paint(), ItemArt().paint(), UiArt().paint(), AdsArt().paint(),
              AdsArt().paintVideos(), SplashArt().paint(), LevelFxArt().paint(), MapArt().paint(),
              RescueArt().paint()}) {
            sheet.write(artDir);
            std::cout << sheet.sheetName() << ": " << sheet.spriteNames().size() << " sprites\n";
        }
        const BackgroundArt backgrounds;
        const TileArt tiles;
        for (const Season season : kSeasons) {
            tiles.paint(season, artDir, tilesetDir);
            backgrounds.paintSeason(season, artDir);
            std::cout << seasonPalette(season).name << ": tiles, tileset and backdrop\n";
        }
        backgrounds.paintMenu(artDir);
        std::cout << "menu: backdrop\n";
    } catch (const std::exception& e) {
        std::cerr << "art_painter: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

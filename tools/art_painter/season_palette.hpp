#pragma once

#include "color.hpp"

#include <array>

// The four acts of the game; each paints the same tiles and backdrops in its own colours.
enum class Season {
    Spring, // fresh greens and blossom pinks
    Summer, // saturated yellow-green, sand and sea blue
    Autumn, // oranges, reds and browns
    Winter, // snow white and ice blue
};

inline constexpr std::array<Season, 4> kSeasons = {Season::Spring, Season::Summer, Season::Autumn,
                                                   Season::Winter};

// Colours of one season, shared by its tiles and its background.
struct SeasonPalette {
    const char* name;  // "spring", ... as used in file names
    Color ink;         // tile outlines: a dark tinted toward the season
    Color skyTop;      // background gradient, top of the screen
    Color skyBottom;   // background gradient, horizon
    Color hillFar;     // farthest, palest hills
    Color hillMid;     // middle hills
    Color hillNear;    // nearest backdrop hills, still paler than the ground tiles
    Color cloud;       // clouds, or snow drifts in winter
    Color top;         // the ground's walkable layer: grass, sand, leaves, snow
    Color topLight;    // its highlight
    Color topDark;     // its shade and fringe
    Color earth;       // ground fill
    Color earthDark;   // the shadow under the top layer
    Color pebble;      // specks in the earth
    Color plank;       // one-way ledges
    Color plankLight;  // their highlight
    Color plankDark;   // their grain and shade
    Color brick;       // breakable bricks
    Color brickMortar; // mortar lines between bricks
    Color stone;       // wall blocks and rocks
    Color stoneDark;   // their cracks
    Color foliage;     // bushes, tufts, tree tops
    Color foliageDark; // their shade
    Color accentA;     // flowers, berries, scarf: the season's warm accent
    Color accentB;     // a second accent
    Color accentC;     // a third, usually pale
};

const SeasonPalette& seasonPalette(Season season);

// Colours that every sheet shares: the dark outline and the hero's and items' fixed colours.
namespace shared_colors {
inline constexpr Color kInk = Color::hex(0x2b1f3a);
inline constexpr Color kWhite = Color::hex(0xffffff);
inline constexpr Color kGold = Color::hex(0xffc62e);
inline constexpr Color kGoldLight = Color::hex(0xffe27a);
inline constexpr Color kGoldDark = Color::hex(0xe0932a);
} // namespace shared_colors

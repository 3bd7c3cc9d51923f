/*
 * Keeps one constant colour table per season and returns a reference to the one asked for. The
 * tables are built at compile time and live as long as the program, so a caller may hold the
 * reference and nothing is copied. Tiles and backdrops that use the same season therefore read the
 * same colours, and a change to a table reaches both.
 */
#include "season_palette.hpp"

namespace {

// Designated initialisers have to follow the order in which SeasonPalette declares its fields, so
// a field added or moved there needs the same place in all four tables. The hills darken as they
// come nearer: their green channel falls from 0xe8 through 0xdc to 0xcf.
constexpr SeasonPalette kSpring{
    .name = "spring",
    .ink = Color::hex(0x2a2434),
    .skyTop = Color::hex(0x7fcaf5),
    .skyBottom = Color::hex(0xe4f7ff),
    .hillFar = Color::hex(0xc4e8d0),
    .hillMid = Color::hex(0xa6dcae),
    .hillNear = Color::hex(0x8acf8e),
    .cloud = Color::hex(0xffffff),
    .top = Color::hex(0x6ccf4c),
    .topLight = Color::hex(0xa8ee78),
    .topDark = Color::hex(0x3f9c3c),
    .earth = Color::hex(0xb9794c),
    .earthDark = Color::hex(0x8b5536),
    .pebble = Color::hex(0xd7a070),
    .plank = Color::hex(0xd99a5b),
    .plankLight = Color::hex(0xf2c48e),
    .plankDark = Color::hex(0xa56b3a),
    .brick = Color::hex(0xe2796b),
    .brickMortar = Color::hex(0xf7c9b8),
    .stone = Color::hex(0xaab9a6),
    .stoneDark = Color::hex(0x7d8f7b),
    .foliage = Color::hex(0x5cbf5a),
    .foliageDark = Color::hex(0x3b9843),
    .accentA = Color::hex(0xff86bd),
    .accentB = Color::hex(0xffdf5e),
    .accentC = Color::hex(0xffffff),
};

// The nearest hill leaves the greens of the two behind it for a sand tone close to .top, so this
// table has no steady darkening from far to near.
constexpr SeasonPalette kSummer{
    .name = "summer",
    .ink = Color::hex(0x3a2517),
    .skyTop = Color::hex(0x3fb9f2),
    .skyBottom = Color::hex(0xc6f0ff),
    .hillFar = Color::hex(0xd9ec96),
    .hillMid = Color::hex(0xb7dc52),
    .hillNear = Color::hex(0xf1d995),
    .cloud = Color::hex(0xffffff),
    .top = Color::hex(0xf7d889),
    .topLight = Color::hex(0xfff2c4),
    .topDark = Color::hex(0xd9a958),
    .earth = Color::hex(0xdc9a51),
    .earthDark = Color::hex(0xb07334),
    .pebble = Color::hex(0xf1c27e),
    .plank = Color::hex(0xc8da5e),
    .plankLight = Color::hex(0xe9f3a0),
    .plankDark = Color::hex(0x8fa533),
    .brick = Color::hex(0xf39a48),
    .brickMortar = Color::hex(0xffd89b),
    .stone = Color::hex(0xe5c389),
    .stoneDark = Color::hex(0xbf975b),
    .foliage = Color::hex(0x8fd13f),
    .foliageDark = Color::hex(0x5ea72a),
    .accentA = Color::hex(0xff6b6b),
    .accentB = Color::hex(0xffd23f),
    .accentC = Color::hex(0x49c6f0),
};

// accentC repeats the value of skyBottom. The two are separate entries, so changing one leaves the
// other as it was.
constexpr SeasonPalette kAutumn{
    .name = "autumn",
    .ink = Color::hex(0x34180f),
    .skyTop = Color::hex(0xffb987),
    .skyBottom = Color::hex(0xfff1d8),
    .hillFar = Color::hex(0xf4c896),
    .hillMid = Color::hex(0xe9a466),
    .hillNear = Color::hex(0xe0955c),
    .cloud = Color::hex(0xfff7ec),
    .top = Color::hex(0xf08a25),
    .topLight = Color::hex(0xffc25f),
    .topDark = Color::hex(0xc2561c),
    .earth = Color::hex(0x8b5234),
    .earthDark = Color::hex(0x683923),
    .pebble = Color::hex(0xaa6e4b),
    .plank = Color::hex(0x9d6539),
    .plankLight = Color::hex(0xc58c56),
    .plankDark = Color::hex(0x6f4223),
    .brick = Color::hex(0xc4553b),
    .brickMortar = Color::hex(0xeaa37c),
    .stone = Color::hex(0xa5978b),
    .stoneDark = Color::hex(0x7b6e63),
    .foliage = Color::hex(0xea772b),
    .foliageDark = Color::hex(0xba4a1d),
    .accentA = Color::hex(0xe3432a),
    .accentB = Color::hex(0xffcd3c),
    .accentC = Color::hex(0xfff1d8),
};

// Two fields run against the other seasons here: hillNear is the lightest of the three hills, and
// accentC is a dark navy, so drawing code can't count on accentC being pale.
constexpr SeasonPalette kWinter{
    .name = "winter",
    .ink = Color::hex(0x1f2944),
    .skyTop = Color::hex(0x9fd2f3),
    .skyBottom = Color::hex(0xf0f9ff),
    .hillFar = Color::hex(0xe2eef9),
    .hillMid = Color::hex(0xd0e4f4),
    .hillNear = Color::hex(0xf7fbff),
    .cloud = Color::hex(0xffffff),
    .top = Color::hex(0xf6fbff),
    .topLight = Color::hex(0xffffff),
    .topDark = Color::hex(0xb7d6ef),
    .earth = Color::hex(0x6f87aa),
    .earthDark = Color::hex(0x526a8d),
    .pebble = Color::hex(0x90a7c7),
    .plank = Color::hex(0xbde6fb),
    .plankLight = Color::hex(0xecf9ff),
    .plankDark = Color::hex(0x7fbbe3),
    .brick = Color::hex(0x82b3e2),
    .brickMortar = Color::hex(0xdaedfb),
    .stone = Color::hex(0xa3b5ca),
    .stoneDark = Color::hex(0x72869f),
    .foliage = Color::hex(0x2f8f70),
    .foliageDark = Color::hex(0x1f6b56),
    .accentA = Color::hex(0xff5d5d),
    .accentB = Color::hex(0xff9a3c),
    .accentC = Color::hex(0x2c3a57),
};

} // namespace

const SeasonPalette& seasonPalette(Season season) {
    switch (season) {
    case Season::Spring:
        return kSpring;
    case Season::Summer:
        return kSummer;
    case Season::Autumn:
        return kAutumn;
    case Season::Winter:
        // Leaves the switch instead of returning, so that the function ends in a return on every
        // path.
        break;
    }
    // Also catches a value outside the enum: static_cast<Season>(7) matches no case and gets the
    // winter table.
    return kWinter;
}

#pragma once
// A tileset: one picture cut into square tiles, and the properties each tile carries (its collision shape
// and any other Tiled custom properties).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The collision shape of a tile within its unit cell.
enum class TileShape : std::uint8_t {
    None,      // decoration: no collision
    Full,      // the whole cell
    SlopeUp,   // solid below the diagonal from the lower-left to the upper-right corner
    SlopeDown, // solid below the diagonal from the upper-left to the lower-right corner
    OneWay,    // a platform whose top edge can be passed from below
};

struct TileInfo {
    TileShape shape = TileShape::None;
    std::map<std::string, std::string, std::less<>> properties; // other custom properties, as text
};

struct Tileset {
    std::string name;
    std::string imagePath; // resolved path of the tileset picture
    int tileWidth = 64;
    int tileHeight = 64;
    int columns = 1;
    int tileCount = 0;
    std::vector<TileInfo> tiles; // by local tile id

    const TileInfo* Info(int localId) const {
        return localId >= 0 && localId < static_cast<int>(tiles.size())
                   ? &tiles[static_cast<std::size_t>(localId)]
                   : nullptr;
    }
};

} // namespace engine

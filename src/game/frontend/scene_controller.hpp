#pragma once
// Runs the game's scene flow. For now it holds the two process-wide integers of the level being played.

#include <cstdint>

namespace game {

class SceneController {
public:
    // 1 to 4 while a level is played; 0 at program start and after the tutorial is chosen on the map.
    static inline std::int32_t currentLevel = 0;
    static inline std::int32_t currentAct = 0;
};

} // namespace game

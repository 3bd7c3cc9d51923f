#pragma once
// The game's content as it ships: the content folder of the source tree, then the content the build makes
// (the sounds) in the build folder.

#include "engine/core/content.hpp"

namespace test {

inline void UseShippedContent() {
    engine::Content::SetRoots({SEASONS_SOURCE_DIR "/content", SEASONS_BINARY_DIR "/content"});
}

} // namespace test

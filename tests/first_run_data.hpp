#pragma once
// What a first run leaves in the preference store: every level locked without stars, ads and sound on,
// and the data's version.

#include <cstdint>
#include <map>
#include <string>

namespace test {

inline std::map<std::string, std::int32_t> FirstRunData() {
    std::map<std::string, std::int32_t> data{{"version", 2}, {"ads", 1}, {"sound", 1}};
    for (int act = 1; act <= 4; ++act) {
        for (int level = 1; level <= 4; ++level) {
            const std::string code = std::to_string(act) + std::to_string(level);
            data["level_" + code + "_unlocked"] = 0;
            data["level_" + code + "_stars"] = 0;
        }
    }
    return data;
}

// What a first run keeps once it has finished level 1-1 with three stars and turned the sound off.
inline std::map<std::string, std::int32_t> FinishedLevelOneOne() {
    std::map<std::string, std::int32_t> data = FirstRunData();
    data["level_11_unlocked"] = 1;
    data["level_11_stars"] = 3;
    data["level_12_unlocked"] = 1;
    data["LevelOneFinished"] = 1;
    data["sound"] = 0;
    return data;
}

} // namespace test

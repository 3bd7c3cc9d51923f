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

} // namespace test

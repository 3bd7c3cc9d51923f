#pragma once
// Checks what a level file cannot say by itself: the finish (a level-end announcer near x = 229 with solid
// ground under the end of the run and no enemy there), the checkpoints ("DeadPositions": from the start to
// the end, on solid ground, in x order, at most kMaxCheckpointGap apart), and the coins the shipped
// solution leaves (those the solver could not take).

#include <filesystem>
#include <string>
#include <vector>

namespace solver {

struct LevelReport {
    std::string level;
    std::vector<std::string> problems; // each names the file and what is wrong
    std::vector<std::string> notes;    // what is worth knowing but allowed (coins left by the solution)
    bool ok() const { return problems.empty(); }
};

class LevelChecker {
public:
    static constexpr float kMaxCheckpointGap = 40.0f;
    static constexpr float kLevelEndX = 229.0f;

    explicit LevelChecker(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    // The file's own checks; with `replaySolution` also the shipped solution's coins.
    LevelReport Check(const std::string& level, bool replaySolution) const;

private:
    std::filesystem::path contentDir_;
};

} // namespace solver

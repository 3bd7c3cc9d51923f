#pragma once
// The fairness table of a set of levels: for each level and each noise k, the share of jittered runs of
// its shipped solution that finish and that finish with three stars, where the failing runs end, and the
// share per act. Levels are played in child processes, several at a time (a trial's world uses the
// process's content roots and preference store, which one process shares between its trials).

#include "engine/input/input_script.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace solver {

struct FairnessOptions {
    std::filesystem::path content;   // the content folder
    std::filesystem::path solutions; // where LEVEL.input lies
    std::vector<int> noises{1, 2, 3, 5};
    int runs = 60;
    int jobs = 1;
};

// Prints the table to stdout; returns 0, or 1 when a level has no solution or its exact solution fails.
int PrintFairnessTable(const std::vector<std::string>& levels, const FairnessOptions& options);
// The table's row for one level played with `script` (a solution just found), in this process.
void PrintFairnessOf(const std::string& level, const engine::InputScript& script,
                     const FairnessOptions& options);

} // namespace solver

#pragma once
// Records the player's three progress milestones (the first level, the first act and the whole game
// finished), each once per install, as flags in the preference store, and flushes the analytics
// service's queued events. A plain object outside every scene, made on first use.

#include <string_view>

namespace game {

class AnalyticsManager {
public:
    // The one analytics manager, made on the first call.
    static AnalyticsManager& Instance();

    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    // Act 1 level 1 finished: "LevelOneFinished".
    void ReportLevelOneCompleted();
    // Act 1 level 4 finished: "ActOneFinished".
    void ReportActOneFinished();
    // Act 4 level 4 finished: "GameFinished".
    void ReportGameFinished();

    // Sends the analytics service's queued events (appends them to the event log in the data folder).
    void FlushEvents();

private:
    AnalyticsManager() = default;
    // Stores 1 under `key` unless the milestone is reached already.
    static void ReportMilestone(std::string_view key);
};

} // namespace game

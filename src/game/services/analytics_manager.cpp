/*
 * Turns each milestone report into an integer flag in the preference store, keyed by the
 * milestone's name; flushing the analytics service is a separate call that reports do not make.
 */
#include "game/services/analytics_manager.hpp"

#include "engine/analytics/analytics.hpp"
#include "engine/prefs/preference_store.hpp"

namespace game {

AnalyticsManager& AnalyticsManager::Instance() {
    static AnalyticsManager instance;
    return instance;
}

void AnalyticsManager::ReportLevelOneCompleted() {
    ReportMilestone("LevelOneFinished");
}

void AnalyticsManager::ReportActOneFinished() {
    ReportMilestone("ActOneFinished");
}

void AnalyticsManager::ReportGameFinished() {
    ReportMilestone("GameFinished");
}

void AnalyticsManager::ReportMilestone(std::string_view key) {
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // Any stored value other than 0 counts as reached, so repeated reports write nothing.
    if (store.GetInt(key) == 0) {
        store.SetIntAtLeast(key, 1);
    }
}

void AnalyticsManager::FlushEvents() {
    engine::Analytics::Instance().Flush();
}

} // namespace game

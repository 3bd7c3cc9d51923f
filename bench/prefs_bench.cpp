// A frame that writes a preference while another process holds the store's write lock, against one while
// nothing holds it: the frame's commit tries without waiting, so a held store costs a frame no more than
// a free one (the writes wait for a later frame).

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/preference_store.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum class Lock { Free, HeldElsewhere };

void BM_FrameWritingAPreference(benchmark::State& state) {
    const auto lock = static_cast<Lock>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("prefs-frame-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::Log::SetEcho(false);
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.Open(dir / "prefs.db");
    // Another process's connection; with the lock held it has begun a write and not finished it.
    sqlite3* other = nullptr;
    sqlite3_open((dir / "prefs.db").c_str(), &other);
    if (lock == Lock::HeldElsewhere) {
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    {
        engine::World world;
        world.Step(1.0f / 60.0f);
        int value = 0;
        for (auto _ : state) {
            // As a level finish or the sound switch does.
            store.SetInt("level_23_stars", ++value % 4);
            world.Step(1.0f / 60.0f);
        }
        state.counters["pending"] = static_cast<double>(store.pendingChanges().size());
    }
    if (lock == Lock::HeldElsewhere) {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(other);
    store.Close();
    fs::remove_all(dir);
}
BENCHMARK(BM_FrameWritingAPreference)
    ->ArgName("heldElsewhere")
    ->Arg(static_cast<int>(Lock::Free))
    ->Arg(static_cast<int>(Lock::HeldElsewhere))
    ->Unit(benchmark::kMicrosecond);

} // namespace

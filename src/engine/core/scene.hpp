#pragma once
// Scenes: definitions registered by name and build index, and background loads.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class World;

// What a scene's file reading and parsing produced; handed to its build step. Plain data only.
struct ScenePreparation {
    std::shared_ptr<const void> data;
    std::string error; // not empty: the load fails with this line and the current scene stays
};

struct SceneDefinition {
    std::string name;
    // Reads and parses the scene's files. Runs on a worker thread during a background load, so it must not
    // touch the world. May be empty.
    std::function<ScenePreparation()> prepare;
    // Creates the scene's objects on the main thread; `data` is what prepare returned (or null).
    std::function<void(World&, const void* data)> build;
};

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0; // changes with every load
};

enum class LoadSceneMode { Single };

// A background scene load: progress runs 0 -> 0.9 while the scene is read; it stays at 0.9 until
// activation is allowed; then the scene replaces the current one at the end of that frame, progress
// becomes 1 and the load is done.
class SceneLoad {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;

private:
    friend class World;
    std::atomic<float> progress_{0.0f};
    bool done_ = false;
    bool failed_ = false;
};

} // namespace engine

#pragma once
// A part of the engine that takes part in the frame loop (input, physics, drawing, audio). Subsystems are
// kept by the world, one per type, and called in the order of `Order()` at each phase.

namespace engine {

class World;
class SceneObject;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Phases are run in ascending order; ties keep the order of creation.
    virtual int Order() const { return 0; }

    // Start of the frame, before any hook: input.
    virtual void BeginFrame(World&) {}
    // After all after-update hooks: trigger contacts (physics), then visibility (drawing).
    virtual void AfterUpdate(World&) {}
    // Drawing.
    virtual void Draw(World&) {}
    // After destruction and scene switches at the end of the frame.
    virtual void EndFrame(World&) {}
};

} // namespace engine

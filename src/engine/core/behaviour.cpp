/*
 * Connects a behaviour to its world: enabling and routines are passed on to the world reached
 * through its object, so the routine calls and time() need an object to be attached, while
 * SetEnabled also works without one.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

SceneObject* CloneMap::Map(SceneObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
}

const GameTime& Behaviour::time() const {
    return world().time();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Set before the object and the world are told, so enabled() already gives the new value
    // during those calls. Without an active object, or before OnCreate has run, the world is not
    // called here.
    enabled_ = enabled;
    if (object_ != nullptr) {
        object_->HierarchyChanged();
    }
    if (object_ == nullptr || !object_->activeInHierarchy() || !created_) {
        return;
    }
    if (enabled) {
        world().EnableBehaviour(*this);
    } else {
        world().DisableBehaviour(*this);
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return world().routines().Start(this, std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string_view name, std::string argument) {
    std::optional<Routine> routine = RoutineByName(name, std::move(argument));
    if (!routine) {
        Log::Error("Routine '" + std::string(name) + "' does not exist on " + object_->name());
        return {};
    }
    return StartRoutine(std::move(*routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    world().routines().Stop(handle);
}
void Behaviour::StopAllRoutines() {
    world().routines().StopAll(this);
}

} // namespace engine
